// The fast form of the attendance computation: the period's rows are read in a few statements,
// every day is decided in memory, and only the rows that differ from the user's rows of the run
// before are written, in multi-row statements.
#include "HesapKaynagi.h"
#include "RaporSaat.h"
#include "SahipSatirlari.h"

#include "Db.h"
#include "HaftaGunleri.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Packs the id into the high 32 bits and the Julian day into the low 32, so one qint64 names a
// (person or group, day) pair; id 5 on Julian day 2460000 gives (5 << 32) | 2460000. Person keys
// and group keys are kept in separate hashes, so equal ids of the two kinds never meet.
qint64 anahtar(int id, const QDate& d) { return (qint64(id) << 32) | quint32(d.toJulianDay()); }

// The first row of a key wins, as the statement's "first row" does.
void ilkiniKoy(QHash<qint64, int>& h, qint64 k, int v) {
    // Only the first insert for a key is kept, and the plan queries sort by id, so the row with
    // the lowest id for a person or group and day is the one used.
    if (!h.contains(k)) h.insert(k, v);
}

// A raw movement kept in two forms: seconds, used to split movements around a cut point, and
// minutes, used to build the GunGecisi handed out.
struct HamGecis {
    int girisSn, cikisSn;   // -1: NULL
    int girisDk, cikisDk;   // RaporSaat::Eksik: NULL or not a time
    int girisCihaz, cikisCihaz, girisMud, cikisMud;
};
// In-day leaves and payroll bands share this form: the start in seconds picks the side of the cut
// point, and aralik is what callers receive.
struct HamIzin {
    int baslaSn;   // -1: NULL
    HamAralik aralik;
};
// A weekly plan that applies from tarih on; gun is indexed by QDate::dayOfWeek() - 1.
struct Plan {
    QDate tarih;
    int gun[7];   // Monday..Sunday
};

// A HesapKaynagi that does all its database reading in hazirla and then answers every question
// from in-memory hashes. Its answering methods touch no database and return true; an unknown key
// gives an empty or unchanged result.
class TopluKaynak : public HesapKaynagi {
public:
    explicit TopluKaynak(const Db& db) : m_db(db) {}

    bool hazirla(const QList<HesapKisi>& kisiler, const HesapAyarlari& a, QString* hata) override {
        QElapsedTimer t;
        t.start();
        const bool ok = oku(kisiler, a, hata);
        // Only the reading time is stored here; RaporHesapla subtracts it from the total to get
        // the computation time.
        gecenMs = double(t.nsecsElapsed()) / 1e6;
        return ok;
    }
    double gecenMs = 0;   // spent reading

