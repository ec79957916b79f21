#include "CihazIslemleri.h"

#include "CardTerminal.h"
#include "CihazTablosu.h"

namespace CihazIslemleri {

bool baglantiTest(CardTerminal& t, const Cihaz& c) {
    if (!cihazaBaglan(t, c)) return false;
    t.CloseLink();
    return true;
}

bool yetkilileriSil(CardTerminal& t, const Cihaz& c) {
    if (!cihazaBaglan(t, c)) return false;
    const int m = c.makineNo;
    t.SetTerminalActive(m, 0);
    if (t.LoadUserList(m)) {
        int no, x, yedek, yetki, etkin;
        while (t.FetchUser(m, no, x, yedek, yetki, etkin)) t.ChangePrivilege(m, no, x, yedek, 0);
    }
    t.SetTerminalActive(m, 1);
    t.CloseLink();
    return true;
}

bool yedekleriSil(CardTerminal& t, const Cihaz& c) {
    if (!cihazaBaglan(t, c)) return false;
    const int m = c.makineNo;
    t.SetTerminalActive(m, 0);
    // A terminal that did not erase (the link broke) must not be announced as erased.
    const bool silindi = t.EraseLogs(m);
    t.SetTerminalActive(m, 1);
    t.CloseLink();
    return silindi;
}

} // namespace CihazIslemleri
