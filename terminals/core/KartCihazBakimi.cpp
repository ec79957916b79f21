#include "KartCihazBakimi.h"

#include "CardTerminal.h"

#include <vector>

namespace KartCihazBakimi {

bool yetkileriKaldir(CardTerminal& t, int m) {
    t.SetTerminalActive(m, 0);
    bool tamam = t.LoadUserList(m);
    if (tamam) {
        // The whole list first: changing entries while the terminal still hands out its list would
        // mix the two.
        struct Giris {
            int no, x, yedek;
        };
        std::vector<Giris> girisler;
        int no, x, yedek, yetki, etkin;
        while (t.FetchUser(m, no, x, yedek, yetki, etkin)) girisler.push_back({no, x, yedek});
        if (t.fetchFailed()) tamam = false;   // the users not listed keep their rights
        for (const Giris& g : girisler)
            if (!t.ChangePrivilege(m, g.no, g.x, g.yedek, 0)) tamam = false;
    }
    t.SetTerminalActive(m, 1);
    return tamam;
}

bool kayitlariSil(CardTerminal& t, int m) {
    t.SetTerminalActive(m, 0);
    const bool silindi = t.EraseLogs(m);
    t.SetTerminalActive(m, 1);
    return silindi;
}

} // namespace KartCihazBakimi
