#pragma once
#include <QDate>
#include <QList>
#include <QString>

// The per-day rules of the attendance computation, on plain records: no database here. Both
// the statement-per-step form and the bulk form feed these functions, so they differ only in
// how the rows are read and written.

// A person as the computation sees it.
struct HesapKisi {
    int id = 0;
    QString kartNo, sicilNo, adi, soyadi;
    int hesapGrupKodu = 0, kurum = 0, departman = 0, bolum = 0, altBolum1 = 0, altBolum2 = 0, altBolum3 = 0;
    QDate girisTarihi, cikisTarihi;   // null: not set
    bool hareketGorunur = true;
    bool izinGorunur = true;
};

// One option of a shift (a vardiyalar row with its daily calculation), minutes.
struct VardiyaSecenegi {
    int id = 0;   // gunluk_hesap.ID
    QString vardiyaAdi;
    int tatilId = 0, vardiyaGun = 0;
    int basla = 0, bitis = 0, enErkenGiris = 0, girisSaati = 0, cikisSaati = 0, gecGelme = 0, erkenCikma = 0;
    int gecErkenHesaplama = 0;
};

// One pass pair of the window; giris/cikis in window minutes (RaporSaat::Eksik + shift when missing).
struct GunGecisi {
    int girisCihazId = 0, cikisCihazId = 0, girisMudahale = 0, cikisMudahale = 0;
    int giris = 0, cikis = 0;
    int bas() const { return giris >= 0 ? giris : cikis; }
    int son() const { return cikis >= 0 ? cikis : giris; }
};

// A payroll band or a part-day leave as read (minutes of the statement's row).
struct HamAralik {
    int basla = 0, bitis = 0;
    int min = 0, max = 0, ekle = 0, bordroTipi = 0;   // bands only
    QString aciklama, tatilAdi;                       // leaves only
};

// The full-day leave or holiday of a day.
struct TamGunIzin {
    int no = -1;   // -1: none
    QString ad, aciklama;
    bool var() const { return no != -1; }
    // Name, then " (" + note + ")" when there is a note.
    QString durum() const;
};

namespace GunKurallari {

// Durum of a day without passes whose shift has not ended yet (today, or a day to come).
inline QString suruyor() { return QStringLiteral("SÜRÜYOR"); }

// Truncations of the working records.
QString kes(const QString& s, int n);

// Normalises the options in place (previous-day shift, earliest entry, crossing midnight) and
// tells whether the day is a previous-day shift.
bool secenekleriDuzenle(QList<VardiyaSecenegi>& secenekler);

// A pass row of statement A (ikinci false) or B (ikinci true) in window minutes.
GunGecisi gecis(int girisDk, int cikisDk, bool ikinci, int girisCihaz, int cikisCihaz, int girisMud, int cikisMud);

// The option of a worked day: the only one, or the first whose [Basla, Bitis) holds E; when
// none holds E, the first option.
const VardiyaSecenegi& secenekSec(const QList<VardiyaSecenegi>& secenekler, int e);

// Part-day leaves and bands to window minutes (ikinci: row of the "before X" statement).
HamAralik araligiDuzenle(HamAralik a, bool ikinci, int secilenEnErkenGiris);

struct GecErken {
    int gec = 0, erken = 0;
};
GecErken gecErken(const QList<GunGecisi>& gecisler, const VardiyaSecenegi& s, const QList<HamAralik>& izinler);

struct BantToplami {
    int fazlaMesai = 0, normalCalisma = 0;
};
BantToplami bantlar(const QList<GunGecisi>& gecisler, const QList<HamAralik>& bantlar);

} // namespace GunKurallari
