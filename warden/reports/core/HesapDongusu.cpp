/*
 * Runs the attendance calculation over a date range. It reads the persons this user may see and
 * prepares the per-user report tables. For each day and person it reads the shift options, passes,
 * leaves and bands through HesapKaynagi, applies the GunKurallari rules and writes one day row,
 * plus one movement row per pass pair, through HesapYazici. raporId is a running number over (day,
 * person) pairs that the day and movement rows share. Any failure stops the run and returns false
 * with *hata.
 */
#include "HesapKaynagi.h"
#include "RaporSaat.h"

#include "Db.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

// Turns a selection such as "(1,'2', \"3\")" into ids. Empty pieces are skipped, so "()" or "('')"
// gives an empty list and true; any piece that is not an integer gives false.
bool SecimIdleri(const QString& secim, QList<int>* idler) {
    idler->clear();
    QString s = secim.trimmed();
    if (s.startsWith(QLatin1Char('('))) s.remove(0, 1);
    if (s.endsWith(QLatin1Char(')'))) s.chop(1);
    for (QString parca : s.split(QLatin1Char(','))) {
        parca = parca.trimmed();
        // Quotes are stripped only when a piece starts and ends with the same mark, so "'12'"
        // becomes 12 but "'12" fails the toInt below.
        if (parca.size() >= 2 && (parca.startsWith(QLatin1Char('\'')) || parca.startsWith(QLatin1Char('"'))) &&
            parca.endsWith(parca.front()))
            parca = parca.mid(1, parca.size() - 2).trimmed();
        if (parca.isEmpty()) continue;
        bool ok = false;
        const int id = parca.toInt(&ok);
        if (!ok) return false;
        idler->append(id);
    }
    return true;
}

