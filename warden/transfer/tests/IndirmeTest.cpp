// Terminal records end to end with terminal-sim: card/fingerprint and face downloads, the
// backup files, the processing into passes, and a terminal that dies during its download.
#include "CoreApp.h"
#include "FaceCihazAktarimi.h"
#include "KartCihazAktarimi.h"
#include "SimProcess.h"
#include "TcpCardTerminal.h"
#include "TransferTestVerisi.h"
#include "VeritabaninaIsle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace TransferTestVerisi;

namespace {

// SetUp empties the terminal table so each test lists only the terminals it adds itself. The
// settings object points the program folder and the transfer file into the temporary folder.
class IndirmeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureCoreApp();
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        QString e;
        // kur stages the test data the processing checks rely on, such as card 42 belonging to
        // person 5.
        ASSERT_TRUE(kur(tdb.db(), &e)) << e.toStdString();
        ASSERT_TRUE(tdb.db().run(QStringLiteral("delete from access_cihazlar")));
        a.programKlasoru = dir.path();
        a.aktarimDosyasi = dir.filePath(QStringLiteral("Hareketler.txt"));
    }
    // A terminal row pointing at the simulator (port 1 when the terminal is not simulated).
    void cihazEkle(int no, int gcd = 0, int secim = 1) {
        // The Protokol column takes the fixture's protokol, which IndirmeTuru sets from its
        // parameter before any test body adds a row.
        ASSERT_TRUE(tdb.db().run(
            QStringLiteral("insert into access_cihazlar (CihazNo, Adi, BaglantiTipi, MakineNo, IpAdres, IPPort, Parola, "
                           "GirisCikisDurum, Secim, KapiGrupID, Protokol) values (?, ?, 1, 1, '127.0.0.1', ?, '0', ?, ?, 1, ?)"),
            {no, QStringLiteral("Cihaz %1").arg(no), sim.running() && sim.port(no) ? int(sim.port(no)) : 1, gcd, secim,
             protokol}));
    }
    // Fails at once, naming the command, when the simulator rejects it.
    void komut(const QString& c) { ASSERT_TRUE(sim.command(c).ok) << c.toStdString(); }
    // The "<missing>" marker lets a comparison tell a file that was never written from an empty
    // one.
    QByteArray oku(const QString& yol) {
        QFile f(yol);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Uses KartCihaziYap as the terminal factory; tests that need a shorter call timeout pass a
    // factory of their own.
    KartIndirmeSonucu indir(const KartIndirmeSecenekleri& s = {}, const TransferGozlemci& g = {}) {
        return KartCihazlarindanIndir(tdb.db(), a, s, KartCihaziYap, g);
    }
    // Today's backup file in the temporary folder; downloads on the same day write to the same
    // file.
    QString yedekYolu() const { return IndirmeYedegi(dir.path(), QDate::currentDate()); }

    TestDatabase tdb{TestDatabase::SharedTablesUpgraded};
    QTemporaryDir dir;
    TransferAyarlari a;
    SimProcess sim;
    int protokol = 0;   // of the rows cihazEkle adds
};

// Runs each TEST_P once per simTurleri() entry, which gives the simulator type name, the row's
// protocol and bayrakli().
class IndirmeTuru : public IndirmeTest, public ::testing::WithParamInterface<SimTuru> {
protected:
    void SetUp() override {
        IndirmeTest::SetUp();
        protokol = GetParam().protokol;
    }
    // Starts the simulator with one terminal n of the parameter's type.
    bool baslat(int n) { return sim.start({{n, QString::fromLatin1(GetParam().tur)}}); }
};
INSTANTIATE_TEST_SUITE_P(Turler, IndirmeTuru, simTurleri(), turAdi);

} // namespace

