// The transfer batch commands through the warden program, with terminal-sim playing a card
// terminal.
#include "CoreApp.h"
#include "SimProcess.h"
#include "TransferTestVerisi.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString wardenProgrami() {
    const QString dir = qEnvironmentVariable("SUITE_BIN_DIR");
    return (dir.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : dir) +
           QStringLiteral("/warden");
}

struct Cikti {
    int kod;
    QString out, err;
};

class KomutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureCoreApp();
        ASSERT_TRUE(QFile::exists(wardenProgrami())) << wardenProgrami().toStdString();
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        ASSERT_TRUE(sim.start({{11, QString::fromLatin1(simTuru().tur)}})) << sim.lastError().toStdString();
        dosya = dir.filePath(QStringLiteral("Hareketler.txt"));
        ayarYaz(QStringLiteral("TransferCihazTip=0\r\n"));
        Db& db = tdb.db();
        // The demo's online terminals are not ticked here; a card terminal and one nobody answers at.
        ASSERT_TRUE(db.run(QStringLiteral("update access_cihazlar set Secim=0")));
        ASSERT_TRUE(db.run(QStringLiteral("insert into access_cihazlar (CihazNo, Adi, BaglantiTipi, MakineNo, IpAdres, IPPort, "
                                          "GirisCikisDurum, Secim, KapiGrupID, Protokol) values "
                                          "(11, 'Kart', 1, 1, '127.0.0.1', ?, 0, 1, 2, ?), (12, 'Kapali', 1, 1, '127.0.0.1', 1, 0, 1, 2, 0)"),
                           {int(sim.port(11)), simTuru().protokol}));
    }
    // The card terminal 11 plays (our own protocol unless a case says otherwise).
    virtual SimTuru simTuru() const { return {"card", 0}; }
    void ayarYaz(const QString& ek) {
        ASSERT_TRUE(tdb.writeSettingsFile(dir.path(),
                                          QStringLiteral("[Ayarlar]\r\nAktarimDosyasi=%1\r\nTabloKayit=1\r\n%2").arg(dosya, ek)));
    }
    Cikti calistir(const QStringList& args, bool giris = true) {
        QProcess p;
        const QStringList g = giris ? QStringList{"--user", "admin", "--password", "admin123"} : QStringList{};
        p.start(wardenProgrami(), QStringList{"--dir", dir.path()} + g + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
                QString::fromLocal8Bit(p.readAllStandardError())};
    }

    TestDatabase tdb{TestDatabase::SharedTablesAndDemo};
    QTemporaryDir dir;
    QString dosya;
    SimProcess sim;
};

} // namespace

TEST_F(KomutTest, IndirIsleVeDosyadanAl) {
    ASSERT_TRUE(sim.command(QStringLiteral("log 11 101 1 2026-12-01 08:15:00")).ok);
    ASSERT_TRUE(sim.command(QStringLiteral("log 11 101 1281 2026-12-01 17:45:00")).ok);
    ASSERT_TRUE(sim.command(QStringLiteral("log 11 101 1 2026-11-01 08:00:00")).ok);

    Cikti c = calistir({"download", "--from", "2026-12-01", "--to", "2026-12-31"});
    EXPECT_EQ(c.kod, 0) << c.err.toStdString();
    EXPECT_TRUE(c.out.contains("cihaz 11 (Kart): okundu, 3 kayıt alındı, 2 kayıt saklandı")) << c.out.toStdString();
    EXPECT_TRUE(c.out.contains("cihaz 12 (Kapali): bağlantı kurulamadı")) << c.out.toStdString();

    c = calistir({"transfer", "run"});
    EXPECT_EQ(c.kod, 0) << c.err.toStdString();
    // The records went straight into the table (TabloKayit): no file is missing.
    EXPECT_FALSE(c.err.contains(QString::fromUtf8("Aktarım yapılacak veri dosyası bulunamadı"))) << c.err.toStdString();
    EXPECT_TRUE(c.out.contains("işlenen kayıt: 2\n")) << c.out.toStdString();
    EXPECT_EQ(TransferTestVerisi::satirlar(tdb.db(), QStringLiteral("select Saat, GirisCikisDurum, KapiID from access_hareketler "
                                                                    "where PersonelID=1 and Tarih='2026-12-01' order by Saat")),
              (QStringList{"08:15:00|1|2", "17:45:00|2|2"}));

    // The transfer file road: missing file is a failure of the import alone.
    c = calistir({"transfer", "import"});
    EXPECT_EQ(c.kod, 1);
    QFile f(dosya);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("011,000102,1,2026/12/02,08:00:00\r\n011,000102,0,2026/12/02,17:00:00\r\n");
    f.close();
    c = calistir({"transfer", "import"});
    EXPECT_EQ(c.kod, 0) << c.err.toStdString();
    EXPECT_EQ(c.out, "transfer dosyasından alınan satır: 2\n");
    EXPECT_EQ(QFileInfo(dosya).size(), 0);

    for (const QStringList& yanlis : {QStringList{"download", "--from", "2026-13-01"}, QStringList{"download", "x"},
                                      QStringList{"transfer"}, QStringList{"transfer", "run", "x"}}) {
        SCOPED_TRACE(yanlis.join(' ').toStdString());
        EXPECT_NE(calistir(yanlis).kod, 0);
    }
    EXPECT_NE(calistir({"transfer", "run"}, false).kod, 0);   // a login is required
}

