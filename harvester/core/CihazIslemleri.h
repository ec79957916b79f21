#pragma once
#include <QDateTime>
#include <QString>

class CardTerminal;
struct Cihaz;

// Maintenance of one terminal from the "Cihaz Ayarları" page and the batch commands. Each
// connects first (closing any open link) and returns false when the terminal cannot be reached.
namespace CihazIslemleri {

bool baglantiTest(CardTerminal& t, const Cihaz& c);
// Takes every user's privilege away (ChangePrivilege to 0 for each entry of the user list).
bool yetkilileriSil(CardTerminal& t, const Cihaz& c);
// Erases the terminal's stored records.
bool yedekleriSil(CardTerminal& t, const Cihaz& c);

} // namespace CihazIslemleri

// The terminal clock (the "Tarih / Saat Ayarla" dialog and `clock`). The link must be open.
namespace CihazSaati {

struct Okunan {
    bool okundu = false;
    int yil = 0, ay = 0, gun = 0, saat = 0, dakika = 0, saniye = 0, haftaGunu = 0;   // 1 = Sunday
};

// SetTerminalActive 0, ReadClock, SetTerminalActive 1.
Okunan oku(CardTerminal& t, int m);
// SetTerminalActive 0, SyncClock, SetTerminalActive 1.
void esitle(CardTerminal& t, int m);

// 1 "Pazar" .. 7 "Cumartesi"; "" for any other number.
QString gunAdi(int haftaGunu);
// "23.05.2010  Pazar 08:05"
QString cihazMetni(const Okunan& o);
// "23.05.2010  Pazar 08:05:09"
QString bilgisayarMetni(const QDateTime& an);

extern const char* const Guncellendi;   // "Tarih / Saat Güncellendi."

} // namespace CihazSaati
