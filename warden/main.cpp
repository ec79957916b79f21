#include "WardenBatch.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <memory>

#ifdef WARDEN_HAS_GUI
#include "WardenGui.h"
#endif
#ifdef WARDEN_HAS_APP_CORE
#include "Giris.h"
#endif
#if defined(WARDEN_HAS_GUI) && defined(WARDEN_HAS_ACCESS_UI)
#include "AccessEkranlari.h"
#endif

int main(int argc, char* argv[]) {
    // Batch commands need no display; everything else opens the administration program.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
#ifdef WARDEN_HAS_APP_CORE
    WardenApp::installBatchLogin();   // --user/--password are checked like the login dialog
#endif
    if (WardenBatch::isBatchCommand(args)) {
        QCoreApplication app(argc, argv);
        return WardenBatch::run(app.arguments().mid(1));
    }
#ifdef WARDEN_HAS_GUI
    QApplication app(argc, argv);
#ifdef WARDEN_HAS_ACCESS_UI
    AccessEkranlari::kaydet();
#endif
    return WardenGui::run(app.arguments().mid(1));
#else
    std::fputs("warden: the window program is not built; use a batch command (initdb, schema)\n", stderr);
    return 2;
#endif
}
