// warden-pdf HTMLFILE PDFFILE [TITLE]: the PDF printer of the processes without a GUI application
// (batch commands, the scheduled mail, the build of the user guide). WebEngine needs a
// QGuiApplication, so they hand the document to this program. TITLE becomes the PDF's title
// when the document has no <title>.
#include "KomutSatiri.h"
#include "RaporSayfasi.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (const auto kod = KomutSatiri::yardimVeyaSurum(
            args, QStringLiteral("warden-pdf"),
            QStringLiteral("kullanım: warden-pdf HTMLDOSYASI PDFDOSYASI [BAŞLIK]\n"
                           "Warden'ın toplu komutları için bir HTML raporunu PDF olarak yazar.")))
        return *kod;
    // A wrong command line is answered before the GUI application starts (it has its own output).
    if (args.size() < 2 || args.size() > 3) {
        std::fputs("kullanım: warden-pdf HTMLDOSYASI PDFDOSYASI [BAŞLIK]\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    RaporMotoru::hazirla();
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    QFile f(a[1]);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "warden-pdf: %s okunamadı: %s\n", qPrintable(a[1]), qPrintable(f.errorString()));
        return 1;
    }
    QString hata;
    const QString html = basliginla(QString::fromUtf8(f.readAll()), a.value(3));
    if (!RaporSayfasi::tek().pdfYaz(html, a[2], &hata)) {
        std::fprintf(stderr, "warden-pdf: %s\n", qPrintable(hata));
        return 1;
    }
    return 0;
}