    // Runs eight statements in sequence on one forward-only query: person plans, group plans,
    // weekly plans, shift options, movements and leaves here, then bands, holiday names and device
    // names. The first failing statement stops the read and returns false, with its message in
    // hata.
    bool oku(const QList<HesapKisi>& kisiler, const HesapAyarlari& a, QString* hata) {
        QSet<int> kisiIdleri, gruplar;
        for (const HesapKisi& k : kisiler) {
            kisiIdleri.insert(k.id);
            gruplar.insert(k.hesapGrupKodu);
        }
        // The dated reads reach one day past each end of the period; for a period from the 10th to
        // the 20th they cover the 9th to the 21st.
        const QString bas = RaporSaat::tarih(a.baslangic.addDays(-1)), son = RaporSaat::tarih(a.bitis.addDays(1));
        QSqlQuery q = m_db.query();
        q.setForwardOnly(true);

        // Rows with no shift (VardiyaID 0 or lower) are left out. Rows for people outside the run
        // are dropped in memory rather than in the statement.
        if (!m_db.exec(q, QStringLiteral("select PersonelID, Tarih, VardiyaID from personel_ozel_planlari where "
                                         "VardiyaID>0 and Tarih between ? and ? order by id"),
                       {bas, son}, hata))
            return false;
        while (q.next())
            if (kisiIdleri.contains(q.value(0).toInt()))
                ilkiniKoy(m_kisiPlani, anahtar(q.value(0).toInt(), q.value(1).toDate()), q.value(2).toInt());
        if (!m_db.exec(q, QStringLiteral("select GrupID, Tarih, VardiyaID from grupozelplanlari where VardiyaID>0 and "
                                         "Tarih between ? and ? order by id"),
                       {bas, son}, hata))
            return false;
        while (q.next())
            if (gruplar.contains(q.value(0).toInt()))
                ilkiniKoy(m_grupPlani, anahtar(q.value(0).toInt(), q.value(1).toDate()), q.value(2).toInt());
        // Weekly plans are not filtered by group or by start date, only by being dated before the
        // day after the period. The sort by group, date and id leaves each group's vector in date
        // order, which the binary search in vardiya needs.
        if (!m_db.exec(q,
                       QStringLiteral("select GrupID, Tarih, %1 from planlar where Tarih is not null and Tarih<? "
                                      "order by GrupID, Tarih, id")
                           .arg(HaftaGunleri::kolonlar().join(QStringLiteral(", "))),
                       {son}, hata))
            return false;
        while (q.next()) {
            Plan p;
            p.tarih = q.value(1).toDate();
            // Reads the seven weekday columns that follow the date, Monday first.
            for (int i = 0; i < 7; ++i) p.gun[i] = q.value(2 + i).toInt();
            m_planlar[q.value(0).toInt()].push_back(p);
        }

        // The option columns come first and the shift id last, so secenekOku reads the row and
        // column 12 holds the id. Each shift's options keep the statement's order.
        if (!m_db.exec(q,
                       QStringLiteral("select %1, vardiyalar.VardiyaID from vardiyalar left join gunluk_hesap on "
                                      "gunluk_hesap.id=vardiyalar.GunlukHesapID order by vardiyalar.VardiyaID, "
                                      "gunluk_hesap.VardiyaGun desc, vardiyalar.Basla, vardiyalar.id")
                           .arg(QLatin1String(HesapDongusu::SecenekKolonlari)),
                       {}, hata))
            return false;
        while (q.next()) {
            const VardiyaSecenegi s = HesapDongusu::secenekOku(q);
            m_secenekler[q.value(12).toInt()].append(s);
        }

        if (!m_db.exec(q,
                       QStringLiteral("select PersonelId, Tarih, GirisSaat, CikisSaat, GirisCihazID, CikisCihazID, "
                                      "GirisMudahale, CikisMudahale from hareketler where Tarih between ? and ? "
                                      "order by PersonelId, Tarih, GirisSaat, CikisSaat, id"),
                       {bas, son}, hata))
            return false;
        while (q.next()) {
            const int kisi = q.value(0).toInt();
            if (!kisiIdleri.contains(kisi)) continue;
            const QVariant giris = q.value(2), cikis = q.value(3);
            // NULL entry or exit times become -1 seconds and RaporSaat::Eksik minutes; the device
            // and intervention columns are read as integers.
            HamGecis g{RaporSaat::saniye(giris), RaporSaat::saniye(cikis), RaporSaat::gecisDakikasi(giris),
                       RaporSaat::gecisDakikasi(cikis), q.value(4).toInt(), q.value(5).toInt(), q.value(6).toInt(),
                       q.value(7).toInt()};
            m_gecisler[anahtar(kisi, q.value(1).toDate())].push_back(g);
        }

        if (!m_db.exec(q,
                       QStringLiteral("select personelizin.PersonelID, personelizin.Tarih, personelizin.GunIciIzin, "
                                      "personelizin.Basla, personelizin.Bitis, personelizin.Aciklama, tatiller.ID, "
                                      "tatiller.TatilAdi, personelizin.Id from personelizin left join tatiller on "
                                      "tatiller.Id=personelizin.TatilId where personelizin.Tarih between ? and ? "
                                      "order by personelizin.PersonelID, personelizin.Tarih, personelizin.Basla, "
                                      "personelizin.Id"),
                       {bas, son}, hata))
            return false;
        while (q.next()) {
            const int kisi = q.value(0).toInt();
            // Rows whose GunIciIzin is NULL are skipped. Value 1 marks an in-day leave and 0 a
            // full-day leave; any other value is ignored.
            if (!kisiIdleri.contains(kisi) || q.value(2).isNull()) continue;
            const qint64 k = anahtar(kisi, q.value(1).toDate());
            const int tur = q.value(2).toInt();
            if (tur == 1) {
                HamIzin i;
                i.baslaSn = RaporSaat::saniye(q.value(3));
                i.aralik.basla = RaporSaat::dakika(q.value(3));
                i.aralik.bitis = RaporSaat::dakika(q.value(4));
                // Texts are cut with GunKurallari::kes to 100 characters for the description and
                // 30 for the holiday name.
                i.aralik.aciklama = GunKurallari::kes(q.value(5).toString(), 100);
                i.aralik.tatilAdi = GunKurallari::kes(q.value(7).toString(), 30);
                m_gunIci[k].push_back(i);
            } else if (tur == 0) {
                // The leave entered last (highest Id) is the day's.
                const int id = q.value(8).toInt();
                // A first pair has Id 0, which marks the day as empty. With leaves Id 7 and Id 9
                // on the same day, the one with Id 9 is kept whatever order the rows arrive in.
                auto& son = m_sonTamGun[k];
                if (son.first == 0 || id > son.first) {
                    son.first = id;
                    son.second.no = q.value(6).toInt();
                    son.second.ad = GunKurallari::kes(q.value(7).toString(), 30);
                    son.second.aciklama = GunKurallari::kes(q.value(5).toString(), 100);
                }
            }
        }
        // The bands and the holiday and device names are read last; a failure in either one makes
        // the whole read fail.
        return bantlariOku(hata) && adlariOku(hata);
    }

