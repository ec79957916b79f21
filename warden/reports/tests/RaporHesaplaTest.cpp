// The attendance day computation: hand-computed days, checked on both forms, and the two forms
// compared row by row on a generated month.
#include "PuantajVerisi.h"
#include "RaporHesapla.h"
#include "RaporSaat.h"

#include "BulkStatement.h"
#include "CoreApp.h"
#include "TestDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

// Readable failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// PrintTo sits inside Qt's namespace so that gtest finds it by argument-dependent lookup and
// prints failing QString values as quoted text.
QT_END_NAMESPACE

namespace {

// Definitions shared by every test of the fixture: a day shift 08:00-17:00 with late and early
// limits 08:10 and 16:50, a night shift 22:00-06:00, and a holiday shift tied to holiday 1. There
// is an overtime band 17:00-23:59 with Min 00:30, Max 06:00 and Ekle 00:15. Group 1 works shift 1
// every day, and group 3 goes from shift 1 to shift 3 by a plan dated 2026-03-04. Group 2 has no
// weekly plan.
const char* const Tanimlar[] = {
    "INSERT INTO tatiller (Id, TatilAdi) VALUES (1,'Hafta Tatili'),(3,'Yıllık İzin'),(5,'Mazeret İzni')",
    "INSERT INTO gunluk_hesap (ID, VardiyaAdi, TatilID, GirisSaati, CikisSaati, EnErkenGiris, VardiyaGun, GecGelme, "
    "ErkenCikma, GecErkenHesaplama) VALUES (1,'Normal',0,'08:00','17:00','05:00',0,'08:10','16:50',0),"
    "(2,'Gece',0,'22:00','06:00','20:00',0,'22:10','05:50',0),(3,'Tatil',1,'00:00','00:00','05:00',0,'00:00','00:00',1)",
    "INSERT INTO vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) VALUES (1,1,'05:00','05:00'),(2,2,'20:00','20:00'),"
    "(3,3,'05:00','05:00')",
    "INSERT INTO bordroalanlari (Id, BordroAdi, BordroTipi) VALUES (1,'Normal',1),(2,'Fazla Mesai',5)",
    "INSERT INTO gunluk_hesap_bordrolar (GunlukHesapID, BordroID, Basla, Bitis, Min, Max, Ekle) VALUES "
    "(1,1,'08:00','17:00','00:00','09:00','00:00'),(1,2,'17:00','23:59','00:30','06:00','00:15'),"
    "(2,1,'22:00','06:00','00:00','08:00','00:00')",
    "INSERT INTO planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar) VALUES "
    "(1,'2026-01-01',1,1,1,1,1,1,1),(3,'2026-02-25',1,1,1,1,1,1,1),(3,'2026-03-04',3,3,3,3,3,3,3)",
    "INSERT INTO cihazlar (CihazNo, Adi) VALUES (1,'Ana Kapı'),(2,'Arka Kapı')",
};

// D is Wednesday 2026-03-04.
struct Gun {
    // Case name, shown by SCOPED_TRACE together with the form's name.
    const char* ad;
    // Person id; each case uses a different one of the 30 persons made in SetUp.
    int kisi;
    // Value for HesapGrupKodu; SetUp puts everyone in group 1, so only other values cause an
    // UPDATE.
    int grup;
    const char* hazirlik;   // statements run before, ';'-separated
    // Case 13 asks for 2 days, so it shows group 3's plan dated D taking effect on D+1 while D
    // still runs the plan of 2026-02-25.
    int gunSayisi;          // days from D
    // A leave of 08:00-10:00 moves the late measure to 10:00, so entry 10:30 is 00:30 late; a
    // leave from 15:00 makes exit 14:00 one hour early.
    const char* gunler;     // expected day rows "date|Durum|Vardiya|Gec|Erken|FM|NC" joined by "\n"
    // A * in GM marks a pass inserted with GirisMudahale=1; passes inserted without device ids
    // show no device name and id 0.
    const char* hareketler; // expected pass rows "RaporID|Giris|GM|GCihaz|GID|Cikis|CM|CCihaz|CID" joined by "\n"
};

// Each case has its own person, so the preparations pile up without touching one another. Entry
// 08:20 against the 08:10 limit counts as late from 08:00 (00:20), and 08:20-17:00 gives 08:40 of
// normal work. An exit at 17:31 puts 31 minutes in the 17:00 band, above its 00:30 Min, so Ekle
// adds 15 for 00:46; 17:30 stays 0. Normal work stops at 09:00, the band's Max. Of the next day's
// passes, only the 04:30 one lands on D.
const Gun Gunler[] = {
    {"late entry, band sum", 1, 1, "INSERT INTO hareketler (PersonelId,Tarih,GirisSaat,CikisSaat,GirisCihazID,CikisCihazID) VALUES (1,'2026-03-04','08:20','17:00',1,2)",
     1, "2026-03-04||Normal|00:20:00|||08:40:00", "1|08:20:00||Ana Kapı|1|17:00:00||Arka Kapı|2"},
    {"entry at the late limit is not late", 2, 1, "INSERT INTO hareketler (PersonelId,Tarih,GirisSaat,CikisSaat,GirisCihazID,CikisCihazID) VALUES (2,'2026-03-04','08:10','16:50',1,2)",
     1, "2026-03-04||Normal||||08:40:00", "1|08:10:00||Ana Kapı|1|16:50:00||Arka Kapı|2"},
    {"night shift across midnight", 3, 1,
     "INSERT INTO personel_ozel_planlari (VardiyaID,PersonelID,Tarih) VALUES (2,3,'2026-03-04');"
     "INSERT INTO hareketler (PersonelId,Tarih,GirisSaat,CikisSaat,GirisCihazID,CikisCihazID) VALUES (3,'2026-03-04','22:20','06:00',1,2)",
     1, "2026-03-04||Gece|00:20:00|||07:40:00", "1|22:20:00||Ana Kapı|1|06:00:00||Arka Kapı|2"},
    {"window edge at X", 4, 1,
     "INSERT INTO hareketler (PersonelId,Tarih,GirisSaat,CikisSaat,GirisCihazID,CikisCihazID,GirisMudahale) VALUES "
     "(4,'2026-03-04','08:00','17:00',1,2,1),(4,'2026-03-05','04:30',NULL,1,0,0),(4,'2026-03-05','05:00',NULL,2,0,0)",
     1, "2026-03-04||Normal||||09:00:00", "1|08:00:00|*|Ana Kapı|1|17:00:00||Arka Kapı|2\n1|04:30:00||Ana Kapı|1||||"},
    {"late with a part-day leave", 5, 1,
     "INSERT INTO hareketler (PersonelId,Tarih,GirisSaat,CikisSaat) VALUES (5,'2026-03-04','10:30','17:00');"
     "INSERT INTO personelizin (PersonelID,Tarih,GunIciIzin,Basla,Bitis,Aciklama,TatilId) VALUES (5,'2026-03-04',1,'08:00','10:00','Doktor',5)",
     1, "2026-03-04||Normal|00:30:00|||06:30:00", "1|10:30:00|||0|17:00:00|||0"},
    {"early with a part-day leave", 6, 1,
     "INSERT INTO hareketler (PersonelId,Tarih,GirisSaat,CikisSaat) VALUES (6,'2026-03-04','08:00','14:00');"
     "INSERT INTO personelizin (PersonelID,Tarih,GunIciIzin,Basla,Bitis,Aciklama,TatilId) VALUES (6,'2026-03-04',1,'15:00','17:00','Banka',5)",
     1, "2026-03-04||Normal||01:00:00||06:00:00", "1|08:00:00|||0|14:00:00|||0"},
    {"overtime equal to Min counts 0", 7, 1, "INSERT INTO hareketler (PersonelId,Tarih,GirisSaat,CikisSaat) VALUES (7,'2026-03-04','08:00','17:30')",
     1, "2026-03-04||Normal||||09:00:00", "1|08:00:00|||0|17:30:00|||0"},
    {"overtime one minute above Min gets Ekle", 8, 1, "INSERT INTO hareketler (PersonelId,Tarih,GirisSaat,CikisSaat) VALUES (8,'2026-03-04','08:00','17:31')",
     1, "2026-03-04||Normal|||00:46:00|09:00:00", "1|08:00:00|||0|17:31:00|||0"},
    {"group holiday plan", 9, 2, "INSERT INTO grupozelplanlari (VardiyaID,GrupID,Tarih) VALUES (3,2,'2026-03-04')",
     1, "2026-03-04|Hafta Tatili|Tatil||||", ""},
    {"full-day leave with a note", 10, 1,
     "INSERT INTO personelizin (PersonelID,Tarih,GunIciIzin,Aciklama,TatilId) VALUES (10,'2026-03-04',0,'Yaz',3)",
     1, "2026-03-04|Yıllık İzin (Yaz)|Normal||||", ""},
    {"the leave entered last, without a note", 11, 1,
     "INSERT INTO personelizin (PersonelID,Tarih,GunIciIzin,Aciklama,TatilId) VALUES (11,'2026-03-04',0,'Eski',5),(11,'2026-03-04',0,NULL,3)",
     1, "2026-03-04|Yıllık İzin|Normal||||", ""},
    {"absent", 12, 1, "", 1, "2026-03-04|DEVAMSIZ|Normal||||", ""},
    {"a plan dated D applies from D+1", 13, 3, "", 2,
     "2026-03-04|DEVAMSIZ|Normal||||\n2026-03-05|Hafta Tatili|Tatil||||", ""},
    {"no rows after the leaving date", 14, 1, "UPDATE personel SET CikisTarihi='2026-03-03' WHERE id=14", 1, "", ""},
    {"a quote in a name", 15, 1, "UPDATE personel SET Soyadi='O''Neil' WHERE id=15", 1, "2026-03-04|DEVAMSIZ|Normal||||", ""},
};

using Hesap = bool (*)(const Db&, const HesapAyarlari&, HesapSonucu*, QString*);
// Both forms share this signature, so each case runs through both and expects the same rows; the
// name goes into SCOPED_TRACE.
const std::pair<const char*, Hesap> Formlar[] = {{"adim adim", RaporHesaplaAdimAdim}, {"toplu", RaporHesapla}};

// Turns a cell into the text used in expected rows: NULL becomes empty, so a missing value shows
// as nothing between pipes, and a QTime from the driver prints as HH:mm:ss.
QString metin(const QVariant& v) {
    if (v.isNull()) return QString();
    if (v.typeId() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    if (v.typeId() == QMetaType::QDate) return RaporSaat::tarih(v.toDate());
    return v.toString();
}

// Binds the user id to the query's single placeholder and joins each row's cells with '|'. A
// failed query is reported through EXPECT_TRUE and yields an empty list.
QStringList satirlar(const Db& db, const QString& sql, int kullanici) {
    QSqlQuery q = db.query();
    EXPECT_TRUE(db.exec(q, sql, {kullanici}));
    QStringList l;
    while (q.next()) {
        QStringList hucreler;
        for (int i = 0; i < q.record().count(); ++i) hucreler << metin(q.value(i));
        l << hucreler.join(QLatin1Char('|'));
    }
    return l;
}
// Ordering by id makes the comparisons check the order the rows were written in, not just their
// content.
const char* const GunSql = "select Tarih, Durum, Vardiya, GecGelme, ErkenCikma, FazlaMesai, NormalCalisma from "
                           "raporpersonelgun where KullaniciID=? order by id";
const char* const HareketSql = "select RaporID, GirisSaat, GirisMudahale, GirisCihaz, GirisCihazID, CikisSaat, "
                               "CikisMudahale, CikisCihaz, CikisCihazID from raporpersonelhareket where KullaniciID=? order by id";
// Empty pieces are skipped, so an empty expectation means no rows at all.
QStringList bol(const char* s) { return QString::fromUtf8(s).split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

class RaporHesaplaTest : public ::testing::Test {
protected:
    // Creates persons 1..30 in group 1 and department 1, entered 2025-01-01. Card numbers are
    // zero-padded to four digits: id 7 gives 0007 and sicil S7.
    void SetUp() override {
        ensureCoreApp();
        ASSERT_TRUE(m_db.ok()) << m_db.error().toStdString();
        for (const char* s : Tanimlar) ASSERT_TRUE(m_db.db().run(QString::fromUtf8(s))) << s;
        for (int id = 1; id <= 30; ++id) {
            ASSERT_TRUE(m_db.db().run(QStringLiteral("INSERT INTO personel (id, KartNo, SicilNo, Adi, Soyadi, GirisTarihi, "
                                                     "HesapGrupKodu, Departman) VALUES (?, ?, ?, 'Ad', 'Soyad', '2025-01-01', 1, 1)"),
                                      {id, QStringLiteral("%1").arg(id, 4, 10, QLatin1Char('0')), QStringLiteral("S%1").arg(id)}));
        }
    }
    // The period starts on D and lasts gunSayisi days, so 2 gives 2026-03-04 to 2026-03-05; secim
    // is the quoted id list, such as ('12').
    HesapAyarlari ayarlar(const QString& secim, int kullanici, int gunSayisi = 1) {
        HesapAyarlari a;
        a.baslangic = QDate(2026, 3, 4);
        a.bitis = a.baslangic.addDays(gunSayisi - 1);
        a.secim = secim;
        a.kullaniciId = kullanici;
        return a;
    }
    TestDatabase m_db{TestDatabase::SharedTables};
};

TEST_F(RaporHesaplaTest, HandComputedDays) {
    // Each run gets a fresh user id from 101 up, so its rows are read apart from those of every
    // earlier run.
    int kullanici = 100;
    for (const Gun& g : Gunler) {
        if (g.grup != 1)
            ASSERT_TRUE(m_db.db().run(QStringLiteral("UPDATE personel SET HesapGrupKodu=? WHERE id=?"), {g.grup, g.kisi}));
        // Statements are split on ';', so none of them may carry a semicolon inside a literal.
        for (const QString& s : QString::fromUtf8(g.hazirlik).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            ASSERT_TRUE(m_db.db().run(s)) << g.ad;
        for (const auto& [formAdi, hesapla] : Formlar) {
            SCOPED_TRACE(std::string(g.ad) + " / " + formAdi);
            QString hata;
            ++kullanici;
            // No HesapSonucu is asked for here; only the written rows are checked.
            ASSERT_TRUE(hesapla(m_db.db(), ayarlar(QStringLiteral("('%1')").arg(g.kisi), kullanici, g.gunSayisi), nullptr, &hata))
                << hata.toStdString();
            EXPECT_EQ(satirlar(m_db.db(), QString::fromLatin1(GunSql), kullanici), bol(g.gunler));
            EXPECT_EQ(satirlar(m_db.db(), QString::fromLatin1(HareketSql), kullanici), bol(g.hareketler));
        }
    }
}

// A day without passes is absent only once its shift is over: before, it is running. Person 12
// works the day shift (exit 17:00), 16 the night shift (exit 06:00 the next day), 17 is on leave.
TEST_F(RaporHesaplaTest, AbsentOnlyAfterTheShiftEnds) {
    // Person 16 gets the night shift for D by a personal plan, and person 17 gets a full-day leave
    // without a note.
    ASSERT_TRUE(m_db.db().run(QStringLiteral("INSERT INTO personel_ozel_planlari (VardiyaID,PersonelID,Tarih) VALUES (2,16,'2026-03-04')")));
    ASSERT_TRUE(m_db.db().run(QStringLiteral("INSERT INTO personelizin (PersonelID,Tarih,GunIciIzin,Aciklama,TatilId) VALUES "
                                             "(17,'2026-03-04',0,NULL,3)")));
    // The day shift ends at 17:00, so person 12 turns from SÜRÜYOR to DEVAMSIZ between 16:59 and
    // 17:00. The night shift ends at 06:00 on D+1, so person 16 turns between 05:59 and 06:00 the
    // next morning. The leave shows at every time.
    struct Durum {
        const char* simdi;
        const char* beklenen;   // "PersonelID|Durum" rows
    } const durumlar[] = {
        {"2026-03-04T08:30:00", "12|SÜRÜYOR\n16|SÜRÜYOR\n17|Yıllık İzin"},
        {"2026-03-04T16:59:00", "12|SÜRÜYOR\n16|SÜRÜYOR\n17|Yıllık İzin"},
        {"2026-03-04T17:00:00", "12|DEVAMSIZ\n16|SÜRÜYOR\n17|Yıllık İzin"},
        {"2026-03-05T05:59:00", "12|DEVAMSIZ\n16|SÜRÜYOR\n17|Yıllık İzin"},
        {"2026-03-05T06:00:00", "12|DEVAMSIZ\n16|DEVAMSIZ\n17|Yıllık İzin"},
        {"2026-03-03T12:00:00", "12|SÜRÜYOR\n16|SÜRÜYOR\n17|Yıllık İzin"},   // a day to come
        {"", "12|DEVAMSIZ\n16|DEVAMSIZ\n17|Yıllık İzin"},                      // no clock: every day is over
    };
    int kullanici = 300;
    for (const Durum& d : durumlar) {
        for (const auto& [formAdi, hesapla] : Formlar) {
            SCOPED_TRACE(std::string(formAdi) + " " + d.simdi);
            // A new user per run keeps each run's rows apart.
            HesapAyarlari a = ayarlar(QStringLiteral("('12','16','17')"), ++kullanici);
            // An empty simdi string parses to an invalid QDateTime, which is the case with no
            // clock.
            a.simdi = QDateTime::fromString(QString::fromLatin1(d.simdi), Qt::ISODate);
            QString hata;
            ASSERT_TRUE(hesapla(m_db.db(), a, nullptr, &hata)) << hata.toStdString();
            EXPECT_EQ(satirlar(m_db.db(), QStringLiteral("select PersonelID, Durum from raporpersonelgun where KullaniciID=? order by id"),
                               kullanici),
                      bol(d.beklenen));
        }
    }
}

// Visibility of a user who does not see every group: (PersonelGor, HareketGor, IzinGor) of
// department 1 and the expected rows of a person with passes and a person on leave there.
TEST_F(RaporHesaplaTest, VisibilityFlags) {
    // Persons 20 and 21 have passes on D and 22 has a full-day leave; 21 is moved to another
    // department below.
    ASSERT_TRUE(m_db.db().run(QStringLiteral("INSERT INTO hareketler (PersonelId,Tarih,GirisSaat,CikisSaat) VALUES "
                                             "(20,'2026-03-04','08:00','17:00'),(21,'2026-03-04','08:00','17:00')")));
    ASSERT_TRUE(m_db.db().run(QStringLiteral("INSERT INTO personelizin (PersonelID,Tarih,GunIciIzin,Aciklama,TatilId) VALUES "
                                             "(22,'2026-03-04',0,'Yaz',3)")));
    // Department 2 is not covered by the single rights row, so person 21 appears in no
    // expectation.
    ASSERT_TRUE(m_db.db().run(QStringLiteral("UPDATE personel SET Departman=2 WHERE id=21")));
    // Without HareketGor, person 20's passes are not used and the day is DEVAMSIZ with no normal
    // work. Without IzinGor, 22's leave is ignored and the day is DEVAMSIZ. Without PersonelGor,
    // nobody shows.
    struct Durum {
        int personelGor, hareketGor, izinGor, grupTipi;
        const char* beklenen;   // "PersonelID|Durum|NormalCalisma" rows
    } const durumlar[] = {
        {1, 1, 1, 2, "20||09:00:00\n22|Yıllık İzin (Yaz)|"},
        {1, 0, 1, 2, "20|DEVAMSIZ|\n22|Yıllık İzin (Yaz)|"},
        {1, 1, 0, 2, "20||09:00:00\n22|DEVAMSIZ|"},
        {0, 1, 1, 2, ""},
        {1, 1, 1, 9, ""},   // a grouping outside 1..7 sees nobody
    };
    int kullanici = 200;
    for (const Durum& d : durumlar) {
        for (const auto& [formAdi, hesapla] : Formlar) {
            SCOPED_TRACE(std::string(formAdi) + " " + d.beklenen);
            HesapAyarlari a = ayarlar(QStringLiteral("('20','21','22')"), ++kullanici);
            // Turns off the all-groups view, so the rights rows decide what is visible.
            a.tumGruplar = false;
            a.grupTipi = d.grupTipi;
            // One rights row with id 1, its keys in lower case; under grouping 2 the expectations
            // show it covering department 1.
            IslemYetkiSatiri s;
            s.id = 1;
            s.seviye.insert(QStringLiteral("personelgor"), d.personelGor);
            s.seviye.insert(QStringLiteral("hareketgor"), d.hareketGor);
            s.seviye.insert(QStringLiteral("izingor"), d.izinGor);
            a.yetkiler.ekle(s);
            QString hata;
            ASSERT_TRUE(hesapla(m_db.db(), a, nullptr, &hata)) << hata.toStdString();
            EXPECT_EQ(satirlar(m_db.db(), QStringLiteral("select PersonelID, Durum, NormalCalisma from raporpersonelgun "
                                                         "where KullaniciID=? order by id"),
                               kullanici),
                      bol(d.beklenen));
        }
    }
}

TEST_F(RaporHesaplaTest, RunReplacesOnlyItsUsersRowsAndRefusesBadSelections) {
    for (const auto& [formAdi, hesapla] : Formlar) {
        SCOPED_TRACE(formAdi);
        QString hata;
        // User 1 runs for three days, then user 2 for two persons, then user 1 again.
        ASSERT_TRUE(hesapla(m_db.db(), ayarlar(QStringLiteral("('12')"), 1, 3), nullptr, &hata));
        ASSERT_TRUE(hesapla(m_db.db(), ayarlar(QStringLiteral("('12','13')"), 2), nullptr, &hata));
        HesapSonucu sonuc;
        // The rerun reports 3 day rows for one person over three days.
        ASSERT_TRUE(hesapla(m_db.db(), ayarlar(QStringLiteral("('12')"), 1, 3), &sonuc, &hata));
        EXPECT_EQ(sonuc.gunSatiri, 3);
        EXPECT_EQ(sonuc.raporId, 3);
        // Three rows, not six: the rerun replaced user 1's rows, and user 2's two rows are
        // untouched.
        EXPECT_EQ(m_db.db().scalar(QStringLiteral("select count(*) from raporpersonelgun where KullaniciID=1")).toInt(), 3);
        EXPECT_EQ(m_db.db().scalar(QStringLiteral("select count(*) from raporpersonelgun where KullaniciID=2")).toInt(), 2);
        // A selection with text after the closing parenthesis is refused, and the run returns
        // false.
        EXPECT_FALSE(hesapla(m_db.db(), ayarlar(QStringLiteral("('1') or 1=1"), 3), nullptr, &hata));
        // An empty quoted id succeeds with no day rows.
        EXPECT_TRUE(hesapla(m_db.db(), ayarlar(QStringLiteral("('')"), 3), &sonuc, &hata));
        EXPECT_EQ(sonuc.gunSatiri, 0);
        // Clears the table so the second form starts from the same state as the first.
        ASSERT_TRUE(m_db.db().run(QStringLiteral("delete from raporpersonelgun")));
    }
}

// A database from before the owner column: the run adds it (with its key) and writes its rows.
TEST_F(RaporHesaplaTest, OlderTablesGetTheOwnerColumn) {
    // Drops the kullanici_rapor key and the KullaniciID column from both tables.
    for (const char* t : {"raporpersonelgun", "raporpersonelhareket"})
        ASSERT_TRUE(m_db.db().run(QStringLiteral("alter table %1 drop key kullanici_rapor, drop column KullaniciID").arg(QLatin1String(t))));
    QString hata;
    HesapSonucu sonuc;
    ASSERT_TRUE(RaporHesapla(m_db.db(), ayarlar(QStringLiteral("('12')"), 7), &sonuc, &hata)) << hata.toStdString();
    EXPECT_EQ(sonuc.gunSatiri, 1);
    // Reading by KullaniciID=7 works only if the run re-created the column and filled it.
    EXPECT_EQ(satirlar(m_db.db(), QStringLiteral("select PersonelID, Durum from raporpersonelgun where KullaniciID=?"), 7),
              QStringList{QStringLiteral("12|DEVAMSIZ")});
}

// Both forms on a generated month: every day row and pass row the same, in the same order.
TEST(RaporHesaplaFormlari, SameRowsOnAGeneratedMonth) {
    ensureCoreApp();
    TestDatabase t(TestDatabase::SharedTables);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    PuantajVerisiAyarlari v;
    v.kisiSayisi = 80;
    QString hata;
    ASSERT_TRUE(PuantajVerisiUret(t.db(), v, &hata)) << hata.toStdString();
    HesapAyarlari a;
    a.baslangic = v.baslangic;
    a.bitis = v.bitis;
    HesapSonucu adim, toplu;
    // Different users keep the two forms' rows apart in the same tables.
    a.kullaniciId = 1;
    ASSERT_TRUE(RaporHesaplaAdimAdim(t.db(), a, &adim, &hata)) << hata.toStdString();
    a.kullaniciId = 2;
    ASSERT_TRUE(RaporHesapla(t.db(), a, &toplu, &hata)) << hata.toStdString();
    EXPECT_EQ(adim.gunSatiri, toplu.gunSatiri);
    EXPECT_EQ(adim.hareketSatiri, toplu.hareketSatiri);
    // Both counts must pass 1500, so an empty or tiny run cannot pass the comparison.
    EXPECT_GT(adim.gunSatiri, 1500);
    EXPECT_GT(adim.hareketSatiri, 1500);
    const QString gun = QStringLiteral("select RaporID, PersonelID, Tarih, KartNo, SicilNo, Adi, Soyadi, Durum, Vardiya, "
                                       "GecGelme, ErkenCikma, FazlaMesai, NormalCalisma from raporpersonelgun where "
                                       "KullaniciID=? order by id");
    const QString hareket = QStringLiteral("select RaporID, GirisSaat, GirisMudahale, GirisCihaz, GirisCihazID, CikisSaat, "
                                           "CikisMudahale, CikisCihaz, CikisCihazID from raporpersonelhareket where "
                                           "KullaniciID=? order by id");
    for (const QString& sql : {gun, hareket}) {
        const QStringList a1 = satirlar(t.db(), sql, 1), a2 = satirlar(t.db(), sql, 2);
        ASSERT_EQ(a1.size(), a2.size());
        // Compared row by row with the index, so a failure names the first row that differs.
        for (int i = 0; i < a1.size(); ++i) ASSERT_EQ(a1[i], a2[i]) << "row " << i;
    }
    // The same run again finds every row in place and writes nothing, whichever way the rows are
    // read and written (client library, or QSqlQuery as with any other driver).
    for (bool istemci : {true, false}) {
        SCOPED_TRACE(istemci ? "client library" : "QSqlQuery");
        // true reads and writes through the client library and false through QSqlQuery.
        BulkStatement::setClientApi(istemci);
        HesapSonucu tekrar;
        ASSERT_TRUE(RaporHesapla(t.db(), a, &tekrar, &hata)) << hata.toStdString();
        // Set back to true right after the run, so the rest of the code uses the client library
        // again.
        BulkStatement::setClientApi(true);
        // a still carries user 2, so the rerun finds every row of the bulk form's run unchanged
        // and counts them all as the same.
        EXPECT_EQ(tekrar.yazim.ayni, toplu.gunSatiri + toplu.hareketSatiri);
        EXPECT_EQ(tekrar.yazim.guncellenen + tekrar.yazim.eklenen + tekrar.yazim.silinen, 0);
    }
    // The reruns left user 2's rows equal to user 1's.
    for (const QString& sql : {gun, hareket}) ASSERT_EQ(satirlar(t.db(), sql, 1), satirlar(t.db(), sql, 2));
    // The month holds the kinds of day the rules distinguish.
    for (const char* kosul : {"Durum='DEVAMSIZ'", "Durum like 'Yıllık İzin%'", "Durum='Resmi Tatil'", "GecGelme is not null",
                              "ErkenCikma is not null", "FazlaMesai is not null", "Vardiya='Gece Vardiyası'",
                              "Vardiya='Önceki Gün Gecesi'", "Vardiya='Akşam Vardiyası'"}) {
        // Each condition must match at least one row of user 2. This way the generated month
        // covers absence, leave, public holiday, lateness, early exit, overtime and the night,
        // previous-night and evening shifts.
        EXPECT_GT(t.db().scalar(QStringLiteral("select count(*) from raporpersonelgun where KullaniciID=2 and ") +
                                QString::fromUtf8(kosul)).toInt(), 0) << kosul;
    }
}

// Time values as the computation reads them: QTime from the driver, or texts.
TEST(RaporSaatTest, TimeValuesToMinutesAndSeconds) {
    struct Durum {
        QVariant deger;
        int dakika, gecisDakikasi, saniye;
    };
    const int E = RaporSaat::Eksik;
    const Durum durumlar[] = {
        {QTime(8, 20, 30), 500, 500, 30030},
        {QStringLiteral("08:20:30"), 500, 500, 30030},
        {QStringLiteral("8:20"), 500, 500, 30000},
        {QStringLiteral(" 08:05 "), 485, 485, 29100},
        {QStringLiteral("25:10:00"), 1510, 1510, 90600},
        {QStringLiteral("-01:30"), -90, -30, -1800},
        {QStringLiteral("08:2x:00"), 0, E, -1},
        {QStringLiteral("ab:cd:ef"), 0, E, -1},
        {QStringLiteral(""), 0, E, -1},
        {QVariant(), 0, E, -1},
        {QTime(), 0, E, -1},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.deger.toString().toStdString());
        EXPECT_EQ(RaporSaat::dakika(d.deger), d.dakika);
        EXPECT_EQ(RaporSaat::gecisDakikasi(d.deger), d.gecisDakikasi);
        EXPECT_EQ(RaporSaat::saniye(d.deger), d.saniye);
    }
}

// A run over rows the user already has (another period, other persons, data changed since)
// leaves the same rows, in the same id order, as a run that starts without them; another user's
// rows stay as they were.
TEST(RaporHesaplaFormlari, EarlierRowsEndAsAFreshRun) {
    ensureCoreApp();
    TestDatabase t(TestDatabase::SharedTables);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    PuantajVerisiAyarlari v;
    v.kisiSayisi = 40;
    QString hata;
    ASSERT_TRUE(PuantajVerisiUret(t.db(), v, &hata)) << hata.toStdString();
    struct Adim {
        const char* ad;
        int ilkGun, sonGun;    // days of the month
        const char* secim;
        const char* degisiklik;   // run before, ';'-separated
    };
    // The steps run in order for user 2, each on top of the rows left by the steps before. The
    // data changes of step two stay for every later step, and "nobody" ends with an empty
    // selection.
    const Adim adimlar[] = {
        {"whole month", 1, 31, "", ""},
        {"passes removed, added early in the month, a leave, a renamed person", 1, 31, "",
         "delete from hareketler where PersonelId=3 and Tarih between '2026-03-10' and '2026-03-12';"
         "insert into hareketler (PersonelId,Tarih,GirisSaat,CikisSaat,GirisCihazID) values (2,'2026-03-02','12:00','12:30',1);"
         "insert into personelizin (PersonelID,Tarih,GunIciIzin,Aciklama,TatilId) values (4,'2026-03-05',0,'Nikah',5);"
         "update personel set Adi='Yeni Ad' where id=6"},
        {"a shorter period", 5, 12, "", ""},
        {"fewer persons", 5, 12, "('2','5','7')", ""},
        {"the whole month again", 1, 31, "", ""},
        {"a later period overlapping the end", 20, 31, "", ""},
        {"nobody", 1, 31, "('')", ""},
    };
    // ilkGun and sonGun count from the generated start date: day 1 is v.baslangic itself and day 5
    // is four days later.
    auto ayarlar = [&](const Adim& d, int kullanici) {
        HesapAyarlari a;
        a.baslangic = v.baslangic.addDays(d.ilkGun - 1);
        a.bitis = v.baslangic.addDays(d.sonGun - 1);
        a.secim = QString::fromUtf8(d.secim);
        a.kullaniciId = kullanici;
        return a;
    };
    const QString gun = QStringLiteral("select RaporID, PersonelID, Tarih, KartNo, SicilNo, Adi, Soyadi, Durum, Vardiya, "
                                       "GecGelme, ErkenCikma, FazlaMesai, NormalCalisma from raporpersonelgun where "
                                       "KullaniciID=? order by id");
    const QString hareket = QStringLiteral("select RaporID, GirisSaat, GirisMudahale, GirisCihaz, GirisCihazID, CikisSaat, "
                                           "CikisMudahale, CikisCihaz, CikisCihazID from raporpersonelhareket where "
                                           "KullaniciID=? order by id");
    // User 9's rows, ids included, must outlive every step of user 2.
    ASSERT_TRUE(RaporHesapla(t.db(), ayarlar(adimlar[2], 9), nullptr, &hata)) << hata.toStdString();
    // These queries include id, so the final check also catches rows rewritten under new ids, not
    // only changed values.
    const QString baskaGun = QStringLiteral("select id, Tarih, Durum from raporpersonelgun where KullaniciID=? order by id");
    const QString baskaHareket = QStringLiteral("select id, RaporID, GirisSaat from raporpersonelhareket where KullaniciID=? order by id");
    const QStringList baskaGunler = satirlar(t.db(), baskaGun, 9), baskaHareketler = satirlar(t.db(), baskaHareket, 9);
    // A non-empty snapshot is required so the final check cannot pass on empty lists.
    ASSERT_FALSE(baskaGunler.isEmpty());
    for (const Adim& d : adimlar) {
        SCOPED_TRACE(d.ad);
        // The data changes run before both users' runs of this step.
        for (const QString& sql : QString::fromUtf8(d.degisiklik).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            ASSERT_TRUE(t.db().run(sql, {}, &hata)) << hata.toStdString();
        HesapSonucu onceki, taze;
        // User 2 runs on top of whatever rows the earlier steps left.
        ASSERT_TRUE(RaporHesapla(t.db(), ayarlar(d, 2), &onceki, &hata)) << hata.toStdString();
        // User 3's rows are deleted first so that its run starts empty.
        for (const char* tablo : {"raporpersonelgun", "raporpersonelhareket"})
            ASSERT_TRUE(t.db().run(QStringLiteral("delete from %1 where KullaniciID=3").arg(QLatin1String(tablo))));
        ASSERT_TRUE(RaporHesapla(t.db(), ayarlar(d, 3), &taze, &hata)) << hata.toStdString();
        // A run from empty inserts every row, so eklenen equals the day rows plus the pass rows.
        EXPECT_EQ(taze.yazim.eklenen, taze.gunSatiri + taze.hareketSatiri);
        for (const QString& sql : {gun, hareket}) {
            // The selected columns leave out id, since the two users' rows have different ids, but
            // ordering by id still makes the order count.
            const QStringList a2 = satirlar(t.db(), sql, 2), a3 = satirlar(t.db(), sql, 3);
            ASSERT_EQ(a2.size(), a3.size());
            for (int i = 0; i < a2.size(); ++i) ASSERT_EQ(a2[i], a3[i]) << "row " << i;
        }
    }
    EXPECT_EQ(satirlar(t.db(), baskaGun, 9), baskaGunler);
    EXPECT_EQ(satirlar(t.db(), baskaHareket, 9), baskaHareketler);
}

} // namespace
