// warden-pdf HTMLFILE PDFFILE: the batch commands' PDF printer. Batch commands run without a
// GUI application object, which Qt's text layout needs, so they hand the page to this program.
#include "RaporPdf.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 3) {
        std::fputs("usage: warden-pdf HTMLFILE PDFFILE\n", stderr);
        return 2;
    }
    QFile f(a[1]);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "warden-pdf: %s okunamadı\n", qPrintable(a[1]));
        return 1;
    }
    QString hata;
    if (!RaporPdf::yaz(QString::fromUtf8(f.readAll()), a[2], &hata)) {
        std::fprintf(stderr, "warden-pdf: %s\n", qPrintable(hata));
        return 1;
    }
    return 0;
}