TEST_P(IndirmeTuru, KartKayitlariIndirilirYedeklenirGeciseDoner) {
    // Once staging straight into access_transfer and once through the transfer file. Each pass
    // restarts the simulator and clears the tables and today's backup, so the second pass starts
    // from nothing.
    for (const bool tabloKayit : {true, false}) {
        SCOPED_TRACE(tabloKayit ? "TabloKayit" : "transfer file");
        ASSERT_TRUE(baslat(1)) << sim.lastError().toStdString();
        ASSERT_TRUE(tdb.db().run(QStringLiteral("delete from access_cihazlar")));
        ASSERT_TRUE(tdb.db().run(QStringLiteral("delete from access_hareketler")));
        ASSERT_TRUE(tdb.db().run(QStringLiteral("delete from access_transfer")));
        QFile::remove(yedekYolu());
        cihazEkle(1);
        a.tabloKayit = tabloKayit;
        komut(QStringLiteral("log 1 42 1 2026-12-13 08:15:00"));       // state 0: entry
        komut(QStringLiteral("log 1 42 1281 2026-12-13 17:30:05"));    // state 5: exit
        komut(QStringLiteral("log 1 1234567 1 2026-12-13 09:00:00"));  // person number 234567
        komut(QStringLiteral("log 1 0 1 2026-12-13 10:00:00"));        // enrolment 0: skipped

        const KartIndirmeSonucu r = indir();
        ASSERT_TRUE(r.basarili) << r.hata.toStdString();
        ASSERT_EQ(r.cihazlar.size(), 1);
        EXPECT_EQ(r.cihazlar[0].durum, CihazIndirmeSonucu::Tamamlandi);
        // 4 records are delivered and 3 are valid, because enrolment 0 is dropped. Lines come out
        // in time order, not in the order they were logged.
        EXPECT_EQ(r.cihazlar[0].teslim, 4);
        EXPECT_EQ(r.cihazlar[0].gecerli, 3);
        const QByteArray beklenen = "001,000042,1,2026/12/13,08:15:00\r\n"
                                    "001,234567,1,2026/12/13,09:00:00\r\n"
                                    "001,000042,0,2026/12/13,17:30:05\r\n";
        // The backup gets the lines in both modes; the transfer file only when TabloKayit is off.
        EXPECT_EQ(oku(yedekYolu()), beklenen);
        EXPECT_EQ(oku(a.aktarimDosyasi), tabloKayit ? QByteArray("<missing>") : beklenen);
        // cihaz_hareket is empty once a download has completed.
        EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select count(*) from cihaz_hareket")), QStringList{"0"});
        EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select CihazNo, BaglantiDurumu, AktarilanKayitSayisi, Aciklama, "
                                                    "TransferDurumu from cihaz_durum d join access_cihazlar c using (CihazNo) "
                                                    "order by d.id desc limit 1")),
                  QStringList{QString::fromUtf8("1|1|4|Aktarım Tamamlandı|100")});

        TransferSayaclari s;
        const VeritabaninaIsleSonucu v = VeritabaninaIsle(tdb.db(), a, s, QDate::currentDate());
        ASSERT_TRUE(v.basarili) << v.hata.toStdString();
        // Only the file pass reads lines from the file; in both passes three records are processed
        // and one fails.
        EXPECT_EQ(s.dosyadanAlinan, tabloKayit ? 0 : 3);
        EXPECT_EQ(s.islenen, 3);
        EXPECT_EQ(s.hatali, 1);
        EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select PersonelID, Tarih, Saat, CihazID, GirisCikisDurum from "
                                                    "access_hareketler order by id")),
                  (QStringList{"5|2026-12-13|08:15:00|1|1", "5|2026-12-13|17:30:00|1|2"}));
        EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select KartNo, HataNo from access_transfer")),
                  QStringList{"234567|2"});

        // Read records are no longer new: the next download brings nothing and writes no line.
        const KartIndirmeSonucu ikinci = indir();
        EXPECT_EQ(ikinci.cihazlar.value(0).teslim, 0);
        EXPECT_EQ(oku(yedekYolu()), beklenen);
        // The file is removed and the simulator stopped so that nothing carries over into a later
        // pass.
        if (!tabloKayit) QFile::remove(a.aktarimDosyasi);
        sim.stop();
    }
}

TEST_F(IndirmeTest, YedeklerTarihAraligiylaAlinir) {
    ASSERT_TRUE(sim.start({{1, "card"}})) << sim.lastError().toStdString();
    cihazEkle(1, 1);   // entry terminal: the verify mode is kept whole
    komut(QStringLiteral("log 1 42 1281 2026-12-10 08:00:00"));
    komut(QStringLiteral("log 1 42 1281 2026-12-11 08:00:00"));
    komut(QStringLiteral("log 1 42 1281 2026-12-12 08:00:00"));
    // This first download marks all three records as read on the terminal.
    ASSERT_TRUE(indir().basarili);   // everything read once, nothing new left
    ASSERT_TRUE(tdb.db().run(QStringLiteral("delete from access_transfer")));
    KartIndirmeSecenekleri s;
    // tumKayitlar re-reads records already read. All three are delivered, but only the two on or
    // after the start date are counted and staged.
    s.tumKayitlar = true;
    s.baslangic = QDate(2026, 12, 11);
    const KartIndirmeSonucu r = indir(s);
    ASSERT_TRUE(r.basarili) << r.hata.toStdString();
    EXPECT_EQ(r.cihazlar.value(0).teslim, 3);
    EXPECT_EQ(r.cihazlar.value(0).gecerli, 2);
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select KartNo, Tarih, GCDurum from access_transfer order by id")),
              (QStringList{"000042|2026/12/11|1", "000042|2026/12/12|1"}));
}

