#include "KomutSatiri.h"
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
#ifdef WARDEN_HAS_TRANSFER_CORE
#include "TransferKomutlari.h"
#endif
#if defined(WARDEN_HAS_GUI) && defined(WARDEN_HAS_TRANSFER_UI)
#include "TransferEkranlari.h"
#endif
#ifdef WARDEN_HAS_TERMINALUSERS_CORE
#include "CihazKullaniciKomutlari.h"
#endif
#if defined(WARDEN_HAS_GUI) && defined(WARDEN_HAS_TERMINALUSERS_UI)
#include "CihazKullaniciEkranlari.h"
#endif
#ifdef WARDEN_HAS_REPORTS_CORE
#include "RaporKomutlari.h"
#endif
#if defined(WARDEN_HAS_GUI) && defined(WARDEN_HAS_REPORTS_UI)
#include "RaporEkranlari.h"
#include "RaporSayfasi.h"
#endif
#ifdef WARDEN_HAS_SCHEDULE_CORE
#include "ZamanlamaKomutlari.h"
#endif
#if defined(WARDEN_HAS_GUI) && defined(WARDEN_HAS_SCHEDULE_UI)
#include "ZamanlamaEkranlari.h"
#endif
#ifdef WARDEN_HAS_BACKUP_CORE
#include "YedeklemeKomutlari.h"
#endif
#if defined(WARDEN_HAS_GUI) && defined(WARDEN_HAS_BACKUP_UI)
#include "YedeklemeEkranlari.h"
#endif

int main(int argc, char* argv[]) {
    // Batch commands need no display; everything else opens the administration program.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (const auto kod = KomutSatiri::surum(args, QStringLiteral("warden"))) return *kod;
#ifdef WARDEN_HAS_APP_CORE
    WardenApp::installBatchLogin();   // --user/--password are checked like the login dialog
#endif
    // Batch commands of the later subsystems, registered before the first look at the command list.
#ifdef WARDEN_HAS_TRANSFER_CORE
    TransferKomutlari::kaydet();
#endif
#ifdef WARDEN_HAS_TERMINALUSERS_CORE
    CihazKullaniciKomutlari::kaydet();
#endif
#ifdef WARDEN_HAS_REPORTS_CORE
    RaporKomutlari::kaydet();
#endif
#ifdef WARDEN_HAS_SCHEDULE_CORE
    ZamanlamaKomutlari::kaydet();
#endif
#ifdef WARDEN_HAS_BACKUP_CORE
    YedeklemeKomutlari::kaydet();
#endif
    if (WardenBatch::isBatchCommand(args)) {
        QCoreApplication app(argc, argv);
        return WardenBatch::run(app.arguments().mid(1));
    }
#ifdef WARDEN_HAS_GUI
#ifdef WARDEN_HAS_REPORTS_UI
    RaporMotoru::hazirla();   // the report viewer's browser engine, before the application object
#endif
    QApplication app(argc, argv);
#ifdef WARDEN_HAS_ACCESS_UI
    AccessEkranlari::kaydet();
#endif
#ifdef WARDEN_HAS_TRANSFER_UI
    TransferEkranlari::kaydet();
#endif
#ifdef WARDEN_HAS_TERMINALUSERS_UI
    CihazKullaniciEkranlari::kaydet();
#endif
#ifdef WARDEN_HAS_REPORTS_UI
    RaporEkranlari::kaydet();
#endif
#ifdef WARDEN_HAS_SCHEDULE_UI
    ZamanlamaEkranlari::kaydet();
#endif
#ifdef WARDEN_HAS_BACKUP_UI
    YedeklemeEkranlari::kaydet();
#endif
    return WardenGui::run(app.arguments().mid(1));
#else
    std::fputs("warden: the window program is not built; use a batch command (initdb, schema)\n", stderr);
    return 2;
#endif
}