    // Looks for the shift in three places in turn: the person's own plan for the day, then the
    // group's plan for the day, then the group's weekly plan. If none has it, the result is -1,
    // and the call still returns true.
    bool vardiya(const HesapKisi& k, const QDate& d, int* vardiyaId, QString*) override {
        auto it = m_kisiPlani.constFind(anahtar(k.id, d));
        if (it != m_kisiPlani.constEnd()) return *vardiyaId = *it, true;
        it = m_grupPlani.constFind(anahtar(k.hesapGrupKodu, d));
        if (it != m_grupPlani.constEnd()) return *vardiyaId = *it, true;
        *vardiyaId = -1;
        const auto p = m_planlar.constFind(k.hesapGrupKodu);
        if (p == m_planlar.constEnd()) return true;
        // The latest plan dated strictly before the day (the last of equal dates by id).
        const std::vector<Plan>& liste = *p;
        // lower_bound stops at the first plan dated on or after the day, so the one before it is
        // the latest plan dated strictly earlier. With plans dated the 1st and the 15th, the 15th
        // itself uses the plan of the 1st. Among equal dates, the one with the highest id is
        // taken.
        auto ust = std::lower_bound(liste.begin(), liste.end(), d, [](const Plan& a, const QDate& t) { return a.tarih < t; });
        // If every plan is dated on or after the day, the shift stays -1.
        if (ust != liste.begin()) *vardiyaId = std::prev(ust)->gun[d.dayOfWeek() - 1];
        return true;
    }

    bool secenekler(int vardiyaId, QList<VardiyaSecenegi>* liste, QString*) override {
        *liste = m_secenekler.value(vardiyaId);
        return true;
    }

