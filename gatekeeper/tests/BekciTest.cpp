// The database watchdog against a server of the test's own that is stopped and started again.
#include "BosPort.h"
#include "CevrimdisiYonetici.h"
#include "GatekeeperServis.h"
#include "KanalOrtami.h"
#include "PanelHareketModeli.h"
#include "PanelVerileri.h"
#include "core/Ayarlar.h"
#include "core/Db.h"
#include "core/GenelAyarlar.h"
#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "core/Schema.h"

#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
const QString Parola = QStringLiteral("bekci-test");

// A private MariaDB run through scripts/db.
class OzelSunucu {
public:
    OzelSunucu() : m_port(bosPort()) {}
    ~OzelSunucu() { komut(QStringLiteral("stop")); }
    bool baslat() { return komut(QStringLiteral("start")); }
    bool durdur() { return komut(QStringLiteral("stop")); }
    int port() const { return m_port; }
    QString cikti() const { return m_cikti; }

private:
    bool komut(const QString& k) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SUITE_DB_PASSWORD"), Parola);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        QStringList a{k, m_klasor.path()};
        if (k == QLatin1String("start")) a << QString::number(m_port);
        p.start(TestDatabase::sourceFile(QStringLiteral("scripts/db")), a);
        const bool ok = p.waitForFinished(120000) && p.exitCode() == 0;
        m_cikti = QString::fromUtf8(p.readAll());
        return ok;
    }
    QTemporaryDir m_klasor;
    int m_port = 0;
    QString m_cikti;
};


// A database of its own on `sunucu` with terminal 1 of the simulator, one person with full rights
// there (card 000001), and Ayarlar.ini pointing at it.
DbParams siteKur(KanalOrtami& o, OzelSunucu& sunucu, const QString& ad) {
    DbParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = sunucu.port();
    p.user = QStringLiteral("root");
    p.password = Parola;
    p.database = ad;
    Db db;
    QString hata;
    EXPECT_TRUE(db.open(p, &hata, true)) << hata.toStdString();
    EXPECT_TRUE(runSqlScript(db, TestDatabase::readSourceFile(QStringLiteral("db/shared_schema.sql")), &hata))
        << hata.toStdString();
    EXPECT_TRUE(allOk(Guncelle(db, false, false)));
    EXPECT_TRUE(db.run(QStringLiteral("insert into access_kapi_gruplari (id, KapiAdi) values (1, 'Ana Kapı')")));
    EXPECT_TRUE(db.run(QStringLiteral("insert into access_cihazlar (CihazNo, Adi, BaglantiTipi, IpAdres, IPPort, "
                                      "Secim, KapiGrupID) values (1, 'Kapı', 1, '127.0.0.1', ?, 1, 1)"),
                       {o.sim().port(1)}));
    EXPECT_TRUE(db.run(QStringLiteral("insert into personel (KartNo, Adi, Soyadi, Departman) values ('000001', 'A', 'B', 5)")));
    EXPECT_TRUE(db.run(QStringLiteral("insert into access_kapi_yetkileri (CihazNo, TamYetkili, GrupID, GrupTipi, "
                                      "KartYetki) values (1, 1, 5, 3, 1)")));
    AyarDosyasi d;
    d.yaz(Ayar::port, p.port);
    d.yaz(Ayar::password, p.password);
    d.yaz(Ayar::Gatekeeper_Database, p.database);
    d.yaz(Ayar::HostName, p.host);
    return p;
}

int sayi(const DbParams& p, const QString& sql) {
    Db db;
    if (!db.open(p)) return -1;
    const QVariant v = db.scalar(sql);
    return v.isValid() ? v.toInt() : -1;
}

// Holds a table locked for writing on a connection of its own, so that a statement reading it
// (the snapshot's full load) waits until birak(); the decisions never read this table.
class TabloKilidi {
public:
    TabloKilidi(const DbParams& p, const QString& tablo) {
        m_ok = m_db.open(p) && m_db.run(QStringLiteral("lock tables %1 write").arg(tablo));
    }
    ~TabloKilidi() { birak(); }
    bool ok() const { return m_ok; }
    void birak() {
        if (m_ok) m_db.run(QStringLiteral("unlock tables"));
        m_ok = false;
    }

private:
    Db m_db;
    bool m_ok = false;
};

