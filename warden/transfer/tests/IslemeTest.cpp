// Processing of staged rows: the checks and their HataNo codes, duplicates, and the fast form
// against the statement-per-row form on one generated staging set.
#include "CoreApp.h"
#include "TransferIsleme.h"
#include "TransferTestVerisi.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace TransferTestVerisi;

namespace {

class IslemeTest : public ::testing::TestWithParam<IslemeBicimi> {
protected:
    void SetUp() override {
        ensureCoreApp();
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        QString e;
        ASSERT_TRUE(kur(tdb.db(), &e)) << e.toStdString();
    }
    TestDatabase tdb{TestDatabase::SharedTablesUpgraded};
};

struct Durum {
    const char* kart;
    const char* tarih;
    const char* saat;
    const char* cihaz;
    const char* gc;
    int hataNo;            // 0: a pass is written
    const char* gecis;     // "PersonelID|Tarih|Saat|CihazID|KapiID|Yon" when hataNo is 0
};

const Durum kDurumlar[] = {
    {"12345", "2010/05/23", "08:15:00", "1", "1", 0, "1|2010-05-23|08:15:00|1|1|1"},
    {"12345", "2010/05/23", "08:15", "2", "0", 0, "1|2010-05-23|08:15:00|2|2|2"},          // 0 is an exit
    {"12345", "2010/5/3", "8:05:59", "2", "2", 0, "1|2010-05-03|08:05:00|2|2|2"},          // seconds dropped
    {"12345", "2010/05/24", "09:00", "1", "", 0, "1|2010-05-24|09:00:00|1|1|1"},          // empty: entry
    {"12345", "2010/05/24", "09:01", "1", "G", 0, "1|2010-05-24|09:01:00|1|1|1"},         // letter: entry
    {"12345", "2010/05/24", "09:02", "1", "7", 0, "1|2010-05-24|09:02:00|1|1|7"},         // other numbers kept
    {"00012345", "2010/05/23", "10:00", "1", "1", 0, "1|2010-05-23|10:00:00|1|1|1"},      // leading zeros dropped
    {"67890", "2010/05/23", "10:00", "1", "1", 0, "2|2010-05-23|10:00:00|1|1|1"},         // padded to 0067890 (KartNo2)
    {"a1234", "2010/05/23", "10:00", "1", "1", 0, "3|2010-05-23|10:00:00|1|1|1"},         // server compares without case
    {"123456789012", "2010/05/23", "10:00", "1", "1", 0, "4|2010-05-23|10:00:00|1|1|1"},
    {"42", "2010/05/23", "10:00", "1", "1", 0, "5|2010-05-23|10:00:00|1|1|1"},
    {"1927/05/18", "1927/05/18", "00:00", "1", "1", 2, nullptr},                         // first valid day, no card
    {"5", "1927/05/18", "00:00", "1", "1", 0, "6|1927-05-18|00:00:00|1|1|1"},
    {"12345", "1927/05/17", "10:00", "1", "1", 1, nullptr},
    {"12345", "1920/01/01", "10:00", "1", "1", 1, nullptr},
    {"12345", "2010-05-23", "10:00", "1", "1", 1, nullptr},                               // dashes do not parse
    {"12345", "2010/02/30", "10:00", "1", "1", 1, nullptr},
    {"12345", "", "10:00", "1", "1", 1, nullptr},
    {"12345", "2010/05/23", "24:00:00", "1", "1", 1, nullptr},
    {"12345", "2010/05/23", "08.15", "1", "1", 1, nullptr},
    {"12345", "2010/05/23", "", "1", "1", 1, nullptr},
    {"A9999", "2010/05/23", "10:00", "1", "1", 2, nullptr},                               // not a number: no retry
    {"999999999999", "2010/05/23", "10:00", "1", "1", 2, nullptr},
    {"0", "2010/05/23", "10:00", "1", "1", 2, nullptr},
    {"x' or '1'='1", "2010/05/23", "10:00", "1", "1", 2, nullptr},
    {"12345", "2010/05/23", "10:00", "9", "1", 4, nullptr},
    {"12345", "2010/05/23", "10:00", "abc", "1", 4, nullptr},                             // terminal 0
    {"12345", "2010/05/23", "10:00", "3", "1", 5, nullptr},                               // group 99 missing
    {"12345", "2010/05/23", "10:00", "1", "300", 3, nullptr},                             // no pass can hold it
    {"", "", "", "", "", 1, nullptr},
};

} // namespace

