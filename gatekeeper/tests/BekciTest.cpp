// The database watchdog against a server of the test's own that is stopped and started again.
#include "GatekeeperServis.h"
#include "KanalOrtami.h"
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
    OzelSunucu() {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        m_port = s.serverPort();
    }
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
} // namespace

TEST(BekciTest, DatabaseServerStopsAndComesBack) {
    KanalOrtami o({1});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    OzelSunucu sunucu;
    ASSERT_TRUE(sunucu.baslat()) << sunucu.cikti().toStdString();

    DbParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = sunucu.port();
    p.user = QStringLiteral("root");
    p.password = Parola;
    p.database = QStringLiteral("bekci");
    {
        Db db;
        QString hata;
        ASSERT_TRUE(db.open(p, &hata, true)) << hata.toStdString();
        ASSERT_TRUE(runSqlScript(db, TestDatabase::readSourceFile(QStringLiteral("db/shared_schema.sql")), &hata))
            << hata.toStdString();
        ASSERT_TRUE(allOk(Guncelle(db, false, false)));
        ASSERT_TRUE(db.run(QStringLiteral("insert into access_cihazlar (CihazNo, Adi, BaglantiTipi, IpAdres, IPPort, "
                                          "Secim, KapiGrupID) values (1, 'Kapı', 1, '127.0.0.1', ?, 1, 1)"),
                           {o.sim().port(1)}));
        ASSERT_TRUE(db.run(QStringLiteral("insert into personel (KartNo, Adi, Soyadi) values ('000001', 'A', 'B')")));
    }
    AyarDosyasi d;
    d.yaz(Ayar::port, p.port);
    d.yaz(Ayar::password, p.password);
    d.yaz(Ayar::Gatekeeper_Database, p.database);
    d.yaz(Ayar::HostName, p.host);

    auto durum = [&]() {
        Db db;
        if (!db.open(p)) return -1;
        const QVariant v = db.scalar(QStringLiteral("select Durum from access_cihazlar where CihazNo=1"));
        return v.isValid() ? v.toInt() : -1;
    };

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