// The snapshot's full load is waiting for the locked table ziyaretci_gecisyetkileri.
bool yuklemeKilitteBekliyor(const DbParams& p) {
    return sayi(p, QStringLiteral("select count(*) from information_schema.processlist "
                                  "where info like 'select ZiyaretID%from ziyaretci_gecisyetkileri%'")) == 1;
}
} // namespace

TEST(BekciTest, DatabaseServerStopsAndComesBack) {
    KanalOrtami o({1});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    OzelSunucu sunucu;
    ASSERT_TRUE(sunucu.baslat()) << sunucu.cikti().toStdString();
    const DbParams p = siteKur(o, sunucu, QStringLiteral("bekci"));
    ASSERT_FALSE(::testing::Test::HasFailure());

    auto durum = [&] { return sayi(p, QStringLiteral("select Durum from access_cihazlar where CihazNo=1")); };

    GatekeeperServis s(PanelKomutSatiri::coz({}));
    // Watchdog ticks of 20 ms: a test query every 1.2 s, a new connect every 0.2 s.
    s.setAraliklar(20, 200, 50, 1);
    QList<bool> veritabani;
    int tazelendi = 0;
    QObject::connect(&s, &GatekeeperServis::veritabaniDurumu, &s, [&](bool b) { veritabani << b; });
    QObject::connect(&s, &GatekeeperServis::hareketlerTazelendi, &s, [&] { ++tazelendi; });
    ASSERT_TRUE(s.baslat()) << s.sonHata().toStdString();
    s.ilkGosterim();
    ASSERT_TRUE(waitUntil([&] { return durum() == 1 && tazelendi > 0; }));
    auto baglantilar = [&] {
        int n = 0;
        for (const QString& g : o.gunluk(1)) n += g.startsWith(QStringLiteral("connect")) ? 1 : 0;
        return n;
    };
    ASSERT_EQ(baglantilar(), 1);

    ASSERT_TRUE(sunucu.durdur()) << sunucu.cikti().toStdString();
    // Events during the outage are decided without the server; the first failing statement marks
    // the connection lost and is the only one logged.
    QList<GecisSonucu> kararlar;
    QObject::connect(&s, &GatekeeperServis::kararVerildi, &s, [&](const GecisSonucu& k) { kararlar << k; });
    for (int i = 1; i <= 3; ++i) {
        o.sim().event(1, QString::number(i), 2, 0);
        ASSERT_TRUE(waitUntil([&] { return kararlar.size() == i; }));
    }
    ASSERT_TRUE(waitUntil([&] { return veritabani == QList<bool>{false}; }, 30000));
    for (const GecisSonucu& k : kararlar) EXPECT_EQ(k.kod, 5);
    EXPECT_LE(IniFile(ProgramFolder::file(QStringLiteral("Log.ini"))).sections().size(), 2);
    // Refreshing the connections meanwhile cannot read the terminal list: the channel stays.
    s.BaglantilariGuncelle();
    EXPECT_EQ(s.kanalSayisi(), 1);
    EXPECT_FALSE(o.gunluk(1).contains(QStringLiteral("disconnect")));
    const int kayipken = tazelendi;
    ASSERT_TRUE(sunucu.baslat()) << sunucu.cikti().toStdString();
    ASSERT_TRUE(waitUntil([&] { return veritabani == (QList<bool>{false, true}); }, 30000));
    // Channels re-made: the terminal is connected a second time; the log refresh runs again.
    ASSERT_TRUE(waitUntil([&] { return tazelendi > kayipken && durum() == 1 && baglantilar() == 2; }));

    // Decisions write again over the new connection.
    o.sim().event(1, QStringLiteral("1"), 2, 0);
    ASSERT_TRUE(waitUntil([&] {
        Db db;
        return db.open(p) && db.scalar(QStringLiteral("select count(*) from access_hareket_logs")).toInt() == 1;
    }));
    bool kapandi = false;
    QObject::connect(&s, &GatekeeperServis::kapandi, &s, [&] { kapandi = true; });
    s.kapat();
    ASSERT_TRUE(waitUntil([&] { return kapandi; }));

    // A start while the server is down: the watchdog connects once it is back, and the panel
    // keeps serving only the terminals of its command line.
    ASSERT_TRUE(sunucu.durdur()) << sunucu.cikti().toStdString();
    GatekeeperServis s2(PanelKomutSatiri::coz({QStringLiteral("P"), QStringLiteral("1")}));
    s2.setAraliklar(20, 200, 50, 1);
    QList<bool> veritabani2;
    QObject::connect(&s2, &GatekeeperServis::veritabaniDurumu, &s2, [&](bool b) { veritabani2 << b; });
    EXPECT_FALSE(s2.baslat());
    s2.ilkGosterim();
    EXPECT_TRUE(s2.veritabaniKayip());
    EXPECT_EQ(s2.kanalSayisi(), 0);
    ASSERT_TRUE(sunucu.baslat()) << sunucu.cikti().toStdString();
    {
        Db db;
        ASSERT_TRUE(db.open(p));
        ASSERT_TRUE(db.run(QStringLiteral("insert into access_cihazlar (CihazNo, Adi, BaglantiTipi, IpAdres, IPPort, "
                                          "Secim, KapiGrupID) values (2, 'Başka', 1, '127.0.0.1', 9, 1, 1)")));
        ASSERT_TRUE(db.run(QStringLiteral("update access_cihazlar set Durum=5")));
    }
    ASSERT_TRUE(waitUntil([&] { return veritabani2 == (QList<bool>{false, true}) && durum() == 1; }, 30000));
    EXPECT_EQ(s2.kanalSayisi(), 1);
    EXPECT_NE(s2.kanal(1), nullptr);
    Db db;
    ASSERT_TRUE(db.open(p));
    EXPECT_EQ(db.scalar(QStringLiteral("select Durum from access_cihazlar where CihazNo=2")).toInt(), 5);
}

