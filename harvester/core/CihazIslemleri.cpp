/*
 * Carries out maintenance on one terminal: each operation opens a link through `cihazaBaglan`,
 * does its work, closes the link before it returns, and reports the outcome as an IslemSonucu (the
 * link test as a bool).
 */
#include "CihazIslemleri.h"

#include "CardTerminal.h"
#include "CihazTablosu.h"
#include "KartCihazBakimi.h"
#include "TeslimKaydi.h"
#include "Terminaller.h"

namespace CihazIslemleri {

// Success means only that a link could be opened; it is closed again at once.
bool baglantiTest(Terminaller& terminaller, const Cihaz& c) {
    CardTerminal* t = cihazaBaglan(terminaller, c);
    if (!t) return false;
    t->CloseLink();
    return true;
}

IslemSonucu yetkilileriSil(Terminaller& terminaller, const Cihaz& c) {
    CardTerminal* t = cihazaBaglan(terminaller, c);
    if (!t) return IslemSonucu::Baglanamadi;
    // The result is kept before closing, so the link is closed whether or not every privilege was
    // removed.
    const bool tamam = KartCihazBakimi::yetkileriKaldir(*t, c.makineNo);
    t->CloseLink();
    return tamam ? IslemSonucu::Tamam : IslemSonucu::Yarim;
}

IslemSonucu yedekleriSil(Terminaller& terminaller, const Cihaz& c, const QString& teslimDosyasi, QString* hata) {
    CardTerminal* t = cihazaBaglan(terminaller, c);
    if (!t) return IslemSonucu::Baglanamadi;
    // When erasing fails the delivery file is left alone, so the terminal's mark is kept.
    const bool silindi = KartCihazBakimi::kayitlariSil(*t, c.makineNo);
    t->CloseLink();
    if (!silindi) return IslemSonucu::Yarim;
    // An empty file name skips the mark; failing to forget it reports Yarim even though the
    // records are already gone, and the reason is passed to `hata`.
    if (!teslimDosyasi.isEmpty() && !TeslimKaydi::unut(teslimDosyasi, c.cihazNo, hata)) return IslemSonucu::Yarim;
    return IslemSonucu::Tamam;
}

} // namespace CihazIslemleri