TEST_P(IslemeTest, HerSatirKendiKoduylaYaDaGecisiyle) {
    for (const Durum& d : kDurumlar) {
        SCOPED_TRACE(std::string(d.kart) + " " + d.tarih + " " + d.saat + " " + d.cihaz + " " + d.gc);
        Db& db = tdb.db();
        ASSERT_TRUE(db.run(QStringLiteral("delete from access_transfer")));
        ASSERT_TRUE(db.run(QStringLiteral("delete from access_hareketler")));
        ASSERT_TRUE(sahnele(db, QString::fromUtf8(d.kart), QString::fromUtf8(d.tarih), QString::fromUtf8(d.saat),
                            QString::fromUtf8(d.cihaz), QString::fromUtf8(d.gc)));
        TransferSayaclari s;
        QString e;
        ASSERT_TRUE(TransferIsle(db, s, GetParam(), {}, &e)) << e.toStdString();
        EXPECT_EQ(s.islenen, 1);
        EXPECT_EQ(s.hatali, d.hataNo ? 1 : 0);
        const QStringList gecis = satirlar(db, QStringLiteral("select PersonelID, Tarih, Saat, CihazID, KapiID, "
                                                               "GirisCikisDurum from access_hareketler"));
        const QStringList kalan = satirlar(db, QStringLiteral("select HataNo from access_transfer"));
        if (d.hataNo) {
            EXPECT_TRUE(gecis.isEmpty()) << gecis.join(' ').toStdString();
            EXPECT_EQ(kalan, QStringList{QString::number(d.hataNo)});
        } else {
            EXPECT_EQ(gecis, QStringList{QString::fromUtf8(d.gecis)});
            EXPECT_TRUE(kalan.isEmpty());
        }
    }
}

TEST_P(IslemeTest, AyniKayitIkinciKezSadeceElleGirisiSifirlar) {
    Db& db = tdb.db();
    // A manual pass that the terminal record confirms, and one record staged twice.
    ASSERT_TRUE(db.run(QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat, ElleGiris, GirisIzin, "
                                      "CihazID, KapiID, Mesaj, GirisCikisDurum, GecisTip) values "
                                      "(1, '2010-05-23', '08:15:00', 1, 1, 1, 1, 1, 1, 0)")));
    ASSERT_TRUE(sahnele(db, "12345", "2010/05/23", "08:15", "1", "1"));
    ASSERT_TRUE(sahnele(db, "67890", "2010/05/23", "09:00", "1", "0"));
    ASSERT_TRUE(sahnele(db, "0067890", "2010/05/23", "09:00:30", "1", "0"));
    ASSERT_TRUE(sahnele(db, "12345", "2010/05/23", "09:00", "9", "1"));   // unknown terminal
    TransferSayaclari s;
    ASSERT_TRUE(TransferIsle(db, s, GetParam()));
    EXPECT_EQ(gecisler(db), (QStringList{"1|1|2010-05-23|08:15:00|0|1|1|1|1|1|0",
                                         "2|2|2010-05-23|09:00:00|0|1|1|1|1|2|1"}));
    EXPECT_EQ(s.islenen, 4);
    EXPECT_EQ(s.hatali, 1);

    // The error row waits; once its terminal exists the next run writes it.
    ASSERT_TRUE(db.run(QStringLiteral("insert into access_cihazlar (CihazNo, KapiGrupID) values (9, 2)")));
    ASSERT_TRUE(sahnele(db, "12345", "2010/05/23", "08:15:00", "1", "1"));   // staged again from a backup
    s = {};
    ASSERT_TRUE(TransferIsle(db, s, GetParam()));
    EXPECT_EQ(s.islenen, 2);
    EXPECT_EQ(s.hatali, 0);
    EXPECT_EQ(gecisler(db).size(), 3);
    EXPECT_EQ(gecisler(db).last(), "3|1|2010-05-23|09:00:00|0|1|9|2|1|1|1");
    EXPECT_TRUE(bekleyenler(db).isEmpty());
}

