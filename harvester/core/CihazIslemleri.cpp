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
    t.EraseLogs(m);
    t.SetTerminalActive(m, 1);
    t.CloseLink();
    return true;
}

} // namespace CihazIslemleri

namespace CihazSaati {

const char* const Guncellendi = "Tarih / Saat Güncellendi.";

Okunan oku(CardTerminal& t, int m) {
    Okunan o;
    t.SetTerminalActive(m, 0);
    o.okundu = t.ReadClock(m, o.yil, o.ay, o.gun, o.saat, o.dakika, o.saniye, o.haftaGunu);
    t.SetTerminalActive(m, 1);
    return o;
}

void esitle(CardTerminal& t, int m) {
    t.SetTerminalActive(m, 0);
    t.SyncClock(m);
    t.SetTerminalActive(m, 1);
}

QString gunAdi(int haftaGunu) {
    static const char* const adlar[] = {"Pazar", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi"};
    if (haftaGunu < 1 || haftaGunu > 7) return {};
    return QString::fromUtf8(adlar[haftaGunu - 1]);
}

namespace {
QString iki(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
QString tarih(int g, int a, int y) {
    return QStringLiteral("%1.%2.%3").arg(iki(g), iki(a)).arg(y, 4, 10, QLatin1Char('0'));
}
} // namespace

QString cihazMetni(const Okunan& o) {
    return QStringLiteral("%1  %2 %3:%4").arg(tarih(o.gun, o.ay, o.yil), gunAdi(o.haftaGunu), iki(o.saat), iki(o.dakika));
}

QString bilgisayarMetni(const QDateTime& an) {
    const QDate d = an.date();
    const QTime s = an.time();
    const int haftaGunu = d.dayOfWeek() % 7 + 1;   // Qt: 1 = Monday .. 7 = Sunday
    return QStringLiteral("%1  %2 %3:%4:%5")
        .arg(tarih(d.day(), d.month(), d.year()), gunAdi(haftaGunu), iki(s.hour()), iki(s.minute()), iki(s.second()));
}

} // namespace CihazSaati
