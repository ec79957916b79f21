/*
 * Fills a database with deterministic attendance test data. Fixed definition rows for leave kinds,
 * day rules, shifts, payroll fields and devices come first. Then come weekly group plans and group
 * special plans. Then, for each person, a personnel row and, for every day from the day before the
 * period to the day after, optional personal plans, leaves and passes. Toplu gathers rows into
 * multi-row INSERTs of up to 400 rows, so each batch must be flushed with yaz at the end. All
 * randomness comes from one mt19937 seeded from the settings, so the rows depend on the seed and
 * on the exact order of the draws.
 */
#include "PuantajVerisi.h"

#include "Db.h"

#include <QStringList>
#include <QVariantList>

#include <random>

namespace {

// Rows gathered for one multi-row insert.
class Toplu {
public:
    // bas is the statement head ending in VALUES, and kolon the placeholders per row. The Db is
    // held by reference and must outlive the batch.
    Toplu(const Db& db, QString bas, int kolon) : m_db(db), m_bas(std::move(bas)), m_kolon(kolon) {}
    bool ekle(const QVariantList& satir, QString* hata) {
        m_degerler += satir;
        // The 400th row raises the count to 400, the comparison fails and yaz runs. With 14
        // columns that binds 5600 values in one statement.
        return ++m_satir < 400 || yaz(hata);
    }
    bool yaz(QString* hata) {
        // An empty batch issues no statement, so the final flushes are harmless when nothing is
        // pending.
        if (m_satir == 0) return true;
        // kolon 3 gives "(?,?,?)", repeated once per pending row and joined by commas.
        const QString tek = QLatin1Char('(') + QStringList(m_kolon, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        const bool ok = m_db.run(m_bas + QStringList(m_satir, tek).join(QLatin1Char(',')), m_degerler, hata);
        // Cleared even when the statement failed; callers stop at the first false.
        m_degerler.clear();
        m_satir = 0;
        return ok;
    }

private:
    const Db& m_db;
    QString m_bas;
    int m_kolon;
    QVariantList m_degerler;
    int m_satir = 0;
};

QString saat(int dk) {
    // Wraps any minute count into one day. For example, 1800 gives 360, which is "06:00:00", and
    // -60 gives 1380, which is "23:00:00".
    dk = ((dk % 1440) + 1440) % 1440;
    return QStringLiteral("%1:%2:00").arg(dk / 60, 2, 10, QLatin1Char('0')).arg(dk % 60, 2, 10, QLatin1Char('0'));
}
QString saatSn(int sn) {
    // Same wrap for seconds: 108000 becomes 21600, which is "06:00:00".
    sn = ((sn % 86400) + 86400) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(sn / 3600, 2, 10, QLatin1Char('0'))
        .arg(sn / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(sn % 60, 2, 10, QLatin1Char('0'));
}
QString tarih(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Run verbatim and in order. The ids they create are the ones the plans, leaves and passes below
// refer to: shift ids 1 to 7 and devices 1 to 3.
const char* const Tanimlar[] = {
    "INSERT INTO tatiller (Id, TatilAdi) VALUES (1,'Hafta Tatili'),(2,'Resmi Tatil'),(3,'Yıllık İzin'),(4,'Raporlu'),"
    "(5,'Mazeret İzni')",
    "INSERT INTO gunluk_hesap (ID, VardiyaAdi, TatilID, GirisSaati, CikisSaati, EnErkenGiris, VardiyaGun, GecGelme, "
    "ErkenCikma, GecErkenHesaplama) VALUES "
    "(1,'Normal Mesai',0,'08:00','17:00','05:00',0,'08:10','16:50',0),"
    "(2,'Sabah Vardiyası',0,'07:00','15:00','05:00',0,'07:10','14:50',0),"
    "(3,'Akşam Vardiyası',0,'15:00','23:00','13:00',0,'15:10','22:50',0),"
    "(4,'Gece Vardiyası',0,'22:00','06:00','20:00',0,'22:10','05:50',0),"
    "(5,'Hafta Tatili',1,'00:00','00:00','05:00',0,'00:00','00:00',1),"
    "(6,'Resmi Tatil',2,'00:00','00:00','05:00',0,'00:00','00:00',1),"
    "(7,'Cumartesi',0,'08:00','13:00','05:00',0,'08:10','12:50',1),"
    "(8,'Önceki Gün Gecesi',0,'22:00','06:00','20:00',1,'22:15','05:45',0),"
    "(9,'Sabah Devamı',0,'06:00','10:00','04:00',0,'06:10','09:50',0)",
    "INSERT INTO vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) VALUES "
    "(1,1,'05:00','05:00'),(2,2,'05:00','12:00'),(2,3,'12:00','05:00'),(3,4,'20:00','20:00'),(4,5,'05:00','05:00'),"
    "(5,6,'05:00','05:00'),(6,8,'20:00','20:00'),(6,9,'04:00','12:00'),(7,7,'05:00','05:00')",
    "INSERT INTO bordroalanlari (Id, BordroAdi, BordroTipi) VALUES (1,'Normal Çalışma',1),(2,'Fazla Mesai',5),"
    "(3,'Hafta Tatili Çalışması',5),(4,'Yol Parası',2)",
    "INSERT INTO gunluk_hesap_bordrolar (GunlukHesapID, BordroID, Basla, Bitis, Min, Max, Ekle) VALUES "
    "(1,1,'08:00','17:00','00:00','09:00','00:00'),(1,2,'17:00','23:59','00:30','06:00','00:15'),"
    "(1,4,'08:00','17:00','00:00','09:00','00:00'),"
    "(2,1,'07:00','15:00','00:00','08:00','00:00'),(2,2,'15:00','20:00','00:30','05:00','00:00'),"
    "(3,1,'15:00','23:00','00:00','08:00','00:00'),(3,2,'23:00','03:00','00:20','04:00','00:10'),"
    "(4,1,'22:00','06:00','00:00','08:00','00:00'),(4,2,'06:00','09:00','00:30','03:00','00:00'),"
    "(5,3,'05:00','23:59','00:30','12:00','00:00'),(7,1,'08:00','13:00','00:00','05:00','00:00'),"
    "(8,1,'22:00','06:00','00:00','08:00','00:00'),(9,1,'06:00','10:00','00:00','04:00','00:00')",
    "INSERT INTO cihazlar (CihazNo, Adi) VALUES (1,'Ana Giriş'),(2,'Fabrika Kapısı'),(3,'Arka Kapı')",
};

struct Vardiya {
    int giris, cikis;   // planned minutes (cikis may be above 1440)
    // When set, the entry is dated on the day before the planned day.
    bool oncekiGun;
};

} // namespace

bool PuantajVerisiUret(const Db& db, const PuantajVerisiAyarlari& a, QString* hata) {
    // A failing definition stops the whole fill with its error.
    for (const char* s : Tanimlar)
        if (!db.run(QString::fromUtf8(s), {}, hata)) return false;
    std::mt19937 r(a.tohum);
    // Returns 0 to n-1. Every call consumes one draw, and short-circuited calls consume none, so
    // the draw order fixes the data for a seed.
    auto zar = [&r](int n) { return int(r() % unsigned(n)); };
    // One day beyond each end, so passes and night shifts cross both period boundaries.
    const QDate ilk = a.baslangic.addDays(-1), son = a.bitis.addDays(1);
    // The middle day. For March 1 to 31, daysTo is 30, half is 15, and the result is March 16.
    const QDate orta = a.baslangic.addDays(a.baslangic.daysTo(a.bitis) / 2);

    // Weekly plans per accounting group (Mon..Sun), one changing inside the period.
    Toplu planlar(db, QStringLiteral("INSERT INTO planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, "
                                     "Cumartesi, Pazar) VALUES "), 9);
    // Columns: group, day offset from the start (0 stands for the middle day), then shift ids for
    // Monday to Sunday. Group 1 has two rows: from 40 days before the start its Saturday uses
    // shift 7, and from the middle day it uses shift 4, a change inside the period.
    const int planTablosu[][9] = {{1, -40, 1, 1, 1, 1, 1, 7, 4}, {1, 0, 1, 1, 1, 1, 1, 4, 4}, {2, -60, 2, 2, 2, 2, 2, 2, 4},
                                  {3, -60, 3, 3, 3, 3, 3, 4, 4}, {4, -60, 6, 6, 6, 6, 6, 4, 4}};
    for (const auto& p : planTablosu) {
        const QDate t = p[1] == 0 ? orta : a.baslangic.addDays(p[1]);
        if (!planlar.ekle({p[0], tarih(t), p[2], p[3], p[4], p[5], p[6], p[7], p[8]}, hata)) return false;
    }
    // The plans are complete, so they are flushed here instead of at the end.
    if (!planlar.yaz(hata)) return false;
    // A public holiday for every group, a group special plan that names the night shift.
    const QDate bayram = a.baslangic.addDays(9);
    if (!db.run(QStringLiteral("INSERT INTO grupozelplanlari (VardiyaID, GrupID, Tarih) VALUES (5,1,?),(5,2,?),(5,3,?),"
                               "(5,4,?),(3,2,?),(0,1,?)"),
                {tarih(bayram), tarih(bayram), tarih(bayram), tarih(bayram), tarih(a.baslangic.addDays(3)),
                 tarih(a.baslangic.addDays(4))},
                hata))
        return false;

    Toplu kisiler(db, QStringLiteral("INSERT INTO personel (id, KartNo, SicilNo, Adi, Soyadi, GirisTarihi, CikisTarihi, "
                                     "HesapGrupKodu, Kurum, Departman, Bolum, AltBolum1, AltBolum2, AltBolum3) VALUES "), 14);
    Toplu gecisler(db, QStringLiteral("INSERT INTO hareketler (PersonelId, Tarih, GirisSaat, CikisSaat, GirisCihazID, "
                                      "CikisCihazID, GirisMudahale, CikisMudahale) VALUES "), 8);
    Toplu izinler(db, QStringLiteral("INSERT INTO personelizin (PersonelID, Tarih, GunIciIzin, Basla, Bitis, Aciklama, "
                                     "TatilId) VALUES "), 7);
    Toplu ozel(db, QStringLiteral("INSERT INTO personel_ozel_planlari (VardiyaID, PersonelID, Tarih) VALUES "), 3);
    static const char* const adlar[] = {"Ahmet", "Ayşe", "Mehmet", "Fatma", "Ali", "Zeynep", "Hüseyin", "Elif", "İbrahim", "Şule"};
    static const char* const soyadlar[] = {"Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Öztürk", "Aydın", "O'Neil"};
    // Null variants typed as a date and as a string, used for the empty columns.
    const QVariant bosTarih(QMetaType(QMetaType::QDate)), bosSaat(QMetaType(QMetaType::QString));

    for (int id = 1; id <= a.kisiSayisi; ++id) {
        // Groups cycle 2, 3, 4, 1 for ids 1 to 4.
        const int grup = id % 4 + 1;
        QDate giris = a.baslangic.addDays(-400);
        QVariant cikis = bosTarih;
        // Every 17th person is hired inside the period. Id 17 is hired on start+8 (17 mod 7 is 3).
        // Every 19th person leaves before the end: id 19 leaves on end-4.
        if (id % 17 == 0) giris = a.baslangic.addDays(5 + id % 7);
        if (id % 19 == 0) cikis = tarih(a.bitis.addDays(-(3 + id % 9)));
        // Card numbers are the id padded to six digits, except every 37th person, who takes the
        // previous id's number. Id 37 gets "000036", a duplicate of id 36.
        if (!kisiler.ekle({id, QStringLiteral("%1").arg(id % 37 == 0 ? id - 1 : id, 6, 10, QLatin1Char('0')),
                           QStringLiteral("S%1").arg(id), QString::fromUtf8(adlar[id % 10]),
                           QString::fromUtf8(soyadlar[id % 8]), tarih(giris), cikis, grup, id % 3 + 1, id % 5 + 1,
                           id % 6 + 1, id % 2 + 1, id % 2 + 1, id % 2 + 1},
                          hata))
            return false;

        for (QDate d = ilk; d <= son; d = d.addDays(1)) {
            const int gun = d.dayOfWeek();
            // Group 1 works 08:00–17:00. Group 2 works 07:00–15:00 for odd ids and 15:00–23:00 for
            // even ids. Group 3 works 22:00 to 06:00 the next day, and group 4 works the same
            // hours with the entry dated the previous day.
            Vardiya v{480, 1020, false};
            if (grup == 2) v = (id % 2) ? Vardiya{420, 900, false} : Vardiya{900, 1380, false};
            if (grup == 3) v = Vardiya{1320, 1800, false};
            if (grup == 4) v = Vardiya{1320, 1800, true};
            // About one day in 40 gets a personal plan with shift 1 or 3. zar(2) is drawn only on
            // those days.
            if (zar(40) == 0 && !ozel.ekle({zar(2) ? 1 : 3, id, tarih(d)}, hata)) return false;
            // Sunday is always a rest day, and so is the holiday. Saturday is a rest day two times
            // in three for groups other than 2; the zar(3) draw happens only in that case.
            const bool tatil = gun == 7 || (gun == 6 && grup != 2 && zar(3) != 0) || d == bayram;
            // Leaves.
            const int izin = zar(100);
            if (izin < 3) {
                const QVariant not_ = izin == 0 ? QVariant(QStringLiteral("Yaz tatili")) : QVariant(bosSaat);
                // Full-day leave kinds: izin 0 carries a note and kind 3, izin 1 kind 4, izin 2
                // kind 9. izin 1 adds a second row of kind 4 for the same day. The person has no
                // passes that day.
                if (!izinler.ekle({id, tarih(d), 0, bosSaat, bosSaat, not_, izin == 2 ? 9 : 3 + izin}, hata)) return false;
                if (izin == 1 && !izinler.ekle({id, tarih(d), 0, bosSaat, bosSaat, QStringLiteral("Düzeltme"), 4}, hata))
                    return false;
                continue;
            } else if (izin < 8) {
                // Odd izin starts an hour before the planned entry and even izin starts two hours
                // after, plus 0 to 45 minutes. Group 1, izin 4, with a draw of 2: 480+120+30 =
                // 630, which is 10:30. The person still works that day.
                const int bas = v.giris + (izin % 2 ? -60 : 120) + zar(4) * 15;
                // izin 7 ends 30 minutes after the planned exit; group 1 gives 1050, which is
                // 17:30. Others last 60, 90 or 120 minutes.
                const int bit = izin == 7 ? v.cikis + 30 : bas + 60 + zar(3) * 30;
                if (!izinler.ekle({id, tarih(d), 1, saat(bas), saat(bit), QStringLiteral("Saatlik izin"), 5}, hata))
                    return false;
            }
            // On a rest day only one draw in six goes on to produce passes.
            if (tatil && zar(6) != 0) continue;
            if (zar(20) == 0) continue;   // absent
            // The entry lands within ±30 minutes of the plan, and the exit from 45 minutes early
            // to 75 minutes late. Each then gets 0 to 59 extra seconds.
            const int girisDk = v.giris + zar(61) - 30, cikisDk = v.cikis + zar(121) - 45;
            const int girisSn = girisDk * 60 + zar(60), cikisSn = cikisDk * 60 + zar(60);
            const int cihaz = 1 + zar(3), mud = zar(25) == 0 ? 1 : 0;
            // Picks a special case: 0 to 9 split night passes for group 3, 1 drops the night exit,
            // 2 and 3 leave out a side, and 4 to 7 add an extra row. 8 to 39 give a plain pair.
            const int tur = zar(40);
            const QDate girisGunu = v.oncekiGun ? d.addDays(-1) : d;
            // Night shifts only. Group 4 is always split; group 3 only when tur is below 10.
            // Example: group 3 on March 5 with girisDk 1330 gives an entry row for March 5 at
            // 22:10:xx. With cikisDk 1800, the exit row goes on March 6 at 06:00:xx, wrapped by
            // saatSn.
            if (v.giris + 0 >= 1320 && (v.oncekiGun || tur < 10)) {
                // A night pass split in two rows: the entry on its day, the exit on the next.
                if (!gecisler.ekle({id, tarih(girisGunu), saatSn(girisSn), bosSaat, cihaz, 0, mud, 0}, hata)) return false;
                if (tur != 1 && !gecisler.ekle({id, tarih(girisGunu.addDays(1)), bosSaat, saatSn(cikisSn), 0, cihaz, 0, 0}, hata))
                    return false;
                continue;
            }
            // tur 2 leaves out the entry and tur 3 the exit. The braced list is evaluated left to
            // right, so the zar draws in the next line keep a fixed order.
            const QVariant g = tur == 2 ? QVariant(bosSaat) : QVariant(saatSn(girisSn));
            const QVariant c = tur == 3 ? QVariant(bosSaat) : QVariant(saatSn(cikisSn));
            if (!gecisler.ekle({id, tarih(d), g, c, cihaz, 1 + zar(3), mud, zar(30) == 0 ? 1 : 0}, hata)) return false;
            // Same entry second, with the exit 1800 seconds later.
            if (tur == 4 && !gecisler.ekle({id, tarih(d), saatSn(girisSn), saatSn(girisSn + 1800), 1, 2, 0, 0}, hata))
                return false;   // a second pair with the same entry time
            // The pair ends exactly at 05:00, the boundary most shift windows in the definitions
            // use.
            if (tur == 5 && !gecisler.ekle({id, tarih(d.addDays(1)), QStringLiteral("04:59:30"), QStringLiteral("05:00:00"),
                                            1, 1, 0, 0},
                                           hata))
                return false;   // at the window edge
            // An open entry at exactly 05:00 on the next day.
            if (tur == 6 && !gecisler.ekle({id, tarih(d.addDays(1)), QStringLiteral("05:00:00"), bosSaat, 2, 0, 0, 0}, hata))
                return false;
            if (tur == 7 && !gecisler.ekle({id, tarih(d), QStringLiteral("00:00:00"), QStringLiteral("00:40:00"), 1, 1, 0, 0},
                                           hata))
                return false;   // an entry at midnight
        }
    }
    // Flushes the remaining batches, personnel first; && stops at the first failure.
    return kisiler.yaz(hata) && gecisler.yaz(hata) && izinler.yaz(hata) && ozel.yaz(hata);
}