TEST_F(IndirmeTest, OlenCihazinOkunanlariKalirSiradakiyleDevamEdilir) {
    ASSERT_TRUE(sim.start({{1, "card"}, {2, "card"}, {4, "card"}})) << sim.lastError().toStdString();
    cihazEkle(1);
    cihazEkle(2);
    cihazEkle(3);   // no terminal listens there
    cihazEkle(4);
    komut(QStringLiteral("genlogs 1 10"));
    komut(QStringLiteral("genlogs 2 9000"));
    komut(QStringLiteral("genlogs 4 10"));
    // Terminal 2 goes down once part of its records were read.
    bool dustu = false;
    TransferGozlemci g;
    // The hook runs while the download is in progress. The first time terminal 2's new-record
    // count has dropped below 9000, meaning part of it was read, the terminal is taken down once.
    g.olayIsle = [&] {
        if (dustu) return;
        const QStringList sayi = sim.command(QStringLiteral("logcount 2")).text.split(' ');
        if (sayi.value(1).toInt() < 9000) {
            dustu = true;
            sim.command(QStringLiteral("down 2"));
        }
    };
    const KartIndirmeSonucu r = indir({}, g);
    ASSERT_TRUE(r.basarili) << r.hata.toStdString();
    ASSERT_TRUE(dustu);
    ASSERT_EQ(r.cihazlar.size(), 4);
    EXPECT_EQ(r.cihazlar[0].durum, CihazIndirmeSonucu::Tamamlandi);
    // Statuses keep the terminals' order: 2 broke mid-read, 3 was never reached, and 4 was still
    // read after them.
    EXPECT_EQ(r.cihazlar[1].durum, CihazIndirmeSonucu::YaridaKaldi);
    EXPECT_EQ(r.cihazlar[2].durum, CihazIndirmeSonucu::Baglanamadi);
    EXPECT_EQ(r.cihazlar[3].durum, CihazIndirmeSonucu::Tamamlandi);
    const int okunan = r.cihazlar[1].teslim;
    EXPECT_GT(okunan, 0);
    EXPECT_LT(okunan, 9000);
    // Every record terminal 2 delivered is staged.
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select CihazNo, count(*) from access_transfer group by CihazNo "
                                                "order by CihazNo")),
              (QStringList{"1|10", QStringLiteral("2|%1").arg(okunan), "4|10"}));
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select c.CihazNo, BaglantiDurumu, AktarilanKayitSayisi from cihaz_durum d "
                                                "join access_cihazlar c on c.id=d.CihazID order by d.id")),
              (QStringList{"1|1|10", QStringLiteral("2|1|%1").arg(okunan), "3|2|0", "4|1|10"}));
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select Aciklama from access_cihazlar order by CihazNo")),
              (QStringList{QString::fromUtf8("Aktarım Tamamlandı"), QString::fromUtf8("Bağlantı Koptu"),
                           QString::fromUtf8("Bağlantı Kurulamadı"), QString::fromUtf8("Aktarım Tamamlandı")}));
    // The terminal back up: what it did not deliver is still new there.
    komut(QStringLiteral("up 2"));
    // GE rather than EQ: a batch that was read but not confirmed stays new, so the sum can exceed
    // 9000.
    EXPECT_GE(sim.command(QStringLiteral("logcount 2")).text.split(' ').value(1).toInt() + okunan, 9000);
}

