#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class Db;

// The group grid of the users screen: one row per group of a grouping with the level the
// user has for it, stored in kullanicigrupyetkileri.
struct GrupYetkiSatiri {
    int id = 0;              // group id
    int kullaniciGrupId = 0; // kullanicigrupyetkileri.id, 0 when there is no assignment yet
    int kullaniciId = 0;
    int grupTipi = 0;
    int grupId = 0;
    QString aciklama; // group name (30 characters)
    int yetkiId = 0;  // yetki_personel.id
};

// Writes the user's grouping type (the fill that writes does this first).
bool GruplamaTipiniYaz(const Db& db, int kullaniciId, int gruplamaTipi, QString* hata = nullptr);

// Every group of the grouping (a value outside 1..7 takes the companies) with the user's assignment.
bool GrupYetkiSatirlariniOku(const Db& db, int kullaniciId, int gruplamaTipi,
                             QList<GrupYetkiSatiri>* satirlar, QString* hata = nullptr);

// Stores the level of a row: inserts an assignment when the row has none (and keeps the new id
// in the row, so a second change updates it instead of adding another), otherwise updates it.
bool GrupYetkisiniKaydet(const Db& db, int kullaniciId, int gruplamaTipi, GrupYetkiSatiri* satir,
                         QString* hata = nullptr);

// Leaves one assignment (the oldest) per user, grouping and group. Returns the number removed,
// -1 when a statement failed.
int MukerrerGrupYetkileriniSil(const Db& db, QString* hata = nullptr);

// Caption of the "Grup Adı" column for a grouping; "" leaves it as it is.
QString grupKolonBasligi(int gruplamaTipi, const QStringList& digerKodBasliklari);
// Items of the grouping choice, values 1..7.
QStringList gruplamaSecenekleri(const QStringList& digerKodBasliklari);
