#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Db;

// The permission grouping of a user (Kullanicilar.YetkiGruplamaTipi, KullaniciGrupYetkileri.GrupTipi):
// 1 company, 2 department, 3 section, 4 to 6 other codes 1 to 3, 7 accounting group. It is not
// the numbering of the access group types. Tables and columns come from GrupTurleri.
struct GruplamaTipi {
    int tip;
    const char* tablo;          // group table (lower case, as the statements use it)
    const char* adKolonu;       // its name column
    const char* personelKolonu; // the personel column that holds the group
};

// nullptr for a value outside 1 to 7.
const GruplamaTipi* gruplamaTipi(int tip);
const QList<GruplamaTipi>& gruplamaTipleri();

// A level column of yetki_personel with the caption of its box in the group level screen.
struct SeviyeKolonu {
    const char* kolon;
    const char* baslik; // nullptr: the column has no box (BordroHesap)
    int kutuSirasi;     // place of its box in the level screen, 0 for none
};
// The 21 level columns in the order of the group permission table. The level screen shows a box
// for each except BordroHesap, in the order of kutuSirasi.
const QList<SeviyeKolonu>& seviyeKolonTanimlari();
// Their names, in the same order.
const QStringList& seviyeKolonlari();

// One row of IslemYetkiTablo: a group of the user's grouping with the level assigned to it.
struct IslemYetkiSatiri {
    int id = 0;                    // group id
    std::optional<int> tamYetkili; // empty when the level was full (TamYetkili "1")
    QHash<QString, int> seviye;    // lower-case level column -> 0/1
    int deger(const QString& kolon) const { return seviye.value(kolon.toLower(), 0); }
};

// The group permission table of the login state.
class IslemYetkiTablo {
public:
    void temizle() { m_satirlar.clear(); }
    void ekle(const IslemYetkiSatiri& s) { m_satirlar << s; }
    const QList<IslemYetkiSatiri>& satirlar() const { return m_satirlar; }
    const IslemYetkiSatiri* grup(int grupId) const; // first row of the group, nullptr if none
    // The level column of a group is exactly 1 (for example PersonelGor before reporting a person).
    bool izinVar(int grupId, const QString& kolon) const;

private:
    QList<IslemYetkiSatiri> m_satirlar;
};

struct GrupYetkiSonucu {
    IslemYetkiTablo tablo;
    QList<int> gorunurGruplar; // groups whose PersonelGor is 1
    QString gorunurListe;      // "('2','5')" or "('')"
    QString personelSorgusu;   // the permitted personnel query
};

// The permitted personnel query of a user who sees every group.
QString TumPersonelSorgusu();
// "('2','5')" from the group ids (integers only), "('')" for none.
QString GorunurGrupListesi(const QList<int>& gruplar);
// "select * from personel where (Departman in ('2','5')) order by kartno". Built from integer ids
// and the fixed column of the grouping only; no visible group or an unknown grouping sees nobody.
QString PersonelSorgusu(int gruplamaTipi, const QList<int>& gorunurGruplar);

// Fills the group permission table of a user for the grouping and builds the permitted personnel
// query. False (with *hata) when a statement fails.
bool GrupYetkileriniCoz(const Db& db, int kullaniciId, int gruplamaTipi, GrupYetkiSonucu* sonuc,
                        QString* hata = nullptr);