TEST_F(KomutTest, ZamanlanmisTransferKartCihazlariyla) {
    ASSERT_TRUE(sim.command(QStringLiteral("log 11 101 1 2026-12-03 08:15:00")).ok);
    const Cikti c = calistir({"transfer", "scheduled", "gece"});
    EXPECT_EQ(c.kod, 0) << c.err.toStdString();
    EXPECT_TRUE(c.out.contains("cihaz 11 (Kart): okundu, 1 kayıt alındı, 1 kayıt saklandı")) << c.out.toStdString();
    EXPECT_TRUE(c.out.contains("işlenen kayıt: 1\n")) << c.out.toStdString();
    EXPECT_EQ(TransferTestVerisi::satirlar(tdb.db(), QStringLiteral("select count(*) from access_hareketler where "
                                                                    "PersonelID=1 and Tarih='2026-12-03'")),
              QStringList{"1"});
}

// A kill -9 of an import at any point: the next runs stage every line exactly once.
TEST_F(KomutTest, OldurulenIceAktarmaSatirlariIkiKezAlmaz) {
    constexpr int kSatir = 40000;
    QByteArray icerik;
    for (int i = 0; i < kSatir; ++i)
        icerik += QStringLiteral("011,%1,1,2026/12/02,08:00:00\r\n").arg(900000 + i).toLatin1();
    QFile f(dosya);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(icerik);
    f.close();

    const QString sayim = QStringLiteral("select count(*), count(distinct KartNo) from access_transfer");
    int yarimKalan = 0;
    bool bitti = false;
    // Kill after growing delays until a run gets through on its own.
    for (int bekle = 150; !bitti && bekle < 60000; bekle = bekle * 3 / 2) {
        QProcess p;
        p.start(wardenProgrami(), {"--dir", dir.path(), "--user", "admin", "--password", "admin123", "transfer", "import"});
        ASSERT_TRUE(p.waitForStarted());
        bitti = p.waitForFinished(bekle);
        if (!bitti) {
            p.kill();
            p.waitForFinished();
        }
        const QString n = TransferTestVerisi::satirlar(tdb.db(), sayim).value(0);
        const int alinan = n.section('|', 0, 0).toInt();
        if (alinan > 0 && alinan < kSatir) ++yarimKalan;
        EXPECT_EQ(n.section('|', 0, 0), n.section('|', 1, 1)) << "a line staged twice after a kill at " << bekle << " ms";
    }
    ASSERT_TRUE(bitti);
    EXPECT_GT(yarimKalan, 0) << "no kill landed in the middle of an import";
    EXPECT_EQ(TransferTestVerisi::satirlar(tdb.db(), sayim), QStringList{QStringLiteral("%1|%1").arg(kSatir)});
    EXPECT_EQ(QFileInfo(dosya).size(), 0);
    EXPECT_FALSE(QFile::exists(dosya + QStringLiteral(".konum")));
}

