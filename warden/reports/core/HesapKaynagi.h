#pragma once
#include "GunKurallari.h"
#include "RaporHesapla.h"

#include <QSqlQuery>
#include <QVariantList>

// What the day loop asks of the database, once per step. The reference form answers every
// question with its own statement; the fast form answers from rows it read in bulk. Both keep
// the statements' order (ties broken by the row id, so both forms agree row for row).
class HesapKaynagi {
public:
    virtual ~HesapKaynagi() = default;
    virtual bool hazirla(const QList<HesapKisi>& kisiler, const HesapAyarlari& a, QString* hata) = 0;
    // Shift of the person on the day; -1 when no plan applies.
    virtual bool vardiya(const HesapKisi& k, const QDate& d, int* vardiyaId, QString* hata) = 0;
    // Options of a shift in statement order, raw (not normalised).
    virtual bool secenekler(int vardiyaId, QList<VardiyaSecenegi>* liste, QString* hata) = 0;
    // Passes of the person on the date: at or after X (sonra) or before X; xSaniye is X in seconds.
    virtual bool gecisler(int kisiId, const QDate& d, int xSaniye, bool sonra, QList<GunGecisi>* liste,
                          QString* hata) = 0;
    // Part-day leaves starting after X (sonra) or before X, raw minutes.
    virtual bool gunIciIzinler(int kisiId, const QDate& d, int xSaniye, bool sonra, QList<HamAralik>* liste,
                               QString* hata) = 0;
    // Bands (types 1 and 5) of a daily calculation starting after or before X, raw minutes.
    virtual bool bantlar(int gunlukHesapId, int xSaniye, bool sonra, QList<HamAralik>* liste, QString* hata) = 0;
    // The most recently entered full-day leave; no = -1 when none.
    virtual bool tamGunIzin(int kisiId, const QDate& d, TamGunIzin* izin, QString* hata) = 0;
    // The name of a holiday type; false in *bulundu when missing.
    virtual bool tatilAdi(int tatilId, QString* ad, bool* bulundu, QString* hata) = 0;
    virtual bool cihazAdi(int cihazNo, QString* ad, QString* hata) = 0;
};

// Where the rows go.
struct GunSatiri {
    int raporId = 0, personelId = 0;
    QDate tarih;
    QString kartNo, sicilNo, adi, soyadi, durum, vardiya;
    int gec = 0, erken = 0, fazlaMesai = 0, normalCalisma = 0;   // written when above 0
};
struct HareketSatiri {
    int raporId = 0;
    bool girisVar = false, cikisVar = false;
    int giris = 0, cikis = 0;
    QString girisMudahale, cikisMudahale, girisCihaz, cikisCihaz;
    int girisCihazId = 0, cikisCihazId = 0;
};
class HesapYazici {
public:
    virtual ~HesapYazici() = default;
    virtual bool gun(const GunSatiri& s, QString* hata) = 0;
    virtual bool hareket(const HareketSatiri& s, QString* hata) = 0;
    virtual bool bitir(QString* hata) = 0;
};

namespace HesapDongusu {
// The person list with the visibility of the user; false when the statement fails.
bool kisiler(const Db& db, const HesapAyarlari& a, QList<HesapKisi>* liste, QString* hata);
// Adds the owner column to the two tables of an older database.
bool sahipKolonu(const Db& db, QString* hata);
// The owner column, then the user's earlier rows removed.
bool tablolariHazirla(const Db& db, int kullaniciId, QString* hata);
// The day loop over the persons.
bool calistir(HesapKaynagi& kaynak, HesapYazici& yazici, const QList<HesapKisi>& kisiler, const HesapAyarlari& a,
              HesapSonucu* sonuc, QString* hata);
// The columns of an option row (from "vardiyalar left join gunluk_hesap") and their reader.
extern const char* const SecenekKolonlari;
VardiyaSecenegi secenekOku(const QSqlQuery& q);
// A band row: Basla, Bitis, Min, Max, Ekle, BordroTipi from column ilk on.
HamAralik bantOku(const QSqlQuery& q, int ilk);
} // namespace HesapDongusu
