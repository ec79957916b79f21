/*
 * Turns report HTML into PDF bytes or PDF files with Qt WebEngine. One RaporSayfasi per process
 * owns a profile with JavaScript disabled and a single off-screen page. pdf() runs yukle() then
 * pdfBas(): the HTML is written to a process-wide temporary directory and loaded from there, and
 * each engine callback is awaited through a shared Bekleme and a nested event loop. Printing uses
 * the layout sayfaDuzeni() reads from the first @page rule. pdfBasligiYaz then appends an
 * information dictionary carrying the document's <title>. hazirla() must run before the
 * application object exists.
 */
#include "RaporSayfasi.h"

#include "HtmlMetni.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QPageSize>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <memory>
#include <unistd.h>

namespace RaporMotoru {
void hazirla() {
    // Qt honours this attribute only when it is set before the application object is created,
    // hence the instance check.
    if (!QCoreApplication::instance()) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Chromium refuses to start its sandbox as root; CI and containers run the programs as root.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
} // namespace RaporMotoru

namespace {
// One minute, used both for loading and for printing; yukle's timeout message speaks of a minute
// to match.
const int BeklemeMs = 60000;

// A wait for one callback of the engine. The callback may come after the wait gave up (it holds
// the state by a shared pointer, never a dead stack frame).
struct Bekleme {
    // bitti marks that the callback arrived and basarili holds its verdict. veri receives the
    // bytes of printToPdf. dongu points at the loop currently waiting and is null outside bekle.
    bool bitti = false;
    bool basarili = false;
    QByteArray veri;
    QEventLoop* dongu = nullptr;
    // May run before bekle starts its loop, in which case dongu is null and bekle returns at once.
    // May also run after bekle gave up, when dongu is null again.
    void tamam(bool ok) {
        bitti = true;
        basarili = ok;
        if (dongu) dongu->quit();
    }
};

// Runs the event loop until the callback came or the time is up.
bool bekle(const std::shared_ptr<Bekleme>& b) {
    // A callback that already arrived would otherwise leave the loop running until the timeout.
    if (b->bitti) return true;
    QEventLoop dongu;
    // The loop is the timer's context, so a timeout that fires after the loop is gone is dropped.
    QTimer::singleShot(BeklemeMs, &dongu, &QEventLoop::quit);
    b->dongu = &dongu;
    dongu.exec();
    // Reset before the stack loop is destroyed, so a late callback sees null instead of quitting a
    // dead loop.
    b->dongu = nullptr;
    return b->bitti;
}

// The document's <title>, entities decoded.
QString belgeBasligi(const QString& html) {
    // Non-greedy and across lines: the first <title> up to its first closing tag. A document
    // without one gives an empty string, which leaves the PDF untitled.
    static const QRegularExpression baslik(QStringLiteral("<title[^>]*>(.*?)</title>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    return HtmlVarliklariCoz(baslik.match(html).captured(1)).simplified();
}

// Created on first use and kept for the process. yukle removes each file it writes, and
// QTemporaryDir removes the directory when the static is destroyed.
QTemporaryDir& geciciKlasor() {
    static QTemporaryDir d;
    return d;
}
} // namespace

// Only the first @page rule is read, and only up to its first closing brace. Example: "@page {
// size: A4 landscape; margin: 15mm }" gives the tokens "a4" and "landscape", so A4 landscape with
// 15 mm margins. "margin: 80mm" is clamped to 50. A margin in another unit keeps 12 mm. "margin:
// 10mm 5mm" uses 10 on all four sides.
QPageLayout sayfaDuzeni(const QString& html) {
    static const QRegularExpression sayfa(QStringLiteral("@page\\s*\\{([^}]*)\\}"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression boyut(QStringLiteral("(?:^|;)\\s*size\\s*:\\s*([^;]+)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kenar(QStringLiteral("(?:^|;)\\s*margin\\s*:\\s*([0-9.]+)\\s*mm"),
                                          QRegularExpression::CaseInsensitiveOption);
    QPageSize::PageSizeId kagit = QPageSize::A4;
    QPageLayout::Orientation yon = QPageLayout::Portrait;
    double mm = 12;
    const QRegularExpressionMatch s = sayfa.match(html);
    if (s.hasMatch()) {
        const QString kural = s.captured(1);
        const QRegularExpressionMatch b = boyut.match(kural);
        if (b.hasMatch()) {
            // Tokens are matched after lowercasing. Unknown tokens, "a4" and "portrait" leave the
            // defaults, so "size: landscape" gives A4 landscape.
            for (const QString& k : b.captured(1).simplified().toLower().split(QLatin1Char(' '))) {
                if (k == QLatin1String("landscape")) yon = QPageLayout::Landscape;
                else if (k == QLatin1String("a3")) kagit = QPageSize::A3;
                else if (k == QLatin1String("a5")) kagit = QPageSize::A5;
                else if (k == QLatin1String("letter")) kagit = QPageSize::Letter;
                else if (k == QLatin1String("legal")) kagit = QPageSize::Legal;
            }
        }
        const QRegularExpressionMatch m = kenar.match(kural);
        if (m.hasMatch()) mm = qBound(0.0, m.captured(1).toDouble(), 50.0);
    }
    return QPageLayout(QPageSize(kagit), yon, QMarginsF(mm, mm, mm, mm), QPageLayout::Millimeter);
}

// Returns the input unchanged when the title is empty, when there is no "trailer", when the last
// startxref comes before the last trailer, or when that trailer lacks /Size, /Root or a startxref
// offset. Otherwise it appends one new object, a cross-reference section for it alone, and a
// trailer that keeps /Root, points /Info at the new object and /Prev at the previous
// cross-reference.
QByteArray pdfBasligiYaz(const QByteArray& pdf, const QString& baslik) {
    if (baslik.isEmpty()) return pdf;
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (trailer < 0 || startxref < trailer) return pdf;
    const QString son = QString::fromLatin1(pdf.mid(trailer));
    static const QRegularExpression boyut(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression kok(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    static const QRegularExpression onceki(QStringLiteral("startxref\\s+(\\d+)"));
    const QRegularExpressionMatch b = boyut.match(son), k = kok.match(son), o = onceki.match(son);
    if (!b.hasMatch() || !k.hasMatch() || !o.hasMatch()) return pdf;
    // The old /Size is the first unused object number. /Size 12 makes object 12 and a new /Size of
    // 13.
    const QByteArray no = b.captured(1).toLatin1();
    // The title as a UTF-16BE text string, so Turkish letters survive.
    QByteArray hex = "FEFF";
    // Each UTF-16 code unit becomes four uppercase hex digits after the FEFF byte-order mark. For
    // example "Ş" (U+015E) gives 015E. Characters beyond the BMP come out as their two surrogate
    // units, as UTF-16BE requires.
    for (QChar c : baslik) hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    QByteArray out = pdf;
    // The new object must start on its own line; nesne is its exact byte offset, which the
    // cross-reference entry records.
    if (!out.endsWith('\n')) out += '\n';
    const qsizetype nesne = out.size();
    out += no + " 0 obj\n<</Title <" + hex + "> /Creator (Norvasta Warden) /Producer (Qt WebEngine)>>\nendobj\n";
    const qsizetype xref = out.size();
    // Two subsections: "0 1" with the free list head, and "no 1" with the object's offset in 10
    // digits. Each entry is the fixed 20 bytes "nnnnnnnnnn ggggg x \n". startxref points at the
    // new "xref" keyword.
    out += "xref\n0 1\n0000000000 65535 f \n" + no + " 1\n" + QByteArray::number(nesne).rightJustified(10, '0') +
           " 00000 n \ntrailer\n<</Size " + QByteArray::number(no.toLongLong() + 1) + " /Root " + k.captured(1).toLatin1() +
           " /Info " + no + " 0 R /Prev " + o.captured(1).toLatin1() + ">>\nstartxref\n" + QByteArray::number(xref) +
           "\n%%EOF\n";
    return out;
}

// Leaves the HTML alone when the title is empty or "<title" appears anywhere. Otherwise inserts an
// escaped title right after the first <head...> tag, or prepends a whole head element. Example:
// "<head><style>" with "Ay & Yıl" becomes "<head><title>Ay &amp; Yıl</title><style>".
QString basliginla(const QString& html, const QString& baslik) {
    if (baslik.isEmpty() || html.contains(QLatin1String("<title"), Qt::CaseInsensitive)) return html;
    static const QRegularExpression head(QStringLiteral("<head[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QString etiket = QStringLiteral("<title>%1</title>").arg(baslik.toHtmlEscaped());
    const QRegularExpressionMatch m = head.match(html);
    if (m.hasMatch()) return QString(html).insert(m.capturedEnd(), etiket);
    return QStringLiteral("<head>") + etiket + QStringLiteral("</head>") + html;
}

// Built on first call, which needs qApp to exist because the profile is parented to it.
RaporSayfasi& RaporSayfasi::tek() {
    static RaporSayfasi s;
    return s;
}

RaporSayfasi::RaporSayfasi() {
    m_profil = new QWebEngineProfile(qApp);   // off the record: nothing is kept on disk
    m_profil->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    m_profil->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // The page's parent is the profile, so the page goes when the profile goes with the
    // application object.
    m_sayfa = new QWebEnginePage(m_profil, m_profil);
}

bool RaporSayfasi::yukle(QWebEnginePage* sayfa, const QString& html, QString* hata) {
    // Each load gets a fresh file name, so a name is never reused within the process.
    static int sayac = 0;
    QTemporaryDir& d = geciciKlasor();
    const QString yol = d.filePath(QStringLiteral("rapor-%1.html").arg(++sayac));
    QFile f(yol);
    // If the directory is invalid, the message carries the error of the file that was never
    // opened.
    if (!d.isValid() || !f.open(QIODevice::WriteOnly) || f.write(html.toUtf8()) < 0) {
        if (hata) *hata = QStringLiteral("Rapor geçici dosyaya yazılamadı: %1").arg(f.errorString());
        return false;
    }
    f.close();
    auto b = std::make_shared<Bekleme>();
    // Connected before load() so that a quick loadFinished is not missed. The lambda keeps b alive
    // past a timeout.
    const auto baglanti = QObject::connect(sayfa, &QWebEnginePage::loadFinished, [b](bool ok) { b->tamam(ok); });
    sayfa->load(QUrl::fromLocalFile(yol));
    const bool zamaninda = bekle(b);
    // Disconnected right after the wait, so this lambda never fires for a later load on the same
    // page.
    QObject::disconnect(baglanti);
    // The file is removed whether loading succeeded, failed or timed out.
    QFile::remove(yol);
    if (!zamaninda || !b->basarili) {
        if (hata) *hata = zamaninda ? QStringLiteral("Rapor görüntülenemedi.") : QStringLiteral("Rapor bir dakikada görüntülenemedi.");
        return false;
    }
    return true;
}

bool RaporSayfasi::pdf(const QString& html, QByteArray* cikti, QString* hata) {
    // pdfBas runs only after a successful load, so it prints the document just loaded.
    return yukle(m_sayfa, html, hata) && pdfBas(m_sayfa, html, cikti, hata);
}

bool RaporSayfasi::pdfBas(QWebEnginePage* sayfa, const QString& html, QByteArray* cikti, QString* hata) {
    auto b = std::make_shared<Bekleme>();
    // The callback may come late, so it writes only into the shared Bekleme. Empty bytes count as
    // failure.
    sayfa->printToPdf(
        [b](const QByteArray& veri) {
            b->veri = veri;
            b->tamam(!veri.isEmpty());
        },
        sayfaDuzeni(html));
    if (!bekle(b) || !b->basarili) {
        if (hata) *hata = QStringLiteral("PDF oluşturulamadı.");
        return false;
    }
    // The engine leaves the PDF without a title; the report's name goes into an appended
    // document information dictionary (an incremental update, the original bytes untouched).
    *cikti = pdfBasligiYaz(b->veri, belgeBasligi(html));
    return true;
}

bool RaporSayfasi::pdfYaz(const QString& html, const QString& dosya, QString* hata) {
    QByteArray veri;
    if (!pdf(html, &veri, hata)) return false;
    QFile f(dosya);
    // Truncate replaces an existing file; a short write also counts as failure.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(veri) != veri.size()) {
        if (hata) *hata = QStringLiteral("PDF dosyası yazılamadı: %1 (%2)").arg(dosya, f.errorString());
        return false;
    }
    return true;
}