// A kill -9 of the processing at any point (it writes passes on one connection and deletes the
// staged rows on another): no pass is written twice, and a full run afterwards leaves every staged
// row as exactly one pass.
TEST_F(KomutTest, OldurulenIslemeGecisKaybetmezCiftlemez) {
    constexpr int kSatir = 40000, kKisi = 50;
    Db& db = tdb.db();
    ASSERT_TRUE(db.run(QStringLiteral("insert into personel (id, KartNo, Adi) select 100000 + seq, 9000000 + seq, 'K' "
                                      "from seq_1_to_%1").arg(kKisi)));
    // Row i: person i % 50, one minute after the row 50 before it; every row a pass of its own.
    ASSERT_TRUE(db.run(QStringLiteral(
        "insert into access_transfer (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo) select "
        "9000001 + seq % %1, date_format('2027-03-01' + interval (seq div %1) div 1440 day, '%Y/%m/%d'), "
        "time_format(sec_to_time(60 * ((seq div %1) % 1440)), '%H:%i:00'), '11', '1', '0', 0 from seq_0_to_%2")
                           .arg(kKisi)
                           .arg(kSatir - 1)));
    const QString sayim = QStringLiteral("select (select count(*) from access_hareketler where CihazID=11), "
                                         "(select count(distinct PersonelID, Tarih, Saat) from access_hareketler "
                                         "where CihazID=11), (select count(*) from access_transfer)");
    int yarimKalan = 0;
    bool bitti = false;
    for (int bekle = 150; !bitti && bekle < 60000; bekle = bekle * 3 / 2) {
        QProcess p;
        p.start(wardenProgrami(), {"--dir", dir.path(), "--user", "admin", "--password", "admin123", "transfer", "run"});
        ASSERT_TRUE(p.waitForStarted());
        bitti = p.waitForFinished(bekle);
        if (!bitti) {
            p.kill();
            p.waitForFinished();
        }
        const QStringList n = TransferTestVerisi::satirlar(db, sayim).value(0).split('|');
        ASSERT_EQ(n.size(), 3);
        EXPECT_EQ(n[0], n[1]) << "a pass written twice after a kill at " << bekle << " ms";
        if (n[0].toInt() > 0 && n[2].toInt() > 0) ++yarimKalan;
    }
    ASSERT_TRUE(bitti);
    EXPECT_GT(yarimKalan, 0) << "no kill landed in the middle of the processing";
    EXPECT_EQ(TransferTestVerisi::satirlar(db, sayim), QStringList{QStringLiteral("%1|%1|0").arg(kSatir)});
}