TEST_F(IndirmeTest, YuzKayitlariDosyayaOradanGeciseDoner) {
    ASSERT_TRUE(sim.start({{3, "face"}})) << sim.lastError().toStdString();
    cihazEkle(3);
    // With GirisCikisDurum 0 on the row, status 2 comes out as flag 0 and status 1 as flag 1.
    komut(QStringLiteral("face 3 42 2010-05-23 08:15:00 2 0"));
    komut(QStringLiteral("face 3 12 2010-05-23 09:00:00 1 0"));
    const QString klasor = QFileInfo(SimProcess::binaryPath()).absolutePath();
    ASSERT_FALSE(FaceKutuphanesi::bul(klasor).isEmpty());
    const FaceIndirmeSonucu r = FaceCihazlarindanIndir(tdb.db(), a, klasor);
    ASSERT_TRUE(r.basarili) << r.hata.toStdString();
    ASSERT_EQ(r.cihazlar.size(), 1);
    EXPECT_EQ(r.cihazlar[0].durum, FaceCihazSonucu::Tamamlandi);
    // A complete download erases the terminal's records, which the empty faces list confirms.
    EXPECT_TRUE(r.cihazlar[0].silindi);
    const QByteArray beklenen = "003,000042,0,2010/05/23 08:15:00\r\n003,000012,1,2010/05/23 09:00:00\r\n";
    EXPECT_EQ(oku(a.aktarimDosyasi), beklenen);
    EXPECT_EQ(oku(yedekYolu()), beklenen);
    EXPECT_TRUE(sim.commandLines(QStringLiteral("faces 3")).lines.isEmpty());

    TransferSayaclari s;
    ASSERT_TRUE(VeritabaninaIsle(tdb.db(), a, s, QDate::currentDate()).basarili);
    EXPECT_EQ(s.dosyadanAlinan, 2);
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select PersonelID, Tarih, Saat, CihazID, GirisCikisDurum from "
                                                "access_hareketler")),
              QStringList{"5|2010-05-23|08:15:00|3|2"});
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select KartNo, HataNo from access_transfer")), QStringList{"000012|2"});

    // A terminal that cannot be reached is not erased and writes nothing.
    komut(QStringLiteral("down 3"));
    const FaceIndirmeSonucu r2 = FaceCihazlarindanIndir(tdb.db(), a, klasor);
    EXPECT_EQ(r2.cihazlar.value(0).durum, FaceCihazSonucu::Baglanamadi);
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select Aciklama from access_cihazlar")),
              QStringList{QString::fromUtf8("Bağlantı kurulamadı")});
}

TEST(FaceSonucTest, KesikVeBozukSonuclar) {
    struct Durum {
        const char* sonuc;
        int gcd;
        QStringList satirlar;
    };
    // Cases in order: no records; status 2 with GirisCikisDurum 0 and with 1; id 0 and a time
    // without seconds dropped; an unknown key; no End line; an unclosed quote, still read as flag
    // 1; and bytes that are not a result at all.
    const Durum durumlar[] = {
        {"Return result=\"success\"\nEnd", 0, {}},
        {"Return result=\"success\"\n id=\"12\" time=\"2010-05-23 08:15:00\" status=\"2\"\nEnd", 0,
         {"001,000012,0,2010/05/23 08:15:00"}},
        {"Return result=\"success\"\n id=\"12\" time=\"2010-05-23 08:15:00\" status=\"2\"\nEnd", 1,
         {"001,000012,1,2010/05/23 08:15:00"}},
        {"Return result=\"success\"\n id=\"0\" time=\"2010-05-23 08:15:00\"\n id=\"5\" time=\"2010-05-23 08:15\"\nEnd", 0, {}},
        {"Return result=\"success\"\n userid=\"12\" time=\"2010-05-23 08:15:00\"\nEnd", 0, {}},
        {"Return result=\"success\"\n id=\"12\" time=\"2010-05-23 08:15:00", 0, {}},        // no closing line
        {"Return result=\"success\"\n id=\"12\" time=\"2010-05-23 08:15:00\nEnd", 0,
         {"001,000012,1,2010/05/23 08:15:00"}},                                               // unclosed quote
        {"\x01\x02garbage\n\xff id=\"x\" time=\"\"\n", 0, {}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.sonuc);
        // The second argument shows up as terminal 001 in every line produced.
        EXPECT_EQ(FaceSatirlari(QString::fromLatin1(d.sonuc), 1, d.gcd, 1), d.satirlar);
    }
    // Only a result that reached its closing line lets the terminal's records be erased.
    EXPECT_TRUE(FaceSonucuTam("Return result=\"success\"\nEnd"));
    EXPECT_TRUE(FaceSonucuTam("Return result=\"success\"\nRecord id=\"12\" time=\"2010-05-23 08:15:00\"\nEnd\n"));
    EXPECT_FALSE(FaceSonucuTam("Return result=\"success\"\nRecord id=\"12\" time=\"2010-05-23 08:15:00\""));
    EXPECT_FALSE(FaceSonucuTam("Return result=\"success\"\nRecord id=\"12\" time=\"2010-05-23 08:15:00\"\nRecord id=\"13"));
}

