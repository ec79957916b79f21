#pragma once
#include <QString>

// The statements of one decision. Every value is a "?" bind; the only names put into a text
// come from the fixed lists below (group column, day column, right column).
namespace GecisSorgulari {

enum Tur {
    Cihaz,              // terminal and its door group
    CihazDoluluk,       // the same with the occupancy columns
    Personel,           // person by card number (+ group column)
    OzelIzin,           // special permission at the terminal covering the event (+ right column)
    OzelIzinSayi,       // granted uses of a special permission
    Yetki,              // group authorization at the terminal (+ day column)
    GunDetay,           // time window of a profile
    PencereSayi,        // today's granted passes in a window
    AntiPassBack,       // latest granted pass in the door group
    Kart,               // visitor card
    Ziyaret,            // open visit that has begun
    ZiyaretYetki,       // visitor right at the terminal
    HareketYaz,
    DolulukYaz,
    LogYaz,
    ZiyaretciHareketYaz,
    ZiyaretciLogYaz,
    KartsizLogYaz,
    TurSayisi
};

// Personnel column of the configured grouping (AccessGrupTipi); an unknown setting groups by
// department.
QString grupKolonu(int accessGrupTipi);

// Right column for an identification index in the authorization and special permission
// tables. Face (3) has no column of its own: it is judged by the fingerprint right.
QString yetkiKolonu(int tanimaIndeksi);

// Statement text of a kind; `kolon` is the list-chosen column where the kind takes one.
QString metin(Tur tur, const QString& kolon = QString());
// The table an insert kind writes (its last value is the decision's key, column KararNo);
// nullptr for the other kinds.
const char* kararTablosu(Tur tur);
// Number of values ("?") a kind takes.
int degerSayisi(Tur tur);
// An insert kind with the key column CevrimdisiNo as its last value (rows written from the
// offline journal).
QString isaretliMetin(Tur tur);

} // namespace GecisSorgulari
