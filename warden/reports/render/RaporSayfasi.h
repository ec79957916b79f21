#pragma once
#include <QByteArray>
#include <QPageLayout>
#include <QString>

class QWebEnginePage;
class QWebEngineProfile;

// The one browser engine (Qt WebEngine) that lays out every report: the viewer, the print
// preview, printing, PDF files, the batch commands' --pdf, mail attachments and the user guide.
// A report declares its page in its style sheet (`@page { size: A4 landscape; margin: 12mm }`);
// sayfaDuzeni() reads that declaration, and every road to paper uses the layout it gives, so the
// same pages come out everywhere.
//
// WebEngine needs a QGuiApplication (or QApplication) on the main thread. The window program has
// one; the batch commands run under a QCoreApplication, so they print through the small helper
// program `warden-pdf` (see RaporPdfYazici in the reports core), which is such an application.
namespace RaporMotoru {
// Call before the application object is created: shared OpenGL contexts for the widgets'
// viewer and, for root (CI, containers), Chromium's sandbox off (QTWEBENGINE_DISABLE_SANDBOX).
void hazirla();
} // namespace RaporMotoru

// The page layout a document declares: size A3, A4, A5, letter or legal (default A4), portrait
// or landscape, margin in mm (default 12 mm). "size: A4 landscape" and "size: landscape" work.
QPageLayout sayfaDuzeni(const QString& html);

// The PDF with `baslik` as its title (an appended information dictionary).
QByteArray pdfBasligiYaz(const QByteArray& pdf, const QString& baslik);

// The document with a <title> (the PDF's title) when it has none.
QString basliginla(const QString& html, const QString& baslik);

// One profile and one off-screen page per process: WebEngine's start-up is heavy, so every PDF of
// a process goes through the same page.
class RaporSayfasi {
public:
    static RaporSayfasi& tek();
    QWebEngineProfile* profil() const { return m_profil; }

    // Loads the document into `sayfa` (through a temporary file: setHtml stops at 2 MB) and waits
    // until it is laid out. False with *hata when loading fails or takes longer than a minute.
    static bool yukle(QWebEnginePage* sayfa, const QString& html, QString* hata);

    // The document as PDF bytes on the pages it declares.
    bool pdf(const QString& html, QByteArray* cikti, QString* hata);
    // The PDF of a page that already holds `html` (loaded by yukle()), on the pages it declares.
    static bool pdfBas(QWebEnginePage* sayfa, const QString& html, QByteArray* cikti, QString* hata);
    // The same into a file.
    bool pdfYaz(const QString& html, const QString& dosya, QString* hata);

private:
    RaporSayfasi();
    QWebEngineProfile* m_profil;
    QWebEnginePage* m_sayfa;
};
