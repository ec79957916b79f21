// The reference form of the attendance computation: each step asks the database with its own
// statement, and each row is written by its own insert.
#include "HesapKaynagi.h"
#include "RaporSaat.h"

#include "Db.h"
#include "HaftaGunleri.h"

#include <QSqlQuery>

namespace {

// Seconds are truncated to whole minutes (3659 s gives 60) and formatted by RaporSaat::metin, so
// they can be compared with the time columns in SQL.
QString xMetni(int xSaniye) { return RaporSaat::metin(xSaniye / 60); }

// Answers each question of the shared loop with its own query on the live tables, caching nothing.
// hazirla has nothing to load in advance, so it always succeeds.
class TekTekKaynak : public HesapKaynagi {
public:
    explicit TekTekKaynak(const Db& db) : m_db(db) {}

    bool hazirla(const QList<HesapKisi>&, const HesapAyarlari&, QString*) override { return true; }

    // The shift is looked up in order of precedence. First comes the person's own plan for the
    // date, then the group's special plan for the date; in both only a positive VardiyaID counts,
    // and the lowest id wins. Last comes the weekday column of the group's latest weekly plan
    // dated strictly before the day, taken as it stands. When no plan is found the result is -1.
    bool vardiya(const HesapKisi& k, const QDate& d, int* vardiyaId, QString* hata) override {
        QSqlQuery q = m_db.query();
        const QString gun = RaporSaat::tarih(d);
        if (!m_db.exec(q, QStringLiteral("Select VardiyaID from personel_ozel_planlari where (VardiyaID>0) and "
                                         "(PersonelID=?) and (Tarih=?) order by id"),
                       {k.id, gun}, hata))
            return false;
        // The comma expression stores the id and then returns true.
        if (q.next()) return *vardiyaId = q.value(0).toInt(), true;
        if (!m_db.exec(q, QStringLiteral("Select VardiyaID from grupozelplanlari where (VardiyaID>0) and "
                                         "(GrupID=?) and (Tarih=?) order by id"),
                       {k.hesapGrupKodu, gun}, hata))
            return false;
        if (q.next()) return *vardiyaId = q.value(0).toInt(), true;
        // HaftaGunleri::kolon picks the weekday column from QDate::dayOfWeek (1 is Monday, 7 is
        // Sunday), and the column name is written into the SQL text.
        if (!m_db.exec(q, QStringLiteral("Select %1 from planlar where (GrupID=?) and (Tarih<?) "
                                         "order by Tarih desc, id desc limit 1")
                              .arg(HaftaGunleri::kolon(d.dayOfWeek())),
                       {k.hesapGrupKodu, gun}, hata))
            return false;
        *vardiyaId = q.next() ? q.value(0).toInt() : -1;
        return true;
    }

    // The left join keeps a shift row that has no daily-computation row; its columns read as null.
    // Rows are appended, and the list is not cleared first.
    bool secenekler(int vardiyaId, QList<VardiyaSecenegi>* liste, QString* hata) override {
        QSqlQuery q = m_db.query();
        if (!m_db.exec(q,
                       QStringLiteral("select %1 from vardiyalar left join gunluk_hesap on "
                                      "gunluk_hesap.id=vardiyalar.GunlukHesapID where vardiyalar.VardiyaID=? order by "
                                      "gunluk_hesap.VardiyaGun desc, vardiyalar.Basla, vardiyalar.id")
                           .arg(QLatin1String(HesapDongusu::SecenekKolonlari)),
                       {vardiyaId}, hata))
            return false;
        while (q.next()) liste->append(HesapDongusu::secenekOku(q));
        return true;
    }

    // The day's passes are split at x. With sonra set, a pass counts when its entry is at or after
    // x, or when it has no entry and its exit is after x; otherwise entry or exit must be before
    // x. A pass without an entry whose exit equals x, or a pass with neither time, lands in
    // neither list.
    bool gecisler(int kisiId, const QDate& d, int xSaniye, bool sonra, QList<GunGecisi>* liste,
                  QString* hata) override {
        const QString kosul = sonra ? QStringLiteral("((GirisSaat>=?) or (isnull(GirisSaat) and (CikisSaat>?)))")
                                    : QStringLiteral("((GirisSaat<?) or (isnull(GirisSaat) and (CikisSaat<?)))");
        QSqlQuery q = m_db.query();
        const QString x = xMetni(xSaniye);
        if (!m_db.exec(q,
                       QStringLiteral("Select GirisSaat, CikisSaat, GirisCihazID, CikisCihazID, GirisMudahale, "
                                      "CikisMudahale from hareketler where (PersonelId=?) and (Tarih=?) and %1 "
                                      "order by GirisSaat, CikisSaat, id")
                           .arg(kosul),
                       {kisiId, RaporSaat::tarih(d), x, x}, hata))
            return false;
        // Each row becomes a GunGecisi through GunKurallari::gecis, from the entry and exit
        // minutes, the two device ids and the two manual-entry flags. !sonra is passed along with
        // them.
        while (q.next())
            liste->append(GunKurallari::gecis(RaporSaat::gecisDakikasi(q.value(0)), RaporSaat::gecisDakikasi(q.value(1)),
                                              !sonra, q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(),
                                              q.value(5).toInt()));
        return true;
    }

