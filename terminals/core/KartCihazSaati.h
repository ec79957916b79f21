#pragma once
#include <QDateTime>
#include <QString>

class CardTerminal;

// A card and fingerprint terminal's clock beside this computer's ("Tarih / Saat Ayarla" of
// Warden and Harvester, and their `clock` commands). The link must be open.
namespace KartCihazSaati {

struct Okunan {
    bool okundu = false;
    int yil = 0, ay = 0, gun = 0, saat = 0, dakika = 0, saniye = 0;
    int haftaGunu = 0;       // 1 = Sunday .. 7 = Saturday
    QDateTime zaman() const; // invalid when the terminal reported an impossible date
};

// SetTerminalActive 0, ReadClock, SetTerminalActive 1.
Okunan oku(CardTerminal& t, int m);
// SetTerminalActive 0, SyncClock, SetTerminalActive 1; false when the terminal refused the time.
bool esitle(CardTerminal& t, int m);

// 1 "Pazar" .. 7 "Cumartesi"; "" for any other number.
QString gunAdi(int haftaGunu);
// "23.05.2010  Pazar 08:05" (two blanks before the weekday name, which may be empty)
QString cihazMetni(const Okunan& o);
// "23.05.2010  Pazar 08:05:09"
QString bilgisayarMetni(const QDateTime& an);

extern const char* const Guncellendi; // "Tarih / Saat Güncellendi."

} // namespace KartCihazSaati