// Offline decisions (CevrimdisiKarar=1) through an outage: decided from the snapshot and
// journaled, a restart while the server is still down serves from the disk snapshot, and the
// return writes every offline decision once.
TEST(BekciTest, OfflineDecisionsThroughAnOutageARestartAndTheReturn) {
    KanalOrtami o({1});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    OzelSunucu sunucu;
    ASSERT_TRUE(sunucu.baslat()) << sunucu.cikti().toStdString();
    const DbParams p = siteKur(o, sunucu, QStringLiteral("cevrimdisi"));
    ASSERT_FALSE(::testing::Test::HasFailure());
    AyarDosyasi().yaz(Ayar::CevrimdisiKarar, true);
    auto baglantilar = [&] {
        int n = 0;
        for (const QString& g : o.gunluk(1)) n += g.startsWith(QStringLiteral("connect")) ? 1 : 0;
        return n;
    };
    QList<GecisSonucu> kararlar;
    QStringList satirlar;
    {
        GatekeeperServis s(PanelKomutSatiri::coz({}));
        s.setAraliklar(20, 200, 50, 1);
        QObject::connect(&s, &GatekeeperServis::kararVerildi, &s, [&](const GecisSonucu& k) { kararlar << k; });
        QObject::connect(&s, &GatekeeperServis::cevrimdisiDurumu, &s, [&](bool, const QString& m) { satirlar << m; });
        ASSERT_TRUE(s.baslat()) << s.sonHata().toStdString();
        ASSERT_NE(s.cevrimdisi(), nullptr);
        s.ilkGosterim();
        ASSERT_TRUE(waitUntil([&] { return baglantilar() == 1 && sayi(p, QStringLiteral("select Durum from access_cihazlar")) == 1; }));
        ASSERT_TRUE(sunucu.durdur()) << sunucu.cikti().toStdString();
        // The first statement finds the server gone: that event is decided again from the snapshot.
        o.sim().event(1, QStringLiteral("1"), 2, 0);
        ASSERT_TRUE(waitUntil([&] { return kararlar.size() == 1; }));
        o.sim().event(1, QStringLiteral("2"), 2, 0);
        ASSERT_TRUE(waitUntil([&] { return kararlar.size() == 2; }));
        EXPECT_TRUE(kararlar[0].cevrimdisi);
        EXPECT_TRUE(kararlar[0].izinli);
        EXPECT_EQ(kararlar[0].isim, QStringLiteral("A B"));
        EXPECT_TRUE(kararlar[1].cevrimdisi);
        EXPECT_FALSE(kararlar[1].izinli) << "a card the snapshot does not know is refused";
        EXPECT_EQ(kararlar[1].kod, 5);
        EXPECT_TRUE(o.gunlukteBekle(1, QStringLiteral("unlock")));
        EXPECT_EQ(s.cevrimdisi()->bekleyenKayit(), 2);
        ASSERT_EQ(satirlar.size(), 1);
        EXPECT_TRUE(satirlar[0].startsWith(QStringLiteral("Çevrimdışı karar (anlık görüntü"))) << satirlar[0].toStdString();
    }
    {
        // Started while the server is down: the terminals and the rules from the disk snapshot.
        GatekeeperServis s(PanelKomutSatiri::coz({}));
        s.setAraliklar(20, 200, 50, 1);
        QList<bool> veritabani;
        kararlar.clear();
        satirlar.clear();
        QObject::connect(&s, &GatekeeperServis::kararVerildi, &s, [&](const GecisSonucu& k) { kararlar << k; });
        QObject::connect(&s, &GatekeeperServis::cevrimdisiDurumu, &s, [&](bool, const QString& m) { satirlar << m; });
        QObject::connect(&s, &GatekeeperServis::veritabaniDurumu, &s, [&](bool b) { veritabani << b; });
        EXPECT_FALSE(s.baslat());
        s.ilkGosterim();
        EXPECT_EQ(s.kanalSayisi(), 1);
        ASSERT_TRUE(waitUntil([&] { return baglantilar() == 2; }));
        ASSERT_TRUE(waitUntil([&] { return s.kanal(1) && s.kanal(1)->bagli(); }));
        o.sim().event(1, QStringLiteral("1"), 2, 0);
        ASSERT_TRUE(waitUntil([&] { return kararlar.size() == 1; }));
        EXPECT_TRUE(kararlar[0].cevrimdisi);
        EXPECT_TRUE(kararlar[0].izinli);
        EXPECT_EQ(s.cevrimdisi()->bekleyenKayit(), 3);

        ASSERT_TRUE(sunucu.baslat()) << sunucu.cikti().toStdString();
        ASSERT_TRUE(waitUntil([&] { return veritabani.contains(true); }, 30000));
        EXPECT_EQ(s.cevrimdisi()->bekleyenKayit(), 0);
        EXPECT_EQ(sayi(p, QStringLiteral("select count(*) from access_hareketler where CevrimdisiNo is not null")), 2);
        EXPECT_EQ(sayi(p, QStringLiteral("select count(*) from access_hareket_logs where CevrimdisiNo is not null")), 3);
        EXPECT_EQ(sayi(p, QStringLiteral("select count(*) from access_hareket_logs")), 3);
        ASSERT_EQ(satirlar.size(), 2);
        EXPECT_EQ(satirlar[1], QStringLiteral("Çevrimiçi karara dönüldü; 3 çevrimdışı karar veritabanına yazıldı."));
        // The panel's log reads them back marked as offline decisions.
        QString hata;
        ASSERT_TRUE(s.veriler().hareketleriOku(&hata)) << hata.toStdString();
        PanelHareketModeli* log = s.veriler().hareketler();
        ASSERT_EQ(log->rowCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(log->cevrimdisiMi(i));
            EXPECT_TRUE(log->index(i, log->columnCount() - 1).data().toString().startsWith(QStringLiteral("Çevrimdışı karar (görüntü ")));
        }
    }
}