    // The comparison on Basla is strict in both directions, so an in-day leave that starts exactly
    // at x is in neither list. Descriptions are cut to 100 characters and holiday names to 30.
    bool gunIciIzinler(int kisiId, const QDate& d, int xSaniye, bool sonra, QList<HamAralik>* liste,
                       QString* hata) override {
        QSqlQuery q = m_db.query();
        if (!m_db.exec(q,
                       QStringLiteral("Select personelizin.Basla, personelizin.Bitis, personelizin.Aciklama, "
                                      "tatiller.TatilAdi from personelizin left Join tatiller on "
                                      "tatiller.Id=personelizin.TatilId where (personelizin.PersonelID=?) and "
                                      "(personelizin.Tarih=?) and (personelizin.GunIciIzin=1) and "
                                      "(personelizin.Basla%1?) Order By Basla, personelizin.Id")
                           .arg(sonra ? QLatin1Char('>') : QLatin1Char('<')),
                       {kisiId, RaporSaat::tarih(d), xMetni(xSaniye)}, hata))
            return false;
        while (q.next()) {
            HamAralik a;
            a.basla = RaporSaat::dakika(q.value(0));
            a.bitis = RaporSaat::dakika(q.value(1));
            a.aciklama = GunKurallari::kes(q.value(2).toString(), 100);
            a.tatilAdi = GunKurallari::kes(q.value(3).toString(), 30);
            liste->append(a);
        }
        return true;
    }

    // Only payroll types '1' and '5' are taken, and because the WHERE tests bordroalanlari, the
    // left join keeps no band without a payroll field. As with in-day leaves, a band starting
    // exactly at x is in neither list.
    bool bantlar(int gunlukHesapId, int xSaniye, bool sonra, QList<HamAralik>* liste, QString* hata) override {
        QSqlQuery q = m_db.query();
        if (!m_db.exec(q,
                       QStringLiteral("Select gunluk_hesap_bordrolar.Basla, gunluk_hesap_bordrolar.Bitis, "
                                      "gunluk_hesap_bordrolar.Min, gunluk_hesap_bordrolar.Max, "
                                      "gunluk_hesap_bordrolar.Ekle, bordroalanlari.BordroTipi from "
                                      "gunluk_hesap_bordrolar left Join bordroalanlari on "
                                      "bordroalanlari.Id=gunluk_hesap_bordrolar.BordroID where "
                                      "(gunluk_hesap_bordrolar.GunlukHesapID=?) and (bordroalanlari.BordroTipi in "
                                      "('1', '5')) and (gunluk_hesap_bordrolar.Basla%1?) Order By Basla, "
                                      "gunluk_hesap_bordrolar.id")
                           .arg(sonra ? QLatin1Char('>') : QLatin1Char('<')),
                       {gunlukHesapId, xMetni(xSaniye)}, hata))
            return false;
        while (q.next()) liste->append(HesapDongusu::bantOku(q, 0));
        return true;
    }

    // The full-day leave with the highest id wins. When there is none, *izin is left untouched and
    // keeps the caller's values.
    bool tamGunIzin(int kisiId, const QDate& d, TamGunIzin* izin, QString* hata) override {
        QSqlQuery q = m_db.query();
        if (!m_db.exec(q,
                       QStringLiteral("Select personelizin.Aciklama, tatiller.ID, tatiller.TatilAdi from personelizin "
                                      "left join tatiller on tatiller.Id=personelizin.TatilId where (PersonelId=?) "
                                      "and (Tarih=?) and (GunIciIzin=0) Order By personelizin.Id desc"),
                       {kisiId, RaporSaat::tarih(d)}, hata))
            return false;
        if (q.next()) {
            izin->no = q.value(1).toInt();
            izin->ad = GunKurallari::kes(q.value(2).toString(), 30);
            izin->aciklama = GunKurallari::kes(q.value(0).toString(), 100);
        }
        return true;
    }