TEST_F(IndirmeTest, BakimIslemleri) {
    ASSERT_TRUE(sim.start({{1, "card"}})) << sim.lastError().toStdString();
    cihazEkle(1);
    komut(QStringLiteral("user 1 5 Ali Veli"));
    komut(QStringLiteral("credential 1 5 11 12345 14"));
    komut(QStringLiteral("credential 1 5 10 999 14"));
    komut(QStringLiteral("log 1 5 1 2026-12-13 08:00:00"));
    KartCihazi c;
    QString e;
    ASSERT_TRUE(KartCihaziOku(tdb.db(), tdb.db().scalar("select id from access_cihazlar").toInt(), c, &e)) << e.toStdString();
    TcpCardTerminal t;
    // The test checks first that the terminal answers before any maintenance runs.
    EXPECT_TRUE(KartCihaziBakim::baglantiTest(t, c));
    using KartCihaziBakim::BakimSonucu;
    EXPECT_EQ(KartCihaziBakim::yetkilileriSil(t, c), BakimSonucu::Tamam);
    for (const QString& satir : sim.commandLines(QStringLiteral("userinfo 1 5")).lines)
        if (satir.startsWith(QLatin1String("entry"))) EXPECT_EQ(satir.section(' ', 2, 2), "0") << satir.toStdString();
    EXPECT_EQ(sim.command(QStringLiteral("active 1")).text, "1");   // the terminal works again afterwards
    EXPECT_EQ(KartCihaziBakim::hareketleriSil(tdb.db(), t, c), BakimSonucu::Tamam);
    // logcount "0 0": no records left, none new.
    EXPECT_EQ(sim.command(QStringLiteral("logcount 1")).text, "0 0");
    komut(QStringLiteral("down 1"));
    EXPECT_FALSE(KartCihaziBakim::baglantiTest(t, c));
    // An unknown connection type fails before any line is opened.
    c.baglantiTipi = 7;   // no such connection type
    EXPECT_EQ(KartCihaziBakim::hareketleriSil(tdb.db(), t, c), BakimSonucu::Baglanamadi);
}

// A slow line: batches that take several call timeouts to arrive are all stored, and while the
// download runs a record the terminal no longer counts as new is always in cihaz_hareket already
// (without a flag: the row's mark never runs ahead of the rows stored).
TEST_P(IndirmeTuru, YavasHattaKayitKaybolmazTeslimEdilenHepTabloda) {
    // Waits for now: the client of the terminals' own protocol restarts its call timeout per packet,
    // not per byte, so a buffered chunk that takes longer than the timeout to arrive fails the read.
    ASSERT_TRUE(baslat(1)) << sim.lastError().toStdString();
    cihazEkle(1);
    a.tabloKayit = true;
    komut(QStringLiteral("genlogs 1 1200"));
    komut(QStringLiteral("rate 1 20000"));
    int kontrol = 0;
    TransferGozlemci g;
    QString sonIsaret;
    int isaretteTabloda = 0;
    // Runs during the download. With flagged protocols, records the terminal no longer counts as
    // new must already be in cihaz_hareket; for example, logcount "1200 700" demands at least 500
    // rows there.
    g.olayIsle = [&] {
        const int tabloda = tdb.db().scalar(QStringLiteral("select count(*) from cihaz_hareket")).toInt();
        if (GetParam().bayrakli()) {
            const QStringList sayi = sim.command(QStringLiteral("logcount 1")).text.split(' ');
            EXPECT_LE(sayi.value(0).toInt() - sayi.value(1).toInt(), tabloda);
        } else {
            // A moved mark comes with the rows it covers: a new mark, new rows.
            const QString isaret = tdb.db().scalar(QStringLiteral("select KayitIsareti from access_cihazlar")).toString();
            // Without flags, the mark stored in KayitIsareti may move only when more rows have
            // been stored since it last moved.
            if (isaret != sonIsaret) EXPECT_GT(tabloda, isaretteTabloda);
            if (isaret != sonIsaret) isaretteTabloda = tabloda;
            sonIsaret = isaret;
        }
        ++kontrol;
    };
    const KartIndirmeSonucu r = KartCihazlarindanIndir(
        tdb.db(), a, {},
        [](const KartCihazi& c) {
            auto t = KartCihaziYap(c);
            // 400 ms is far below the time one batch takes at 20000, so every batch spans several
            // timeouts.
            t->setTimeoutMs(400);   // a batch of 500 records needs about 1.5 s on this line
            return t;
        },
        g);
    ASSERT_TRUE(r.basarili) << r.hata.toStdString();
    // The checks must have run more than twice to cover several batches.
    EXPECT_GT(kontrol, 2);
    ASSERT_EQ(r.cihazlar.size(), 1);
    EXPECT_EQ(r.cihazlar[0].durum, CihazIndirmeSonucu::Tamamlandi);
    EXPECT_EQ(r.cihazlar[0].teslim, 1200);
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select count(*) from access_transfer")), QStringList{"1200"});
    if (GetParam().bayrakli()) EXPECT_EQ(sim.command(QStringLiteral("logcount 1")).text, QStringLiteral("1200 0"));
    // Nothing new is left: the next download brings nothing.
    komut(QStringLiteral("rate 1 0"));
    // The rate is lifted first so the check download is quick.
    EXPECT_EQ(indir().cihazlar.value(0).teslim, 0);
}

