#pragma once
#include <QDateTime>
#include <QString>

class CardTerminal;

// A card and fingerprint terminal's clock beside this computer's ("Tarih / Saat Ayarla").
struct CihazSaati {
    bool okundu = false;
    int yil = 0, ay = 0, gun = 0, saat = 0, dakika = 0, saniye = 0;
    int haftaGunu = 0;   // 1 = Sunday .. 7 = Saturday
    QDateTime zaman() const;   // invalid when the terminal reported an impossible date
};

namespace CihazSaatIslemleri {
// Reads the clock with the terminal disabled for the call.
CihazSaati oku(CardTerminal& t, int m);
// Sets the terminal to this computer's clock, then reads it again.
CihazSaati ayarla(CardTerminal& t, int m);

// "23.05.2010  Pazar 08:05" (two blanks before the weekday name, which is empty outside 1..7).
QString cihazMetni(const CihazSaati& s);
// "23.05.2010  Pazar 08:05:09"
QString bilgisayarMetni(const QDateTime& t);
// Weekday name by number, 1 = Sunday; empty outside 1..7.
QString gunAdi(int haftaGunu);
} // namespace CihazSaatIslemleri
