#include "CihazIslemleri.h"

#include "CardTerminal.h"
#include "CihazTablosu.h"
#include "KartCihazBakimi.h"

namespace CihazIslemleri {

bool baglantiTest(CardTerminal& t, const Cihaz& c) {
    if (!cihazaBaglan(t, c)) return false;
    t.CloseLink();
    return true;
}

IslemSonucu yetkilileriSil(CardTerminal& t, const Cihaz& c) {
    if (!cihazaBaglan(t, c)) return IslemSonucu::Baglanamadi;
    const bool tamam = KartCihazBakimi::yetkileriKaldir(t, c.makineNo);
    t.CloseLink();
    return tamam ? IslemSonucu::Tamam : IslemSonucu::Yarim;
}

IslemSonucu yedekleriSil(CardTerminal& t, const Cihaz& c) {
    if (!cihazaBaglan(t, c)) return IslemSonucu::Baglanamadi;
    const bool silindi = KartCihazBakimi::kayitlariSil(t, c.makineNo);
    t.CloseLink();
    return silindi ? IslemSonucu::Tamam : IslemSonucu::Yarim;
}

} // namespace CihazIslemleri