class KomutTuru : public KomutTest, public ::testing::WithParamInterface<SimTuru> {
protected:
    SimTuru simTuru() const override { return GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(Turler, KomutTuru, simTurleri(), turAdi);

// kill -9 of `warden download` at several points of a download over a slow line, then a full run:
// every record reaches access_transfer exactly once.
TEST_P(KomutTuru, OldurulenIndirmeKayitKaybetmezCiftlemez) {
    ASSERT_TRUE(tdb.db().run(QStringLiteral("update access_cihazlar set Secim=0 where CihazNo=12")));
    const int toplam = 3000;
    ASSERT_TRUE(sim.command(QStringLiteral("genlogs 11 %1").arg(toplam)).ok);
    ASSERT_TRUE(sim.command(QStringLiteral("rate 11 60000")).ok);   // a batch of 500 in about half a second
    // Records let go of: as the terminal counts them, or (no flag) the rows stored.
    const auto teslim = [&] {
        if (!GetParam().bayrakli())
            return tdb.db().scalar(QStringLiteral("select (select count(*) from cihaz_hareket) + "
                                                  "(select count(*) from access_transfer where CihazNo=11)")).toInt();
        const QStringList sayilar = sim.command(QStringLiteral("logcount 11")).text.split(' ');
        return sayilar.value(0).toInt() - sayilar.value(1).toInt();
    };
    const QStringList args{"--dir", dir.path(), "--user", "admin", "--password", "admin123", "download"};
    // Killed at the start, and once the terminal has let go of at least `esik` records (the next
    // batch is then on its way over the slow line).
    for (const int esik : {0, 1, 1000, 2000}) {
        SCOPED_TRACE(esik);
        QProcess p;
        p.start(wardenProgrami(), args);
        ASSERT_TRUE(p.waitForStarted());
        QElapsedTimer sure;
        sure.start();
        if (esik == 0) QThread::msleep(300);
        while (esik > 0 && teslim() < esik && sure.elapsed() < 60000 && p.state() == QProcess::Running)
            QThread::msleep(5);
        ASSERT_EQ(p.state(), QProcess::Running) << "the download ended before it could be killed";
        p.kill();
        p.waitForFinished();
    }
    const Cikti c = calistir({"download"});
    EXPECT_EQ(c.kod, 0) << c.err.toStdString();
    EXPECT_TRUE(c.out.contains("cihaz 11 (Kart): okundu")) << c.out.toStdString();
    const QString sayilar = TransferTestVerisi::satirlar(tdb.db(), QStringLiteral("select count(*), count(distinct KartNo, "
                                                                                  "Tarih, Saat) from access_transfer "
                                                                                  "where CihazNo=11")).value(0);
    EXPECT_EQ(sayilar.section('|', 1, 1).toInt(), toplam) << "records lost";
    // Without a flag, the batch and the mark are one transaction on InnoDB; on MyISAM a kill between
    // the two statements (these kill points aim at it: rows just stored) brings that batch again.
    if (GetParam().bayrakli() || TestDatabase::engine() == QLatin1String("InnoDB"))
        EXPECT_EQ(sayilar.section('|', 0, 0).toInt(), toplam) << "records doubled";
    else
        EXPECT_LE(sayilar.section('|', 0, 0).toInt(), toplam + 4 * 500) << "more than a batch per kill doubled";
    if (GetParam().bayrakli())
        EXPECT_EQ(sim.command(QStringLiteral("logcount 11")).text, QStringLiteral("%1 0").arg(toplam));
}

// Two workers at once on one terminal and on one transfer file: every record is staged once; the
// second download leaves the terminal to the first and says who holds it, the second import
// waits for the first (or says who holds the file).
TEST_F(KomutTest, IkiIsciAyniAndaCiftlemez) {
    ASSERT_TRUE(tdb.db().run(QStringLiteral("update access_cihazlar set Secim=0 where CihazNo=12")));
    const int toplam = 3000;
    ASSERT_TRUE(sim.command(QStringLiteral("genlogs 11 %1").arg(toplam)).ok);
    ASSERT_TRUE(sim.command(QStringLiteral("rate 11 60000")).ok);   // about three seconds for all
    const QStringList giris{"--dir", dir.path(), "--user", "admin", "--password", "admin123"};
    const auto ikisiBirden = [&](const QStringList& args) {
        QList<Cikti> c;
        QProcess a, b;
        a.start(wardenProgrami(), giris + args);
        b.start(wardenProgrami(), giris + args);
        EXPECT_TRUE(a.waitForFinished(120000));
        EXPECT_TRUE(b.waitForFinished(120000));
        for (QProcess* p : {&a, &b})
            c << Cikti{p->exitCode(), QString::fromLocal8Bit(p->readAllStandardOutput()),
                       QString::fromLocal8Bit(p->readAllStandardError())};
        return c;
    };
    const QList<Cikti> indirme = ikisiBirden({"download"});
    EXPECT_EQ(indirme[0].kod, 0) << indirme[0].err.toStdString();
    EXPECT_EQ(indirme[1].kod, 0) << indirme[1].err.toStdString();
    EXPECT_TRUE((indirme[0].err + indirme[1].err).contains(QStringLiteral("başka bir işlem tarafından kullanılıyor")))
        << indirme[0].err.toStdString() << indirme[1].err.toStdString();
    EXPECT_EQ(TransferTestVerisi::satirlar(tdb.db(), QStringLiteral("select count(*), count(distinct KartNo, Tarih, Saat) "
                                                                    "from access_transfer where CihazNo=11")),
              QStringList{QStringLiteral("%1|%1").arg(toplam)});
    ASSERT_TRUE(tdb.db().run(QStringLiteral("delete from access_transfer")));

    constexpr int kSatir = 20000;
    QByteArray icerik;
    for (int i = 0; i < kSatir; ++i) icerik += QStringLiteral("011,%1,1,2026/12/02,08:00:00\r\n").arg(900000 + i).toLatin1();
    QFile f(dosya);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(icerik);
    f.close();
    const QList<Cikti> ice = ikisiBirden({"transfer", "import"});
    for (const Cikti& c : ice)
        EXPECT_TRUE(c.kod == 0 || c.err.contains(QStringLiteral("başka bir işlem tarafından kullanılıyor"))) << c.err.toStdString();
    EXPECT_FALSE((ice[0].err + ice[1].err).contains(QStringLiteral("No such file"))) << (ice[0].err + ice[1].err).toStdString();
    EXPECT_EQ(TransferTestVerisi::satirlar(tdb.db(), QStringLiteral("select count(*), count(distinct KartNo) from access_transfer")),
              QStringList{QStringLiteral("%1|%1").arg(kSatir)});
}