    // sonra picks the part from x on, otherwise the part before x. An entry time is compared as
    // start >= x or start < x. A row with no entry is placed by its exit time, using strict
    // comparisons on both sides. With x = 3600 and sonra set, an entry at 3600 is taken, but an
    // entry-less exit at 3600 falls in neither part. A row with neither time is never taken.
    // Matches are appended to liste, which is not cleared.
    bool gecisler(int kisiId, const QDate& d, int x, bool sonra, QList<GunGecisi>* liste, QString*) override {
        const auto it = m_gecisler.constFind(anahtar(kisiId, d));
        if (it == m_gecisler.constEnd()) return true;
        for (const HamGecis& g : *it) {
            const bool girisYok = g.girisSn < 0, cikisVar = g.cikisSn >= 0;
            const bool icinde = sonra ? ((!girisYok && g.girisSn >= x) || (girisYok && cikisVar && g.cikisSn > x))
                                      : ((!girisYok && g.girisSn < x) || (girisYok && cikisVar && g.cikisSn < x));
            if (icinde)
                liste->append(GunKurallari::gecis(g.girisDk, g.cikisDk, !sonra, g.girisCihaz, g.cikisCihaz, g.girisMud,
                                                  g.cikisMud));
        }
        return true;
    }

    // Leaves with a NULL start are never returned. Both comparisons are strict, so a leave
    // starting exactly at x is in neither part.
    bool gunIciIzinler(int kisiId, const QDate& d, int x, bool sonra, QList<HamAralik>* liste, QString*) override {
        const auto it = m_gunIci.constFind(anahtar(kisiId, d));
        if (it == m_gunIci.constEnd()) return true;
        for (const HamIzin& i : *it)
            if (i.baslaSn >= 0 && (sonra ? i.baslaSn > x : i.baslaSn < x)) liste->append(i.aralik);
        return true;
    }

    // The same split as gunIciIzinler, applied to the bands of a daily computation id rather than
    // to a person's day.
    bool bantlar(int gunlukHesapId, int x, bool sonra, QList<HamAralik>* liste, QString*) override {
        const auto it = m_bantlar.constFind(gunlukHesapId);
        if (it == m_bantlar.constEnd()) return true;
        for (const HamIzin& b : *it)
            if (b.baslaSn >= 0 && (sonra ? b.baslaSn > x : b.baslaSn < x)) liste->append(b.aralik);
        return true;
    }

    bool tamGunIzin(int kisiId, const QDate& d, TamGunIzin* izin, QString*) override {
        const auto it = m_sonTamGun.constFind(anahtar(kisiId, d));
        // When the day has no full-day leave, izin is left as the caller passed it.
        if (it != m_sonTamGun.constEnd()) *izin = it->second;
        return true;
    }

    bool tatilAdi(int tatilId, QString* ad, bool* bulundu, QString*) override {
        const auto it = m_tatiller.constFind(tatilId);
        *bulundu = it != m_tatiller.constEnd();
        if (*bulundu) *ad = *it;
        return true;
    }

    bool cihazAdi(int cihazNo, QString* ad, QString*) override {
        *ad = m_cihazlar.value(cihazNo);
        return true;
    }

private:
    bool bantlariOku(QString* hata) {
        QSqlQuery q = m_db.query();
        q.setForwardOnly(true);
        // Only bands whose payroll field has type 1 or 5 are read. The condition is on the joined
        // table, so bands with no payroll field are dropped too. Sorting by start keeps each id's
        // bands in time order.
        if (!m_db.exec(q,
                       QStringLiteral("select gunluk_hesap_bordrolar.GunlukHesapID, gunluk_hesap_bordrolar.Basla, "
                                      "gunluk_hesap_bordrolar.Bitis, gunluk_hesap_bordrolar.Min, "
                                      "gunluk_hesap_bordrolar.Max, gunluk_hesap_bordrolar.Ekle, "
                                      "bordroalanlari.BordroTipi from gunluk_hesap_bordrolar left join bordroalanlari "
                                      "on bordroalanlari.Id=gunluk_hesap_bordrolar.BordroID where "
                                      "bordroalanlari.BordroTipi in ('1', '5') order by "
                                      "gunluk_hesap_bordrolar.GunlukHesapID, gunluk_hesap_bordrolar.Basla, "
                                      "gunluk_hesap_bordrolar.id"),
                       {}, hata))
            return false;
        while (q.next()) {
            HamIzin b;
            b.baslaSn = RaporSaat::saniye(q.value(1));
            // The band's columns start at column 1, the same column whose seconds were read into
            // baslaSn.
            b.aralik = HesapDongusu::bantOku(q, 1);
            m_bantlar[q.value(0).toInt()].push_back(b);
        }
        return true;
    }

