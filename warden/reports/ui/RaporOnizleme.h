#pragma once
#include <QByteArray>
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QPdfDocument;
class QPdfView;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTemporaryFile;
class QWebEngineView;
class QWidget;

// The print preview of a report: the pages of the PDF that the browser engine prints for it,
// shown as they are (the same pages as "Raporu Kaydet" as PDF and the printed paper). The window
// opens at once and shows that it is busy while the engine makes the PDF; being modal, it takes
// no second click meanwhile. "Yazdır" prints those pages.
class RaporOnizlemeForm : public QDialog {
    Q_OBJECT
public:
    // `uret` makes the PDF; it runs once the window is shown.
    using PdfUretici = std::function<bool(QByteArray* pdf, QString* hata)>;
    RaporOnizlemeForm(PdfUretici uret, const QString& baslik, QWidget* parent = nullptr);
    ~RaporOnizlemeForm() override;

    // The PDF is shown (false while it is made or when that failed).
    bool hazir() const { return m_hazir; }
    // Why the PDF could not be made (shown in the window too).
    const QString& hata() const { return m_hata; }
    QPdfDocument* belge() const { return m_belge; }
    QPdfView* gorunum() const { return m_gorunum; }
    // Makes the PDF now when the window was not shown yet, else waits (the event loop running)
    // until it is shown or failed; for callers that hold the window without exec().
    bool bekle();

signals:
    void bitti();   // the PDF is shown, or making it failed

public:
    // The pages onto a printer, each as a whole page (the PDF carries the report's margins).
    bool yazdir(QPrinter* yazici, QString* hata);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void uretmeyiBaslat();
    void sayfaBilgisi();

    PdfUretici m_uret;
    QString m_baslik, m_hata;
    bool m_basladi = false, m_hazir = false, m_bitti = false;
    QPdfDocument* m_belge;
    QPdfView* m_gorunum;
    QLabel *m_durum, *m_sayfa;
    QProgressBar* m_mesgul;
    QPushButton *m_yazdir, *m_onceki, *m_sonraki, *m_sigdir, *m_genislik, *m_buyut, *m_kucult;
    std::unique_ptr<QTemporaryFile> m_dosya;
};

// The preview window of the document shown in `gorunum` (already laid out there): its PDF is
// printed from that page, so nothing is laid out twice.
std::unique_ptr<RaporOnizlemeForm> RaporOnizlemeFormu(QWebEngineView* gorunum, const QString& html, const QString& baslik,
                                                      QWidget* parent);
// That window, modal.
void RaporOnizle(QWebEngineView* gorunum, const QString& html, const QString& baslik, QWidget* parent);

// The same for a document that no window shows: the engine lays it out on its own page first.
// False with *hata when the PDF could not be made.
bool RaporBelgesiniOnizle(const QString& html, const QString& baslik, QWidget* parent, QString* hata);
