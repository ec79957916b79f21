#pragma once
#include "CardTerminal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Db;

// The users of card and fingerprint terminals and Warden's copy of them:
//   cihaz_personel          the copy (one row per enrolment number), Secim = ticked
//   cihaz_parmakizi         its fingerprint templates: PersonelID = enrolment number, ParmakNo 0..9,
//                           Parmakizi = the 354 integers in decimal, one per line
//   cihaz_personel_tampon   the users of one terminal as last read
// Every function works on a connected terminal with machine number m; the terminal is disabled
// (SetTerminalActive 0) for the work and enabled again at the end. A terminal that refuses or
// drops out never leaves half a user in the tables: a user's rows are written only after
// everything of that user was read, and each user the terminal refused is named in the result.
namespace CihazKullanicilari {

// Called after each user (or list entry): done so far and the total (0 while unknown). A screen
// moves its progress bar and keeps itself responsive in it.
using Ilerleme = std::function<void(int yapilan, int toplam)>;

struct Sonuc {
    int tamam = 0;           // users read, taken over, sent or removed
    QStringList hatalar;     // one line per user (or for the whole run) that failed
    bool basarili() const { return hatalar.isEmpty(); }
};

// "Cihazdan Al": the buffer table emptied and filled with the terminal's users (one row per
// enrolment number; BackupList the backup numbers in delivery order; card number unsigned).
// When the list cannot be read to its end the buffer is left empty and the run fails.
Sonuc tamponaOku(const Db& db, CardTerminal& t, int m, const Ilerleme& ilerleme = {});

// "Seçilenleri Bilgisayara Aktar": every ticked buffer row into the copy (updated or added) with
// the templates of its fingers (replaced or added).
Sonuc bilgisayaraAktar(const Db& db, CardTerminal& t, int m, const Ilerleme& ilerleme = {});

// "Cihazlara Gönder": every ticked copy row, by enrolment number, to the terminal: templates,
// card, password, enabled flag and name. A card number that is not a number is sent as none (0), a
// negative one by its low 32 bits. A stored template that is not 354 integers, a positive card
// number beyond 32 bits or a password number outside 0..2^31-1 is refused for that user before
// anything of it is sent.
Sonuc cihazaGonder(const Db& db, CardTerminal& t, int m, const Ilerleme& ilerleme = {});

// "Cihazdan Sil": every backup number of every ticked buffer row removed from the terminal.
Sonuc cihazdanSil(const Db& db, CardTerminal& t, int m);

// "Personel Seçimi": ticks exactly the copy rows whose enrolment number is one of the card numbers.
bool secimiKartlaraGore(const Db& db, const QList<qint64>& kartNolari, QString* hata = nullptr);
// The card numbers of the given persons (personel ids), those that are whole numbers.
QList<qint64> kisilerinKartlari(const Db& db, const QList<int>& personelIdleri, QString* hata = nullptr);

// "İsimleri Eşitle": each person's name onto the copy row (lowest id) with the card number as
// enrolment number. *degisen receives the rows renamed.
bool isimleriEsitle(const Db& db, int* degisen = nullptr, QString* hata = nullptr);

// The popup of both grids: every row ticked, unticked, or each flipped.
enum class SecimIslemi { TumunuSec, TumunuKaldir, DigerleriniSec };
enum class KullaniciTablosu { Kopya, Tampon };
bool secimDegistir(const Db& db, KullaniciTablosu tablo, SecimIslemi islem, QString* hata = nullptr);

// Template text: one integer per line in array order.
QString sablonMetni(const FingerTemplate& sablon);
// Exactly 354 lines that are whole numbers; otherwise false and *hata says what is wrong.
bool sablonCoz(const QString& metin, FingerTemplate& sablon, QString* hata = nullptr);

// The privilege names of the grids.
QString yetkiAdi(int yetki);

} // namespace CihazKullanicilari