// A person added while connected reaches the snapshot through the full load that the next tick
// starts; the load runs beside the decisions (one is decided while the load is held on a table),
// and the person is known when the server is gone; after the server's return the ticks read the
// new passes again.
TEST(BekciTest, TheTimersFullLoadBringsChangesWithoutHoldingTheDecisions) {
    KanalOrtami o({1});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    OzelSunucu sunucu;
    ASSERT_TRUE(sunucu.baslat()) << sunucu.cikti().toStdString();
    const DbParams p = siteKur(o, sunucu, QStringLiteral("arkaplan"));
    ASSERT_FALSE(::testing::Test::HasFailure());
    AyarDosyasi().yaz(Ayar::CevrimdisiKarar, true);
    QList<GecisSonucu> kararlar;
    GatekeeperServis s(PanelKomutSatiri::coz({}));
    s.setAraliklar(20, 200, 50, 1);
    QObject::connect(&s, &GatekeeperServis::kararVerildi, &s, [&](const GecisSonucu& k) { kararlar << k; });
    ASSERT_TRUE(s.baslat()) << s.sonHata().toStdString();
    ASSERT_NE(s.cevrimdisi(), nullptr);
    s.cevrimdisi()->setTazelemeAraligi(3600000);   // the test ticks by hand
    s.ilkGosterim();
    ASSERT_TRUE(waitUntil([&] { return s.kanal(1) && s.kanal(1)->bagli(); }));

    {
        Db db;
        ASSERT_TRUE(db.open(p));
        ASSERT_TRUE(db.run(QStringLiteral("insert into personel (KartNo, Adi, Soyadi, Departman) values ('000003', 'C', 'D', 5)")));
    }
    // The tick finds the change markers moved and starts the load, which stops at the locked table.
    TabloKilidi kilit(p, QStringLiteral("ziyaretci_gecisyetkileri"));
    ASSERT_TRUE(kilit.ok());
    s.cevrimdisi()->tazele();
    ASSERT_TRUE(waitUntil([&] { return yuklemeKilitteBekliyor(p); }));
    o.sim().event(1, QStringLiteral("1"), 2, 0);
    ASSERT_TRUE(waitUntil([&] { return kararlar.size() == 1; }));
    EXPECT_FALSE(kararlar[0].cevrimdisi);
    EXPECT_TRUE(kararlar[0].izinli);
    EXPECT_EQ(sayi(p, QStringLiteral("select count(*) from access_hareket_logs")), 1) << "written while the load runs";
    EXPECT_TRUE(yuklemeKilitteBekliyor(p)) << "the decision was made while the load was still running";
    EXPECT_TRUE(s.cevrimdisi()->arkaPlandaCalisiyor());
    kilit.birak();
    ASSERT_TRUE(waitUntil([&] { return !s.cevrimdisi()->arkaPlandaCalisiyor(); }));
    kararlar.clear();

    ASSERT_TRUE(sunucu.durdur()) << sunucu.cikti().toStdString();
    o.sim().event(1, QStringLiteral("3"), 2, 0);
    ASSERT_TRUE(waitUntil([&] { return kararlar.size() == 1; }));
    EXPECT_TRUE(kararlar[0].cevrimdisi);
    EXPECT_TRUE(kararlar[0].izinli) << "the person added after the start is in the snapshot";
    EXPECT_EQ(kararlar[0].isim, QStringLiteral("C D"));

    // Back: the ticks' own connection, which the restart dropped, is opened afresh and reads on.
    ASSERT_TRUE(sunucu.baslat()) << sunucu.cikti().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !s.cevrimdisi()->cevrimdisi(); }, 30000));
    ASSERT_TRUE(waitUntil([&] { return s.kanal(1) && s.kanal(1)->bagli(); }));
    const qint64 once = s.cevrimdisi()->goruntu().sonHareketId();
    o.sim().event(1, QStringLiteral("1"), 2, 0);
    ASSERT_TRUE(waitUntil([&] { return kararlar.size() == 2; }));
    EXPECT_FALSE(kararlar[1].cevrimdisi);
    // The first tick may find the dropped connection; the next one reads on a new one.
    for (int tik = 0; tik < 3 && s.cevrimdisi()->goruntu().sonHareketId() <= once; ++tik) {
        s.cevrimdisi()->tazele();
        ASSERT_TRUE(waitUntil([&] { return !s.cevrimdisi()->arkaPlandaCalisiyor(); }));
    }
    EXPECT_GT(s.cevrimdisi()->goruntu().sonHareketId(), once) << "the pass written after the return never reached the snapshot";
}