namespace HesapDongusu {

// The column order must match the indexes that secenekOku reads.
const char* const SecenekKolonlari =
    "gunluk_hesap.VardiyaAdi, gunluk_hesap.TatilID, vardiyalar.Basla, vardiyalar.Bitis, gunluk_hesap.ID, "
    "gunluk_hesap.GirisSaati, gunluk_hesap.CikisSaati, gunluk_hesap.EnErkenGiris, gunluk_hesap.VardiyaGun, "
    "gunluk_hesap.GecGelme, gunluk_hesap.ErkenCikma, gunluk_hesap.GecErkenHesaplama";

// Times become minutes through RaporSaat::dakika, and the shift name is cut to 30 characters.
VardiyaSecenegi secenekOku(const QSqlQuery& q) {
    VardiyaSecenegi s;
    s.vardiyaAdi = GunKurallari::kes(q.value(0).toString(), 30);
    s.tatilId = q.value(1).toInt();
    s.basla = RaporSaat::dakika(q.value(2));
    s.bitis = RaporSaat::dakika(q.value(3));
    s.id = q.value(4).toInt();
    s.girisSaati = RaporSaat::dakika(q.value(5));
    s.cikisSaati = RaporSaat::dakika(q.value(6));
    s.enErkenGiris = RaporSaat::dakika(q.value(7));
    s.vardiyaGun = q.value(8).toInt();
    s.gecGelme = RaporSaat::dakika(q.value(9));
    s.erkenCikma = RaporSaat::dakika(q.value(10));
    s.gecErkenHesaplama = q.value(11).toInt();
    return s;
}

// ilk is the index of the first of six consecutive band columns, so one reader serves statements
// whose earlier columns differ.
HamAralik bantOku(const QSqlQuery& q, int ilk) {
    HamAralik a;
    a.basla = RaporSaat::dakika(q.value(ilk));
    a.bitis = RaporSaat::dakika(q.value(ilk + 1));
    a.min = RaporSaat::dakika(q.value(ilk + 2));
    a.max = RaporSaat::dakika(q.value(ilk + 3));
    a.ekle = RaporSaat::dakika(q.value(ilk + 4));
    a.bordroTipi = q.value(ilk + 5).toInt();
    return a;
}

namespace {
// Maps a grouping type to the person's value for it; an unknown type gives 0.
int grupDegeri(const HesapKisi& k, int tip) {
    switch (tip) {
    case 1: return k.kurum;
    case 2: return k.departman;
    case 3: return k.bolum;
    case 4: return k.altBolum1;
    case 5: return k.altBolum2;
    case 6: return k.altBolum3;
    case 7: return k.hesapGrupKodu;
    default: return 0;
    }
}
} // namespace

bool kisiler(const Db& db, const HesapAyarlari& a, QList<HesapKisi>* liste, QString* hata) {
    liste->clear();
    QString kosul;
    QVariantList baglar;
    // An empty selection means all persons, so no where clause is added.
    if (!a.secim.trimmed().isEmpty()) {
        QList<int> idler;
        if (!SecimIdleri(a.secim, &idler)) {
            if (hata) *hata = QStringLiteral("Personel seçimi geçersiz: %1").arg(a.secim);
            return false;
        }
        if (idler.isEmpty()) return true;   // ('') selects nobody
        QStringList yer;
        for (int id : idler) {
            // Each id is bound as a parameter rather than written into the statement text.
            yer << QStringLiteral("?");
            baglar << id;
        }
        kosul = QStringLiteral(" where id in (%1)").arg(yer.join(QLatin1Char(',')));
    }
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    // The ORDER BY fixes the order of persons in the run, and so the raporId numbering.
    if (!db.exec(q,
                 QStringLiteral("Select id, KartNo, SicilNo, Adi, Soyadi, HesapGrupKodu, Kurum, Departman, Bolum, "
                                "AltBolum1, AltBolum2, AltBolum3, GirisTarihi, CikisTarihi FROM personel%1 "
                                "ORDER BY KartNo, Kurum, id")
                     .arg(kosul),
                 baglar, hata))
        return false;
    while (q.next()) {
        HesapKisi k;
        k.id = q.value(0).toInt();
        // The fields are cut to the lengths of the report rows: card 20, registry 10, names 30.
        k.kartNo = GunKurallari::kes(q.value(1).toString(), 20);
        k.sicilNo = GunKurallari::kes(q.value(2).toString(), 10);
        k.adi = GunKurallari::kes(q.value(3).toString(), 30);
        k.soyadi = GunKurallari::kes(q.value(4).toString(), 30);
        k.hesapGrupKodu = q.value(5).toInt();
        k.kurum = q.value(6).toInt();
        k.departman = q.value(7).toInt();
        k.bolum = q.value(8).toInt();
        k.altBolum1 = q.value(9).toInt();
        k.altBolum2 = q.value(10).toInt();
        k.altBolum3 = q.value(11).toInt();
        k.girisTarihi = q.value(12).toDate();
        k.cikisTarihi = q.value(13).toDate();
        if (!a.tumGruplar) {
            // A grouping outside 1..7 shows nobody.
            const int grup = grupDegeri(k, a.grupTipi);
            const IslemYetkiSatiri* s = a.grupTipi >= 1 && a.grupTipi <= 7 ? a.yetkiler.grup(grup) : nullptr;
            // With no permission row for the person's group, or PersonelGor other than 1, the
            // person is left out; HareketGor and IzinGor then decide whether passes and leaves are
            // read.
            if (!s || s->deger(QStringLiteral("PersonelGor")) != 1) continue;
            k.hareketGorunur = s->deger(QStringLiteral("HareketGor")) == 1;
            k.izinGorunur = s->deger(QStringLiteral("IzinGor")) == 1;
        }
        liste->append(k);
    }
    return true;
}

namespace {
const char* const RaporTablolari[] = {"raporpersonelgun", "raporpersonelhareket"};
}

// Makes sure both report tables have KullaniciID, adding it with an index on (KullaniciID,
// RaporID) when the probe fails with error 1054; any other error fails.
bool sahipKolonu(const Db& db, QString* hata) {
    for (const char* t : RaporTablolari) {
        const QString tablo = QString::fromLatin1(t);
        // Asking the table itself is cheap; information_schema is not (it opens table definitions).
        QSqlQuery q = db.query();
        int hataNo = 0;
        // limit 0 returns no rows, so the probe only checks that the column exists.
        if (!db.exec(q, QStringLiteral("select KullaniciID from %1 limit 0").arg(tablo), {}, nullptr, &hataNo)) {
            if (hataNo != 1054) {   // anything but "unknown column"
                if (hata) *hata = q.lastError().text();
                return false;
            }
            if (!db.run(QStringLiteral("alter table %1 add column KullaniciID int(11) DEFAULT '0' after id, "
                                       "add key kullanici_rapor (KullaniciID, RaporID)")
                            .arg(tablo),
                        {}, hata))
                return false;
        }
    }
    return true;
}

bool tablolariHazirla(const Db& db, int kullaniciId, QString* hata) {
    // The column must exist before the delete by KullaniciID below can run.
    if (!sahipKolonu(db, hata)) return false;
    // Only this user's rows go: another user's run may be writing its own rows at the same time
    // (on another server of a cluster too), so no table lock and no emptying of the whole table.
    for (const char* t : RaporTablolari)
        if (!db.run(QStringLiteral("delete from %1 where KullaniciID=?").arg(QLatin1String(t)), {kullaniciId}, hata))
            return false;
    return true;
}

namespace {
// One (day, person) pair.
// The end of the day's shift (its first option's exit time) has not come yet at `simdi`.
bool vardiyaBitmedi(const VardiyaSecenegi& s, const QDate& d, bool oncekiGun, const QDateTime& simdi) {
    // Without a valid "now" no day counts as still running, so a day without passes becomes
    // DEVAMSIZ.
    if (!simdi.isValid()) return false;
    // A previous-day shift is timed from the day before: for the 10th with cikisSaati 1860, the
    // end is the 9th at 00:00 plus 31 hours, the 10th at 07:00.
    const QDateTime bas(oncekiGun ? d.addDays(-1) : d, QTime(0, 0));
    return simdi < bas.addSecs(qint64(s.cikisSaati) * 60);
}

bool gunuHesapla(HesapKaynagi& kaynak, HesapYazici& yazici, const HesapKisi& k, const QDate& d, int raporId,
                 const QDateTime& simdi, HesapSonucu* sonuc, QString* hata) {
    int vardiyaId = -1;
    if (!kaynak.vardiya(k, d, &vardiyaId, hata)) return false;
    // A day without an assigned shift writes no row at all.
    if (vardiyaId < 1) return true;
    QList<VardiyaSecenegi> secenekler;
    if (!kaynak.secenekler(vardiyaId, &secenekler, hata)) return false;
    if (secenekler.isEmpty()) return true;
    const bool oncekiGun = GunKurallari::secenekleriDuzenle(secenekler);

    QList<GunGecisi> gecisler;
    if (k.hareketGorunur) {
        // The first option's earliest entry as seconds into its day, wrapped to 0..86399;
        // enErkenGiris 1800 gives 360 minutes, or 21600 seconds.
        const int x = (secenekler.first().enErkenGiris % 1440 + 1440) % 1440 * 60;
        QList<GunGecisi> b;
        // Two reads split at x, one for the window's start day and one for the next day; their
        // pairs are joined in that order.
        if (!kaynak.gecisler(k.id, oncekiGun ? d.addDays(-1) : d, x, true, &gecisler, hata)) return false;
        if (!kaynak.gecisler(k.id, oncekiGun ? d : d.addDays(1), x, false, &b, hata)) return false;
        gecisler += b;
    }

    GunSatiri satir;
    satir.raporId = raporId;
    satir.personelId = k.id;
    satir.tarih = d;
    satir.kartNo = k.kartNo;
    satir.sicilNo = k.sicilNo;
    satir.adi = k.adi;
    satir.soyadi = k.soyadi;

    // A full-day leave comes first; the shift's holiday is looked up only when there is none, and
    // hidden leaves give an empty result.
    auto izinBul = [&](const VardiyaSecenegi& s, TamGunIzin* izin) {
        *izin = TamGunIzin();
        if (!k.izinGorunur) return true;
        if (!kaynak.tamGunIzin(k.id, d, izin, hata)) return false;
        if (izin->var() || s.tatilId < 1) return true;
        bool bulundu = false;
        QString ad;
        if (!kaynak.tatilAdi(s.tatilId, &ad, &bulundu, hata)) return false;
        if (bulundu) {
            izin->no = s.tatilId;
            izin->ad = ad;
        }
        return true;
    };

    // A day without passes writes only the shift name and a status, with no movement rows.
    if (gecisler.isEmpty()) {
        const VardiyaSecenegi& s = secenekler.first();
        TamGunIzin izin;
        if (!izinBul(s, &izin)) return false;
        satir.vardiya = s.vardiyaAdi;
        // Nobody is absent before the shift is over: such a day is still running.
        satir.durum = izin.var()                                       ? izin.durum()
                      : vardiyaBitmedi(s, d, oncekiGun, simdi) ? GunKurallari::suruyor()
                                                                     : QStringLiteral("DEVAMSIZ");
        if (!yazici.gun(satir, hata)) return false;
        ++sonuc->gunSatiri;
        return true;
    }

    // The earliest pass start picks the option whose [basla, bitis) holds it.
    int e = gecisler.first().bas();
    for (const GunGecisi& g : gecisler) e = std::min(e, g.bas());
    const VardiyaSecenegi& s = GunKurallari::secenekSec(secenekler, e);
    // x is taken again from the chosen option, because leaves and bands are split at its earliest
    // entry.
    const int x = (s.enErkenGiris % 1440 + 1440) % 1440 * 60;

    // Reads both halves of the window; rows of the second half (i 1) go through araligiDuzenle
    // with ikinci set and move a day forward.
    auto araliklar = [&](bool bant, QList<HamAralik>* liste) {
        QList<HamAralik> ham[2];
        for (int i = 0; i < 2; ++i) {
            const bool ok = bant ? kaynak.bantlar(s.id, x, i == 0, &ham[i], hata)
                                 : kaynak.gunIciIzinler(k.id, d, x, i == 0, &ham[i], hata);
            if (!ok) return false;
            for (const HamAralik& a : ham[i]) liste->append(GunKurallari::araligiDuzenle(a, i == 1, s.enErkenGiris));
        }
        return true;
    };

    QList<HamAralik> izinler, bantListesi;
    // Leaves must be read before gecErken, since they can cover lateness; a person with hidden
    // leaves gets an empty list.
    if (k.izinGorunur && !araliklar(false, &izinler)) return false;
    const GunKurallari::GecErken ge = GunKurallari::gecErken(gecisler, s, izinler);
    if (k.hareketGorunur && !araliklar(true, &bantListesi)) return false;
    const GunKurallari::BantToplami bt = GunKurallari::bantlar(gecisler, bantListesi);
    TamGunIzin izin;
    if (!izinBul(s, &izin)) return false;

    satir.vardiya = s.vardiyaAdi;
    // A day with passes never gets DEVAMSIZ: its status is the leave or holiday text, or empty.
    satir.durum = izin.durum();
    satir.gec = ge.gec;
    satir.erken = ge.erken;
    satir.fazlaMesai = bt.fazlaMesai;
    satir.normalCalisma = bt.normalCalisma;
    if (!yazici.gun(satir, hata)) return false;
    ++sonuc->gunSatiri;

    // One movement row per pair; a side of 0 or less is left out, and an intervention greater than
    // 0 shows as "*".
    for (const GunGecisi& g : gecisler) {
        HareketSatiri h;
        h.raporId = raporId;
        if (g.giris > 0) {
            h.girisVar = true;
            h.giris = g.giris;
            h.girisMudahale = g.girisMudahale > 0 ? QStringLiteral("*") : QString();
            h.girisCihazId = g.girisCihazId;
            if (g.girisCihazId > 0 && !kaynak.cihazAdi(g.girisCihazId, &h.girisCihaz, hata)) return false;
        }
        if (g.cikis > 0) {
            h.cikisVar = true;
            h.cikis = g.cikis;
            h.cikisMudahale = g.cikisMudahale > 0 ? QStringLiteral("*") : QString();
            h.cikisCihazId = g.cikisCihazId;
            if (g.cikisCihazId > 0 && !kaynak.cihazAdi(g.cikisCihazId, &h.cikisCihaz, hata)) return false;
        }
        if (!yazici.hareket(h, hata)) return false;
        ++sonuc->hareketSatiri;
    }
    return true;
}
} // namespace

bool calistir(HesapKaynagi& kaynak, HesapYazici& yazici, const QList<HesapKisi>& kisiler, const HesapAyarlari& a,
              HesapSonucu* sonuc, QString* hata) {
    // The source is prepared for the whole person list before any per-day read.
    if (!kaynak.hazirla(kisiler, a, hata)) return false;
    int raporId = 0;
    // raporId counts every (day, person) pair, skipped ones included: with 3 persons, the second
    // person on the second day gets 5.
    for (QDate d = a.baslangic; d.isValid() && d <= a.bitis; d = d.addDays(1)) {
        for (const HesapKisi& k : kisiler) {
            ++raporId;
            sonuc->raporId = raporId;
            // Days before the hire date or after the leaving date are skipped when those dates are
            // set.
            if (k.girisTarihi.isValid() && d < k.girisTarihi) continue;
            if (k.cikisTarihi.isValid() && d > k.cikisTarihi) continue;
            if (!gunuHesapla(kaynak, yazici, k, d, raporId, a.simdi, sonuc, hata)) return false;
        }
    }
    // The writer is finished only after every day has been written; its result is the run's
    // result.
    return yazici.bitir(hata);
}

} // namespace HesapDongusu
