/*
 * Calls the registration functions of each subsystem the build includes, as chosen by the
 * WARDEN_HAS_* macros. komutlariKaydet covers batch login and the core commands, uygulamadanOnce
 * covers RaporMotoru::hazirla alone, and ekranlariKaydet covers the screens, which also need
 * WARDEN_HAS_GUI. komutlariKaydet and ekranlariKaydet run their bodies once per process;
 * uygulamadanOnce has no such guard.
 */
#include "WardenKayitlari.h"

#ifdef WARDEN_HAS_APP_CORE
#include "Giris.h"
#endif
#ifdef WARDEN_HAS_GUI
#include "WardenEkranlari.h"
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
#ifdef WARDEN_HAS_MUSTER_CORE
#include "IceridekilerKomutlari.h"
#endif
#if defined(WARDEN_HAS_GUI) && defined(WARDEN_HAS_MUSTER_UI)
#include "IceridekilerEkranlari.h"
#endif
#ifdef WARDEN_HAS_AUDIT_CORE
#include "IslemKaydiKomutlari.h"
#endif
#if defined(WARDEN_HAS_GUI) && defined(WARDEN_HAS_AUDIT_UI)
#include "IslemKaydiEkranlari.h"
#endif

namespace WardenKayitlari {

void komutlariKaydet() {
    // The flag is set before any subsystem call, so a call made again from inside registration
    // returns at once instead of registering twice.
    static bool kayitli = false;
    if (kayitli) return;
    kayitli = true;
#ifdef WARDEN_HAS_APP_CORE
    WardenApp::installBatchLogin(); // --user/--password are checked like the login dialog
#endif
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
#ifdef WARDEN_HAS_MUSTER_CORE
    IceridekilerKomutlari::kaydet();
#endif
#ifdef WARDEN_HAS_AUDIT_CORE
    IslemKaydiKomutlari::kaydet();
#endif
}

// Without both GUI and the reports UI this does nothing. It has no guard, so each call runs
// hazirla again.
void uygulamadanOnce() {
#if defined(WARDEN_HAS_GUI) && defined(WARDEN_HAS_REPORTS_UI)
    RaporMotoru::hazirla();
#endif
}

void ekranlariKaydet() {
    static bool kayitli = false;   // some subsystems add login hooks, which must not double
    if (kayitli) return;
    kayitli = true;
#ifdef WARDEN_HAS_GUI
    // The base screens register before the subsystem screens, in the same subsystem order as the
    // commands above.
    WardenEkranlari::kaydet();
#endif
#if defined(WARDEN_HAS_GUI) && defined(WARDEN_HAS_ACCESS_UI)
    AccessEkranlari::kaydet();
#endif
#if defined(WARDEN_HAS_GUI) && defined(WARDEN_HAS_TRANSFER_UI)
    TransferEkranlari::kaydet();
#endif
#if defined(WARDEN_HAS_GUI) && defined(WARDEN_HAS_TERMINALUSERS_UI)
    CihazKullaniciEkranlari::kaydet();
#endif
#if defined(WARDEN_HAS_GUI) && defined(WARDEN_HAS_REPORTS_UI)
    RaporEkranlari::kaydet();
#endif
#if defined(WARDEN_HAS_GUI) && defined(WARDEN_HAS_SCHEDULE_UI)
    ZamanlamaEkranlari::kaydet();
#endif
#if defined(WARDEN_HAS_GUI) && defined(WARDEN_HAS_BACKUP_UI)
    YedeklemeEkranlari::kaydet();
#endif
#if defined(WARDEN_HAS_GUI) && defined(WARDEN_HAS_MUSTER_UI)
    IceridekilerEkranlari::kaydet();
#endif
#if defined(WARDEN_HAS_GUI) && defined(WARDEN_HAS_AUDIT_UI)
    IslemKaydiEkranlari::kaydet();
#endif
}

} // namespace WardenKayitlari