// A pass at 24:00:00 (a time column holds it) is not the pass of a record at midnight.
TEST_P(IslemeTest, GeceYarisiKaydi24teKiGecisSayilmaz) {
    Db& db = tdb.db();
    ASSERT_TRUE(db.run(QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat, ElleGiris, GirisIzin, "
                                      "CihazID, KapiID, Mesaj, GirisCikisDurum, GecisTip) values "
                                      "(1, '2010-05-23', '24:00:00', 1, 1, 1, 1, 1, 1, 0)")));
    ASSERT_TRUE(sahnele(db, "12345", "2010/05/23", "00:00", "1", "1"));
    TransferSayaclari s;
    ASSERT_TRUE(TransferIsle(db, s, GetParam()));
    EXPECT_EQ(satirlar(db, QStringLiteral("select PersonelID, cast(Saat as char), ElleGiris from access_hareketler "
                                          "order by id")),
              (QStringList{"1|24:00:00|1", "1|00:00:00|0"}));
    EXPECT_TRUE(bekleyenler(db).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(IkiBicim, IslemeTest, ::testing::Values(IslemeBicimi::SatirSatir, IslemeBicimi::Hizli),
                         [](const auto& i) { return i.param == IslemeBicimi::Hizli ? "Hizli" : "SatirSatir"; });

// One generated staging set processed by both forms in separate databases: the passes and the
// rows left staged must be the same, row by row, and so must the counters. The fast form runs
// twice: loading its passes from memory, and on a server that allows no local loading (as MySQL 8
// by default), where it writes them with inserts.
TEST(IslemeEsdegerlikTest, HizliBicimSatirSatirIleAyniTablolariBirakir) {
    ensureCoreApp();
    TestDatabase a(TestDatabase::SharedTablesUpgraded), b(TestDatabase::SharedTablesUpgraded),
        c(TestDatabase::SharedTablesUpgraded);
    ASSERT_TRUE(a.ok() && b.ok() && c.ok()) << a.error().toStdString() << b.error().toStdString();
    const QStringList kartlar = {"12345", "00012345", "67890", "0067890", "a1234", "A1234", "42", "000042", "5",
                                 "123456789012", "A9999", "99", "", " 12345", "12345 ", "0", "-5"};
    const QStringList tarihler = {"2010/05/23", "2010/05/24", "2010/5/23", "10/05/23", "2010-05-23", "1920/01/01",
                                  "2010/13/01", ""};
    const QStringList saatler = {"08:15", "08:15:00", "08:15:30", "8:15", "24:00", "23:59:59", "x", ""};
    const QStringList cihazlar = {"1", "2", "3", "9", "01", "", "abc"};
    const QStringList yonler = {"1", "0", "2", "", "G", "5", "300", "-1"};
    QRandomGenerator r(20261213);
    QList<QStringList> set;
    for (int i = 0; i < 3000; ++i) {
        const auto sec = [&](const QStringList& l) { return l[int(r.bounded(int(l.size())))]; };
        QStringList row{sec(kartlar), sec(tarihler), sec(saatler), sec(cihazlar), sec(yonler)};
        set << row;
        if (r.bounded(10) == 0) set << row;   // duplicates inside the run
    }
    // Cards the fast form leaves to the server.
    for (const char* kart : {"i1234", "I1234", "ı1234", "İ1234", "12-345"})
        set << QStringList{QString::fromUtf8(kart), "2010/05/23", "08:15", "1", "1"};
    for (TestDatabase* t : {&a, &b, &c}) {
        QString e;
        ASSERT_TRUE(kur(t->db(), &e)) << e.toStdString();
        // Earlier passes, some of them manual, that staged rows confirm.
        ASSERT_TRUE(t->db().run(QStringLiteral(
            "insert into access_hareketler (PersonelID, Tarih, Saat, ElleGiris, GirisIzin, CihazID, KapiID, Mesaj, "
            "GirisCikisDurum, GecisTip) values (1, '2010-05-23', '08:15:00', 1, 1, 1, 1, 1, 1, 0), "
            "(1, '2010-05-23', '08:15:00', 1, 1, 1, 1, 1, 1, 0), (6, '2010-05-24', '08:15:00', 1, 1, 2, 2, 1, 2, 0)")));
        for (const QStringList& row : set) ASSERT_TRUE(sahnele(t->db(), row[0], row[1], row[2], row[3], row[4]));
    }
    TransferSayaclari sa, sb, sc;
    QString e;
    ASSERT_TRUE(TransferIsle(a.db(), sa, IslemeBicimi::SatirSatir, {}, &e)) << e.toStdString();
    ASSERT_TRUE(TransferIsle(b.db(), sb, IslemeBicimi::Hizli, {}, &e)) << e.toStdString();
    {
        const QString eski = c.db().scalar(QStringLiteral("select @@global.local_infile")).toString();
        ASSERT_TRUE(c.db().run(QStringLiteral("set global local_infile=0"), {}, &e)) << e.toStdString();
        const bool ok = TransferIsle(c.db(), sc, IslemeBicimi::Hizli, {}, &e);
        ASSERT_TRUE(c.db().run(QStringLiteral("set global local_infile=?"), {eski.toInt()}));
        ASSERT_TRUE(ok) << e.toStdString();
    }
    for (const auto& [t, s] : {std::pair{&b, sb}, std::pair{&c, sc}}) {
        EXPECT_EQ(sa.islenen, s.islenen);
        EXPECT_EQ(sa.hatali, s.hatali);
        EXPECT_EQ(gecisler(a.db()), gecisler(t->db()));
        EXPECT_EQ(bekleyenler(a.db()), bekleyenler(t->db()));
    }
    // Every code occurs, and passes were written as well as confirmed.
    const QStringList kodlar = satirlar(a.db(), QStringLiteral("select distinct HataNo from access_transfer order by 1"));
    EXPECT_EQ(kodlar, (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_GT(gecisler(a.db()).size(), 50);
    EXPECT_EQ(satirlar(a.db(), QStringLiteral("select count(*) from access_hareketler where ElleGiris=1")),
              QStringList{"1"});   // the second of the two equal manual passes stays manual
}

// The card columns of a site database may compare under another collation than the Turkish
// one: the fast form must still find the person the server finds.
TEST(IslemeEsdegerlikTest, KartKolonununHarmanlamasiFarkliysa) {
    ensureCoreApp();
    const char* harmanlamalar[] = {"utf8mb4_general_ci", "utf8mb4_bin", "utf8mb4_general_nopad_ci"};
    for (const char* harmanlama : harmanlamalar) {
        SCOPED_TRACE(harmanlama);
        TestDatabase a(TestDatabase::SharedTablesUpgraded), b(TestDatabase::SharedTablesUpgraded);
        ASSERT_TRUE(a.ok() && b.ok()) << a.error().toStdString() << b.error().toStdString();
        for (TestDatabase* t : {&a, &b}) {
            QString e;
            ASSERT_TRUE(kur(t->db(), &e)) << e.toStdString();
            ASSERT_TRUE(t->db().run(QStringLiteral("alter table personel modify KartNo varchar(20) collate %1 default "
                                                   "NULL, modify KartNo2 varchar(20) collate %1 default NULL")
                                        .arg(QLatin1String(harmanlama)),
                                    {}, &e))
                << e.toStdString();
            ASSERT_TRUE(t->db().run(QStringLiteral("insert into personel (id, KartNo, Adi) values (7, 'I777', 'Gül'), "
                                                   "(8, '888 ', 'Hale')")));
            for (const char* kart : {"i777", "I777", "a1234", "A1234", "888", "888 ", "12345"})
                ASSERT_TRUE(sahnele(t->db(), QString::fromUtf8(kart), "2010/05/23", "08:15", "1", "1"));
        }
        TransferSayaclari sa, sb;
        ASSERT_TRUE(TransferIsle(a.db(), sa, IslemeBicimi::SatirSatir));
        ASSERT_TRUE(TransferIsle(b.db(), sb, IslemeBicimi::Hizli));
        EXPECT_EQ(gecisler(a.db()), gecisler(b.db()));
        EXPECT_EQ(bekleyenler(a.db()), bekleyenler(b.db()));
    }
}

// With a card the server must compare, every check asks the server: the screen still gets its
// events and a moving bar while the checks run, before the first pass is written.
TEST(IslemeIlerlemeTest, SunucuyaSorulanKartlardaBarIlerler) {
    ensureCoreApp();
    TestDatabase t(TestDatabase::SharedTablesUpgraded);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    QString e;
    ASSERT_TRUE(kur(t.db(), &e)) << e.toStdString();
    ASSERT_TRUE(t.db().run(QStringLiteral("insert into personel (id, KartNo, Adi) values (9, 'K-9', 'Oya')")));
    constexpr int kSatir = 500;
    for (int i = 0; i < kSatir; ++i)
        ASSERT_TRUE(sahnele(t.db(), QStringLiteral("K-9"), "2010/05/23", QStringLiteral("08:%1").arg(i % 60, 2, 10, QLatin1Char('0')),
                            "1", "1"));
    int olay = 0, yazilmadanOnce = 0, sonDeger = -1, sonToplam = 0;
    bool geriGitmedi = true;
    TransferGozlemci g;
    g.olayIsle = [&] { ++olay; };
    g.ilerleme = [&](int yapilan, int toplam) {
        if (yapilan > 0 && yapilan < toplam &&
            TransferTestVerisi::satirlar(t.db(), QStringLiteral("select count(*) from access_hareketler")) == QStringList{"0"})
            ++yazilmadanOnce;
        if (toplam == sonToplam && yapilan < sonDeger) geriGitmedi = false;
        sonDeger = yapilan;
        sonToplam = toplam;
    };
    TransferSayaclari sayac;
    ASSERT_TRUE(TransferIsle(t.db(), sayac, IslemeBicimi::Hizli, g, &e)) << e.toStdString();
    EXPECT_EQ(sayac.islenen, kSatir);
    EXPECT_GE(yazilmadanOnce, 3);
    EXPECT_GE(olay, 4);
    EXPECT_TRUE(geriGitmedi);
    EXPECT_EQ(sonDeger, sonToplam);
}

TEST(CihazHareketiTest, SatirlarDonusturulupTasinir) {
    ensureCoreApp();
    TestDatabase t(TestDatabase::SharedTablesUpgraded);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    Db& db = t.db();
    QString e;
    ASSERT_TRUE(kur(db, &e)) << e.toStdString();
    ASSERT_TRUE(db.run(QStringLiteral(
        "insert into cihaz_hareket (Tarih, Saat, PersonelId, GirisCikis, CihazGCDurum, OnayTipi, Cihazno, CihazHarf) "
        "values ('2010-05-23', '08:15:00', '000042', 1, 0, 1, 1, '1'), ('2010-05-23', '17:30:05', '000042', 2, 0, 1, 1, '1')")));
    ASSERT_TRUE(CihazHareketleriniAktar(db, &e)) << e.toStdString();
    EXPECT_EQ(bekleyenler(db), (QStringList{"1|000042|2010/05/23|08:15:00|1|1|0|0", "2|000042|2010/05/23|17:30:05|1|0|0|0"}));
    EXPECT_EQ(satirlar(db, QStringLiteral("select count(*) from cihaz_hareket")), QStringList{"0"});
    TransferSayaclari s;
    ASSERT_TRUE(TransferIsle(db, s));
    EXPECT_EQ(gecisler(db), (QStringList{"1|5|2010-05-23|08:15:00|0|1|1|1|1|1|1", "2|5|2010-05-23|17:30:00|0|1|1|1|1|2|1"}));
}

// A download killed anywhere in its copy into access_transfer: the next run (a download's copy,
// or the processing) completes it and every record is staged, and becomes a pass, once.
TEST(CihazHareketiTest, YarimKalanKopyaBirKezTamamlanir) {
    ensureCoreApp();
    struct Durum {
        const char* ne;
        int kopyalanan;       // of the 4 marked rows already copied when the run died
        bool islemeOnce;      // the processing ran before the next download
    };
    const Durum durumlar[] = {
        {"killed after marking", 0, false},
        {"killed in the middle of the copy", 2, false},
        {"killed before the delete", 4, false},
        {"killed before the delete, processing next", 4, true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        TestDatabase t(TestDatabase::SharedTablesUpgraded);
        ASSERT_TRUE(t.ok()) << t.error().toStdString();
        Db& db = t.db();
        QString e;
        ASSERT_TRUE(kur(db, &e)) << e.toStdString();
        ASSERT_TRUE(db.run(QStringLiteral(
            "insert into cihaz_hareket (Tarih, Saat, PersonelId, GirisCikis, Cihazno) values "
            "('2010-05-23', '08:15:00', '000042', 1, 1), ('2010-05-23', '09:15:00', '000042', 2, 1), "
            "('2010-05-23', '10:15:00', '000042', 1, 1), ('2010-05-23', '11:15:00', '000042', 2, 1)")));
        // The dead run's state: its mark on the rows and part of the copy done.
        const QString isaret = CihazHareketleriniIsaretle(db, &e);
        ASSERT_FALSE(isaret.isEmpty()) << e.toStdString();
        ASSERT_TRUE(db.run(QStringLiteral("insert into access_transfer (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, "
                                          "HataNo, KaynakNo) select PersonelID, DATE_FORMAT(Tarih,'%Y/%m/%d'), Saat, "
                                          "CihazNo, if (GirisCikis=2,'0','1'), '0', '0', concat(AktarimNo, '/', ID) "
                                          "from cihaz_hareket order by ID limit ?"),
                           {d.kopyalanan}));
        TransferSayaclari s;
        if (d.islemeOnce) ASSERT_TRUE(TransferIsle(db, s, IslemeBicimi::Hizli, {}, &e)) << e.toStdString();
        // A new record came meanwhile; the next download moves it with the rest.
        ASSERT_TRUE(db.run(QStringLiteral("insert into cihaz_hareket (Tarih, Saat, PersonelId, GirisCikis, Cihazno) "
                                          "values ('2010-05-23', '12:15:00', '000042', 1, 1)")));
        ASSERT_TRUE(CihazHareketleriniAktar(db, &e)) << e.toStdString();
        EXPECT_EQ(satirlar(db, QStringLiteral("select count(*) from cihaz_hareket")), QStringList{"0"});
        // Staged once each (the processing would only confirm a doubled pass, so count here).
        const QString n = d.islemeOnce ? QStringLiteral("1|1") : QStringLiteral("5|5");
        EXPECT_EQ(satirlar(db, QStringLiteral("select count(*), count(distinct Saat) from access_transfer")), QStringList{n});
        ASSERT_TRUE(TransferIsle(db, s, IslemeBicimi::Hizli, {}, &e)) << e.toStdString();
        EXPECT_EQ(satirlar(db, QStringLiteral("select count(*), count(distinct Saat) from access_hareketler")),
                  QStringList{"5|5"});
        EXPECT_TRUE(bekleyenler(db).isEmpty());
    }
}
