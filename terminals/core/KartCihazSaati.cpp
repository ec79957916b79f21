/*
 * Reads and sets a card terminal's clock and renders both clocks as Turkish text. Both the read
 * and the sync disable the terminal's keypad and readers first and re-enable them afterwards,
 * whether or not the terminal answered. The results of those enable calls are not checked. Okunan
 * carries the raw fields plus a flag telling whether ReadClock succeeded. cihazMetni shows minutes
 * only, while bilgisayarMetni adds seconds.
 */
#include "KartCihazSaati.h"

#include "CardTerminal.h"

namespace KartCihazSaati {

const char* const Guncellendi = "Tarih / Saat Güncellendi.";

QDateTime Okunan::zaman() const {
    // Out-of-range fields give an invalid QDate and so an invalid QDateTime, not an exception.
    return QDateTime(QDate(yil, ay, gun), QTime(saat, dakika, saniye));
}

Okunan oku(CardTerminal& t, int m) {
    Okunan o;
    t.SetTerminalActive(m, 0);
    // When ReadClock fails, okundu is false and the fields hold whatever the terminal call left in
    // them, starting from zeros.
    o.okundu = t.ReadClock(m, o.yil, o.ay, o.gun, o.saat, o.dakika, o.saniye, o.haftaGunu);
    t.SetTerminalActive(m, 1);
    return o;
}

bool esitle(CardTerminal& t, int m) {
    t.SetTerminalActive(m, 0);
    const bool ok = t.SyncClock(m);
    t.SetTerminalActive(m, 1);
    return ok;
}

QString gunAdi(int haftaGunu) {
    static const char* const adlar[] = {"Pazar",    "Pazartesi", "Salı",     "Çarşamba",
                                        "Perşembe", "Cuma",      "Cumartesi"};
    // The guard keeps the array index within 0..6; 0 or 8 give an empty name.
    if (haftaGunu < 1 || haftaGunu > 7) return {};
    return QString::fromUtf8(adlar[haftaGunu - 1]);
}

namespace {
QString iki(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}
QString tarih(int g, int a, int y) {
    // Day and month take two digits and the year four: day 3, month 5, year 2010 gives
    // "03.05.2010".
    return QStringLiteral("%1.%2.%3").arg(iki(g), iki(a)).arg(y, 4, 10, QLatin1Char('0'));
}
} // namespace

QString cihazMetni(const Okunan& o) {
    return QStringLiteral("%1  %2 %3:%4")
        .arg(tarih(o.gun, o.ay, o.yil), gunAdi(o.haftaGunu), iki(o.saat), iki(o.dakika));
}

QString bilgisayarMetni(const QDateTime& an) {
    const QDate d = an.date();
    const QTime s = an.time();
    // Qt counts the days from Monday (1) to Sunday (7); the terminals from Sunday (1).
    return QStringLiteral("%1  %2 %3:%4:%5")
        .arg(tarih(d.day(), d.month(), d.year()), gunAdi(d.dayOfWeek() % 7 + 1), iki(s.hour()),
             iki(s.minute()), iki(s.second()));
}

} // namespace KartCihazSaati