    bool tatilAdi(int tatilId, QString* ad, bool* bulundu, QString* hata) override {
        QSqlQuery q = m_db.query();
        if (!m_db.exec(q, QStringLiteral("Select TatilAdi from tatiller where ID=?"), {tatilId}, hata)) return false;
        *bulundu = q.next();
        if (*bulundu) *ad = GunKurallari::kes(q.value(0).toString(), 30);
        return true;
    }

    bool cihazAdi(int cihazNo, QString* ad, QString* hata) override {
        QSqlQuery q = m_db.query();
        if (!m_db.exec(q, QStringLiteral("Select Adi from cihazlar Where CihazNo=? order by id"), {cihazNo}, hata)) return false;
        *ad = q.next() ? q.value(0).toString() : QString();
        return true;
    }

private:
    const Db& m_db;
};

// Writes each day and pass row with its own insert, tagged with the run's user id. bitir has
// nothing buffered to flush, so it always succeeds.
class TekTekYazici : public HesapYazici {
public:
    TekTekYazici(const Db& db, int kullaniciId) : m_db(db), m_kullanici(kullaniciId) {}

    bool gun(const GunSatiri& s, QString* hata) override {
        QString kolonlar, degerler;
        // The bound values must follow the column order: the ten fixed columns first, then the
        // extras in the order of ekler.
        QVariantList baglar{m_kullanici, s.raporId, s.personelId, RaporSaat::tarih(s.tarih), s.kartNo, s.sicilNo,
                            s.adi,        s.soyadi,  s.durum,      s.vardiya};
        const std::pair<const char*, int> ekler[] = {
            {"GecGelme", s.gec}, {"ErkenCikma", s.erken}, {"FazlaMesai", s.fazlaMesai}, {"NormalCalisma", s.normalCalisma}};
        for (const auto& [kolon, deger] : ekler) {
            // Only durations above zero get a column; any other value leaves the column to the
            // table default. For example, gec 15 with the rest 0 adds only ", GecGelme" and one
            // "?".
            if (deger <= 0) continue;
            kolonlar += QStringLiteral(", ") + QLatin1String(kolon);
            degerler += QStringLiteral(", ?");
            baglar << RaporSaat::metin(deger);
        }
        return m_db.run(QStringLiteral("insert into raporpersonelgun (KullaniciID, RaporID, PersonelID, Tarih, KartNo, "
                                       "SicilNo, Adi, Soyadi, Durum, Vardiya%1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?%2)")
                            .arg(kolonlar, degerler),
                        baglar, hata);
    }

    bool hareket(const HareketSatiri& s, QString* hata) override {
        QString kolonlar, degerler;
        QVariantList baglar{m_kullanici, s.raporId};
        // The entry and exit column groups are each added only when present. A pass with only an
        // exit writes KullaniciID, RaporID and the four Cikis columns.
        if (s.girisVar) {
            kolonlar += QStringLiteral(", GirisSaat, GirisMudahale, GirisCihaz, GirisCihazID");
            degerler += QStringLiteral(", ?, ?, ?, ?");
            baglar << RaporSaat::metin(s.giris) << s.girisMudahale << s.girisCihaz << s.girisCihazId;
        }
        if (s.cikisVar) {
            kolonlar += QStringLiteral(", CikisSaat, CikisMudahale, CikisCihaz, CikisCihazID");
            degerler += QStringLiteral(", ?, ?, ?, ?");
            baglar << RaporSaat::metin(s.cikis) << s.cikisMudahale << s.cikisCihaz << s.cikisCihazId;
        }
        return m_db.run(QStringLiteral("insert into raporpersonelhareket (KullaniciID, RaporID%1) values (?, ?%2)")
                            .arg(kolonlar, degerler),
                        baglar, hata);
    }

    bool bitir(QString*) override { return true; }

private:
    const Db& m_db;
    int m_kullanici;
};

} // namespace

bool RaporHesaplaAdimAdim(const Db& db, const HesapAyarlari& a, HesapSonucu* sonuc, QString* hata) {
    HesapSonucu yerel;
    // When the caller passes no result, a local one collects the counts. The result is reset
    // either way, so the counts start at zero.
    HesapSonucu* s = sonuc ? sonuc : &yerel;
    *s = HesapSonucu();
    QList<HesapKisi> kisiler;
    // The tables and the person list are prepared before the loop. A failure at any step returns
    // false, with hata filled by the step that failed.
    if (!HesapDongusu::tablolariHazirla(db, a.kullaniciId, hata) || !HesapDongusu::kisiler(db, a, &kisiler, hata))
        return false;
    TekTekKaynak kaynak(db);
    TekTekYazici yazici(db, a.kullaniciId);
    return HesapDongusu::calistir(kaynak, yazici, kisiler, a, s, hata);
}