// A terminal that stops answering in the middle of its list is not read to its end: its status
// says so and what it let go of is stored; "Yetkilileri Sil" and the erase through a slow line, and
// a terminal that refuses the erase is not announced as erased.
TEST_F(IndirmeTest, YanitVermeyenCihazYarimKalirBakimYavasHatta) {
    ASSERT_TRUE(sim.start({{1, "card"}})) << sim.lastError().toStdString();
    cihazEkle(1);
    a.tabloKayit = true;
    komut(QStringLiteral("genlogs 1 1200"));
    bool reddedildi = false;
    TransferGozlemci g;
    g.olayIsle = [&] {
        // On the first hook call the terminal is made to refuse FetchLog, so the list stops
        // partway through.
        if (!reddedildi) sim.command(QStringLiteral("refuse 1 FetchLog 1"));
        reddedildi = true;
    };
    const KartIndirmeSonucu r = indir({}, g);
    ASSERT_TRUE(r.basarili) << r.hata.toStdString();
    ASSERT_TRUE(reddedildi);
    EXPECT_EQ(r.cihazlar.value(0).durum, CihazIndirmeSonucu::YaridaKaldi);
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select Aciklama from access_cihazlar")),
              QStringList{QString::fromUtf8("Bağlantı Koptu")});
    // The refusal is lifted so the maintenance steps below reach the terminal.
    komut(QStringLiteral("refuse 1 FetchLog 0"));

    for (int e = 1; e <= 100; ++e) komut(QStringLiteral("credential 1 %1 11 %1 3").arg(e));
    komut(QStringLiteral("rate 1 2500"));   // the 100 entries (~3 KB) take about 1.2 s to arrive
    KartCihazi c;
    QString e;
    ASSERT_TRUE(KartCihaziOku(tdb.db(), tdb.db().scalar("select id from access_cihazlar").toInt(), c, &e)) << e.toStdString();
    TcpCardTerminal t;
    // The 300 ms timeout is shorter than the reply's arrival time, so yetkilileriSil must handle a
    // reply that spans several timeouts.
    t.setTimeoutMs(300);
    using KartCihaziBakim::BakimSonucu;
    EXPECT_EQ(KartCihaziBakim::yetkilileriSil(t, c), BakimSonucu::Tamam);
    komut(QStringLiteral("rate 1 0"));
    for (const int no : {1, 100})
        EXPECT_TRUE(sim.commandLines(QStringLiteral("userinfo 1 %1").arg(no)).lines.contains(
            QStringLiteral("entry 11 0 1 %1").arg(no)));
    komut(QStringLiteral("refuse 1 EraseLogs 1"));
    // With the erase refused, the result is Yarim and the terminal keeps its records.
    EXPECT_EQ(KartCihaziBakim::hareketleriSil(tdb.db(), t, c), BakimSonucu::Yarim);
    EXPECT_NE(sim.command(QStringLiteral("logcount 1")).text, QStringLiteral("0 0"));
}