    bool adlariOku(QString* hata) {
        QSqlQuery q = m_db.query();
        q.setForwardOnly(true);
        if (!m_db.exec(q, QStringLiteral("select ID, TatilAdi from tatiller"), {}, hata)) return false;
        while (q.next()) m_tatiller.insert(q.value(0).toInt(), GunKurallari::kes(q.value(1).toString(), 30));
        // The rows arrive in descending id order and each insert overwrites the one before, so the
        // device with the lowest id keeps its number.
        if (!m_db.exec(q, QStringLiteral("select CihazNo, Adi from cihazlar order by id desc"), {}, hata)) return false;
        while (q.next()) m_cihazlar.insert(q.value(0).toInt(), q.value(1).toString());   // the lowest id wins
        return true;
    }

    // Only a reference is held, so the Db must outlive this object.
    const Db& m_db;
    QHash<qint64, int> m_kisiPlani, m_grupPlani;
    QHash<int, std::vector<Plan>> m_planlar;
    QHash<int, QList<VardiyaSecenegi>> m_secenekler;
    QHash<qint64, std::vector<HamGecis>> m_gecisler;
    QHash<qint64, std::vector<HamIzin>> m_gunIci;
    // The Id is stored next to the leave so a later row can be compared with it.
    QHash<qint64, std::pair<int, TamGunIzin>> m_sonTamGun;   // Id of the leave, the leave
    QHash<int, std::vector<HamIzin>> m_bantlar;
    QHash<int, QString> m_tatiller;
    QHash<int, QString> m_cihazlar;
};

} // namespace

namespace {

// Rows are gathered in memory and the user's rows of the run before are brought to them: a run
// over the same period mostly finds its rows already there and writes only what changed.
class FarkYazici : public HesapYazici {
public:
    // Two SahipSatirlari for the user: day rows and movement rows. The column lists must follow
    // the order of the SatirKodu calls in gun and hareket, 13 and 9 columns.
    FarkYazici(const Db& db, int kullaniciId)
        : m_gunler(db, QStringLiteral("raporpersonelgun"),
                   {QStringLiteral("RaporID"), QStringLiteral("PersonelID"), QStringLiteral("Tarih"), QStringLiteral("KartNo"),
                    QStringLiteral("SicilNo"), QStringLiteral("Adi"), QStringLiteral("Soyadi"), QStringLiteral("Durum"),
                    QStringLiteral("Vardiya"), QStringLiteral("GecGelme"), QStringLiteral("ErkenCikma"),
                    QStringLiteral("FazlaMesai"), QStringLiteral("NormalCalisma")},
                   kullaniciId),
          m_hareketler(db, QStringLiteral("raporpersonelhareket"),
                       {QStringLiteral("RaporID"), QStringLiteral("GirisSaat"), QStringLiteral("GirisMudahale"),
                        QStringLiteral("GirisCihaz"), QStringLiteral("GirisCihazID"), QStringLiteral("CikisSaat"),
                        QStringLiteral("CikisMudahale"), QStringLiteral("CikisCihaz"), QStringLiteral("CikisCihazID")},
                       kullaniciId) {}