// A right revoked while connected is in force offline after one tick, also when the full load that
// brings it ends only after the connection was lost; that load's snapshot then holds the passes
// decided offline before it ended (anti-passback sees them).
TEST(BekciTest, ARevocationReachesTheSnapshotWithOneTickAndALoadEndingOfflineIsUsed) {
    KanalOrtami o({1});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    OzelSunucu sunucu;
    ASSERT_TRUE(sunucu.baslat()) << sunucu.cikti().toStdString();
    const DbParams p = siteKur(o, sunucu, QStringLiteral("geriAlma"));
    ASSERT_FALSE(::testing::Test::HasFailure());
    {
        Db db;
        ASSERT_TRUE(db.open(p));
        ASSERT_TRUE(db.run(QStringLiteral("update access_kapi_gruplari set AntiPassBack=1")));
        ASSERT_TRUE(db.run(QStringLiteral("insert into personel (KartNo, Adi, Soyadi, Departman) values ('000002', 'E', 'F', 6)")));
        ASSERT_TRUE(db.run(QStringLiteral("insert into access_kapi_yetkileri (CihazNo, TamYetkili, GrupID, GrupTipi, "
                                          "KartYetki) values (1, 1, 6, 3, 1)")));
    }
    AyarDosyasi d;
    d.yaz(Ayar::CevrimdisiKarar, true);
    d.yaz(Ayar::pespesegecisaraligi, 0);
    QList<GecisSonucu> kararlar;
    GatekeeperServis s(PanelKomutSatiri::coz({}));
    s.setAraliklar(600000, 200, 50, 1);   // no reconnect while the test runs
    QObject::connect(&s, &GatekeeperServis::kararVerildi, &s, [&](const GecisSonucu& k) { kararlar << k; });
    ASSERT_TRUE(s.baslat()) << s.sonHata().toStdString();
    ASSERT_NE(s.cevrimdisi(), nullptr);
    s.cevrimdisi()->setTazelemeAraligi(3600000);
    s.ilkGosterim();
    ASSERT_TRUE(waitUntil([&] { return s.kanal(1) && s.kanal(1)->bagli(); }));

    TabloKilidi kilit(p, QStringLiteral("ziyaretci_gecisyetkileri"));
    ASSERT_TRUE(kilit.ok());
    {
        Db db;
        ASSERT_TRUE(db.open(p));
        ASSERT_TRUE(db.run(QStringLiteral("update access_kapi_yetkileri set KartYetki=0 where GrupID=5")));
    }
    s.cevrimdisi()->tazele();   // one tick
    ASSERT_TRUE(waitUntil([&] { return yuklemeKilitteBekliyor(p); }));
    s.tazelemeHatasi();         // the connection is lost while the load runs
    ASSERT_TRUE(s.cevrimdisi()->cevrimdisi());
    o.sim().event(1, QStringLiteral("2"), 2, 0);
    ASSERT_TRUE(waitUntil([&] { return kararlar.size() == 1; }));
    EXPECT_TRUE(kararlar[0].cevrimdisi);
    EXPECT_TRUE(kararlar[0].izinli) << "the old snapshot lets person 2 in";

    kilit.birak();
    ASSERT_TRUE(waitUntil([&] { return !s.cevrimdisi()->arkaPlandaCalisiyor(); }));
    o.sim().event(1, QStringLiteral("1"), 2, 0);
    o.sim().event(1, QStringLiteral("2"), 2, 0);
    ASSERT_TRUE(waitUntil([&] { return kararlar.size() == 3; }));
    EXPECT_TRUE(kararlar[1].cevrimdisi);
    EXPECT_FALSE(kararlar[1].izinli) << "the revoked card opened offline";
    EXPECT_EQ(kararlar[1].kod, 13);
    EXPECT_TRUE(kararlar[2].cevrimdisi);
    EXPECT_EQ(kararlar[2].kod, 6) << "the offline entry of person 2 is in the new snapshot";
}
