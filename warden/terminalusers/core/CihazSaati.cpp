/*
 * Reads and sets a card terminal's clock and turns it, and this computer's clock, into display
 * text. Every terminal call runs between SetTerminalActive 0 and 1, and ayarla ends with a fresh
 * oku, so its result is the clock the terminal holds after SyncClock. Both text functions take
 * their weekday names from gunAdi, which uses the terminal's Sunday-first numbering.
 */
#include "CihazSaati.h"

#include "CardTerminal.h"

QDateTime CihazSaati::zaman() const { return QDateTime(QDate(yil, ay, gun), QTime(saat, dakika, saniye)); }

namespace CihazSaatIslemleri {

CihazSaati oku(CardTerminal& t, int m) {
    CihazSaati s;
    t.SetTerminalActive(m, 0);
    // okundu keeps ReadClock's result; the terminal is enabled again whether or not the read
    // worked.
    s.okundu = t.ReadClock(m, s.yil, s.ay, s.gun, s.saat, s.dakika, s.saniye, s.haftaGunu);
    t.SetTerminalActive(m, 1);
    return s;
}

CihazSaati ayarla(CardTerminal& t, int m) {
    t.SetTerminalActive(m, 0);
    t.SyncClock(m);
    t.SetTerminalActive(m, 1);
    return oku(t, m);
}

QString gunAdi(int haftaGunu) {
    static const char* const adlar[] = {"Pazar", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi"};
    return haftaGunu >= 1 && haftaGunu <= 7 ? QString::fromUtf8(adlar[haftaGunu - 1]) : QString();
}

QString cihazMetni(const CihazSaati& s) {
    return QStringLiteral("%1.%2.%3  %4 %5:%6")
        .arg(s.gun, 2, 10, QLatin1Char('0'))
        .arg(s.ay, 2, 10, QLatin1Char('0'))
        .arg(s.yil, 4, 10, QLatin1Char('0'))
        .arg(gunAdi(s.haftaGunu))
        .arg(s.saat, 2, 10, QLatin1Char('0'))
        .arg(s.dakika, 2, 10, QLatin1Char('0'));
}

// Sunday (Qt 7) becomes 7 % 7 + 1 = 1 and Saturday (Qt 6) becomes 7, so gunAdi gets the terminal's
// numbering.
QString bilgisayarMetni(const QDateTime& t) {
    // Qt numbers the days from Monday (1) to Sunday (7); the terminals from Sunday (1).
    const int haftaGunu = t.date().dayOfWeek() % 7 + 1;
    return QStringLiteral("%1.%2.%3  %4 %5:%6:%7")
        .arg(t.date().day(), 2, 10, QLatin1Char('0'))
        .arg(t.date().month(), 2, 10, QLatin1Char('0'))
        .arg(t.date().year(), 4, 10, QLatin1Char('0'))
        .arg(gunAdi(haftaGunu))
        .arg(t.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(t.time().minute(), 2, 10, QLatin1Char('0'))
        .arg(t.time().second(), 2, 10, QLatin1Char('0'));
}

} // namespace CihazSaatIslemleri