    bool gun(const GunSatiri& s, QString*) override {
        SatirKodu k = m_gunler.yeniSatir();
        // The nine value columns are written in the order of the column list, from RaporID to
        // Vardiya.
        k.sayi(s.raporId).sayi(s.personelId).tarih(s.tarih).metin(s.kartNo).metin(s.sicilNo).metin(s.adi).metin(s.soyadi)
            .metin(s.durum).metin(s.vardiya);
        // Durations are written only when above 0; missing ones stay NULL.
        for (int dk : {s.gec, s.erken, s.fazlaMesai, s.normalCalisma}) dk > 0 ? k.saat(dk) : k.bos();
        return true;
    }

    bool hareket(const HareketSatiri& s, QString*) override {
        SatirKodu k = m_hareketler.yeniSatir();
        k.sayi(s.raporId);
        // A missing side still writes four NULLs, so the row keeps its nine columns.
        auto taraf = [&k](bool var, int dk, const QString& mudahale, const QString& cihaz, int cihazId) {
            if (var)
                k.saat(dk).metin(mudahale).metin(cihaz).sayi(cihazId);
            else
                k.bos().bos().bos().bos();
        };
        taraf(s.girisVar, s.giris, s.girisMudahale, s.girisCihaz, s.girisCihazId);
        taraf(s.cikisVar, s.cikis, s.cikisMudahale, s.cikisCihaz, s.cikisCihazId);
        return true;
    }

    bool bitir(QString* hata) override {
        QElapsedTimer t;
        t.start();
        // duzelt runs on both tables before ekle runs on either. && stops at the first failure, so
        // later steps do not run and their counts stay as they were.
        const bool ok = m_gunler.duzelt(&gunYazim, hata) && m_hareketler.duzelt(&hareketYazim, hata) &&
                        m_gunler.ekle(&gunYazim, hata) && m_hareketler.ekle(&hareketYazim, hata);
        gecenMs = double(t.nsecsElapsed()) / 1e6;
        return ok;
    }
    double gecenMs = 0;   // spent bringing the tables to the rows
    SahipSatirlari::Yazim gunYazim, hareketYazim;

private:
    SahipSatirlari m_gunler, m_hareketler;
};

} // namespace

// Computes the period for the selected people and writes the user's report rows, filling in
// timings and write counts. sonuc may be null; a local result then takes the figures.
bool RaporHesapla(const Db& db, const HesapAyarlari& a, HesapSonucu* sonuc, QString* hata) {
    HesapSonucu yerel;
    HesapSonucu* s = sonuc ? sonuc : &yerel;
    *s = HesapSonucu();
    QElapsedTimer t;
    t.start();
    QList<HesapKisi> kisiler;
    // If the owner column check or the person list fails, the function returns before any writer
    // or source is created.
    if (!HesapDongusu::sahipKolonu(db, hata) || !HesapDongusu::kisiler(db, a, &kisiler, hata)) return false;
    s->sure.hazirlik = double(t.nsecsElapsed()) / 1e6;
    FarkYazici yazici(db, a.kullaniciId);
    t.restart();
    TopluKaynak kaynak(db);
    bool ok;
    // An invalid start date, or an end before the start, counts as having no rows, the same as an
    // empty person list.
    if (kisiler.isEmpty() || !a.baslangic.isValid() || a.bitis < a.baslangic)
        ok = yazici.bitir(hata);   // no rows: the user's earlier rows go
    else
        ok = HesapDongusu::calistir(kaynak, yazici, kisiler, a, s, hata);
    s->sure.okuma = kaynak.gecenMs;
    s->sure.yazma = yazici.gecenMs;
    // What remains of the total after reading and writing is counted as computation; on the early
    // branch both are 0 for reading, so only the write time is taken off.
    s->sure.hesap = double(t.nsecsElapsed()) / 1e6 - kaynak.gecenMs - yazici.gecenMs;
    const auto& g = yazici.gunYazim;
    const auto& h = yazici.hareketYazim;
    // Each count is the sum over the day table and the movement table, in the order same, updated,
    // inserted, deleted.
    s->yazim = {g.ayni + h.ayni, g.guncellenen + h.guncellenen, g.eklenen + h.eklenen, g.silinen + h.silinen};
    return ok;
}
