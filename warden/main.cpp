/*
 * Entry point of warden. It answers the version option first, then registers the commands, and
 * then either runs a batch command under a display-less QCoreApplication or opens the window
 * program. A build without the GUI rejects any non-batch arguments with exit code 2.
 */
#include "KomutSatiri.h"
#include "WardenBatch.h"
#include "WardenKayitlari.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

#ifdef WARDEN_HAS_GUI
#include "WardenGui.h"
#endif

int main(int argc, char* argv[]) {
    // Batch commands need no display; everything else opens the administration program.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    // A set result is the exit code of a handled version request; otherwise start-up continues.
    if (const auto kod = KomutSatiri::surum(args, QStringLiteral("warden"))) return *kod;
    WardenKayitlari::komutlariKaydet();
    if (WardenBatch::isBatchCommand(args)) {
        QCoreApplication app(argc, argv);
        return WardenBatch::run(app.arguments().mid(1));
    }
#ifdef WARDEN_HAS_GUI
    WardenKayitlari::uygulamadanOnce();
    QApplication app(argc, argv);
    WardenKayitlari::ekranlariKaydet();
    return WardenGui::run(app.arguments().mid(1));
#else
    std::fputs("warden: pencere programı bu derlemede yok; bir toplu komut kullanın (initdb, schema)\n", stderr);
    return 2;
#endif
}
