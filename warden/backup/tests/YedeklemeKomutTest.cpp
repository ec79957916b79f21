// The batch commands through the program itself.
#include "CoreApp.h"
#include "DumpDosyasi.h"
#include "IniFile.h"
#include "TestDatabase.h"
#include "YedekTestOrtami.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

using namespace YedekTest;

namespace {

struct Sonuc {
    int kod;
    QString cikti;
};

Sonuc warden(const QString& klasor, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(qEnvironmentVariable("SUITE_BIN_DIR") + QStringLiteral("/warden"),
            QStringList{QStringLiteral("--dir"), klasor, QStringLiteral("--user"), QStringLiteral("admin"),
                        QStringLiteral("--password"), QStringLiteral("admin123")} +
                args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

TEST(YedeklemeKomutlari, BackupRestoreAutobackup) {
    ensureCoreApp();
    TestDatabase tdb(TestDatabase::SharedTablesAndDemo);
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    ProgramKlasoru klasor(tdb.params());
    const QString yedekler = klasor.dosya(QStringLiteral("yedekler"));
    klasor.ayarYaz(QStringLiteral("YedekKlasor"), yedekler);
    klasor.ayarYaz(QStringLiteral("YedekPeriyot"), QStringLiteral("0"));
    klasor.ayarYaz(QStringLiteral("YedeklemeSaati"), QStringLiteral("00:00"));

    // backup without a file: the proposed name in the backup folder (created when missing).
    Sonuc s = warden(klasor.yol(), {QStringLiteral("backup")});
    ASSERT_EQ(s.kod, 0) << s.cikti.toStdString();
    const QStringList adlar = QDir(yedekler).entryList(QDir::Files);
    ASSERT_EQ(adlar.size(), 1);
    EXPECT_TRUE(adlar[0].startsWith(tdb.params().database + QStringLiteral("_yedek_")));
    const QString dosya = QDir(yedekler).filePath(adlar[0]);

    ASSERT_TRUE(tdb.db().run(QStringLiteral("update personel set Adi = 'degisti'")));
    const auto degismis = saglamaToplamlari(tdb.db());
    // Without a terminal and without --yes the restore is refused: nothing loaded, no safety backup.
    s = warden(klasor.yol(), {QStringLiteral("restore"), dosya});
    EXPECT_EQ(s.kod, 1) << s.cikti.toStdString();
    EXPECT_TRUE(s.cikti.contains(QStringLiteral("--yes"))) << s.cikti.toStdString();
    EXPECT_EQ(saglamaToplamlari(tdb.db()), degismis);
    EXPECT_EQ(QDir(yedekler).entryList(QDir::Files).size(), 1);
    s = warden(klasor.yol(), {QStringLiteral("restore"), dosya, QStringLiteral("--yes")});
    EXPECT_EQ(s.kod, 0) << s.cikti.toStdString();
    EXPECT_NE(saglamaToplamlari(tdb.db()), degismis);
    EXPECT_TRUE(s.cikti.contains(QStringLiteral("geri yüklendi"))) << s.cikti.toStdString();

    struct Hata {
        QStringList args;
        int kod;
    };
    const Hata hatalar[] = {
        {{QStringLiteral("restore"), klasor.dosya(QStringLiteral("yok.dat")), QStringLiteral("--yes")}, 1},
        {{QStringLiteral("restore")}, 2},
        {{QStringLiteral("backup"), klasor.dosya(QStringLiteral("olmayan/klasor/y.dat"))}, 1},
        {{QStringLiteral("autobackup")}, 2},
    };
    for (const Hata& h : hatalar) {
        SCOPED_TRACE(h.args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(warden(klasor.yol(), h.args).kod, h.kod);
    }

    // autobackup --once: due (last backup 2000), then not due on the same day.
    s = warden(klasor.yol(), {QStringLiteral("autobackup"), QStringLiteral("--once")});
    ASSERT_EQ(s.kod, 0) << s.cikti.toStdString();
    const QDate bugun = QDate::currentDate();
    EXPECT_EQ(klasor.ayar(QStringLiteral("SonYedeklemeTarihi")), bugun.toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_TRUE(DumpDosyasi::tamamlanmis(QDir(yedekler).filePath(
        bugun.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_oto_yedek_") + tdb.params().database + QStringLiteral(".dat"))));
    s = warden(klasor.yol(), {QStringLiteral("autobackup"), QStringLiteral("--once")});
    EXPECT_EQ(s.kod, 0);
    EXPECT_TRUE(s.cikti.contains(QStringLiteral("zamanı gelmedi")));
}

// kill -9 of a restore (the program and the tool together, as closing a window that owns the
// tool does) at several points of its run: afterwards, and after the next start's schema
// upgrade, the database is either the old one or the backup, never a mix or a partial one.
TEST(YedeklemeKomutlari, KilledRestoreLeavesTheOldDatabaseOrTheBackup) {
    ensureCoreApp();
    TestDatabase tdb(TestDatabase::SharedTablesAndDemo);
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    Db& db = tdb.db();
    ProgramKlasoru klasor(tdb.params());
    klasor.ayarYaz(QStringLiteral("YedekKlasor"), klasor.dosya(QStringLiteral("yedekler")));
    // Enough rows that a restore takes a while.
    ASSERT_TRUE(db.run(QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat) "
                                      "select seq % 50 + 1, '2026-01-01' + interval seq % 300 day, '08:00:00' "
                                      "from seq_1_to_60000")));
    const QString dosya = klasor.dosya(QStringLiteral("yedek.dat"));
    ASSERT_EQ(warden(klasor.yol(), {QStringLiteral("backup"), dosya}).kod, 0);
    const auto yedek = saglamaToplamlari(db);
    ASSERT_TRUE(db.run(QStringLiteral("delete from access_hareketler where id % 2 = 0")));
    ASSERT_TRUE(db.run(QStringLiteral("update personel set Adi = 'eski'")));
    const auto eski = saglamaToplamlari(db);

    // One whole run gives the time scale of the kill points.
    QElapsedTimer t;
    t.start();
    Sonuc s = warden(klasor.yol(), {QStringLiteral("restore"), dosya, QStringLiteral("--yes")});
    const qint64 sure = t.elapsed();
    ASSERT_EQ(s.kod, 0) << s.cikti.toStdString();
    ASSERT_EQ(saglamaToplamlari(db), yedek);

    int eskiKaldi = 0, yedekOldu = 0;
    for (const double oran : {0.05, 0.2, 0.4, 0.6, 0.8, 0.95}) {
        SCOPED_TRACE(oran);
        ASSERT_TRUE(db.run(QStringLiteral("delete from access_hareketler where id % 2 = 0")));
        ASSERT_TRUE(db.run(QStringLiteral("update personel set Adi = 'eski'")));
        ASSERT_EQ(saglamaToplamlari(db), eski);
        QProcess p;
        // Its own process group, so that the tool it starts is killed with it.
        p.start(QStringLiteral("setsid"),
                QStringList{qEnvironmentVariable("SUITE_BIN_DIR") + QStringLiteral("/warden"), QStringLiteral("--dir"),
                            klasor.yol(), QStringLiteral("--user"), QStringLiteral("admin"), QStringLiteral("--password"),
                            QStringLiteral("admin123"), QStringLiteral("restore"), dosya, QStringLiteral("--yes")});
        ASSERT_TRUE(p.waitForStarted());
        QThread::msleep(qMax<qint64>(1, qint64(sure * oran)));
        ::kill(-pid_t(p.processId()), SIGKILL);
        p.waitForFinished(10000);
        // A swap the server had received still runs to its end (the table list shows it half
        // done meanwhile); the state is judged after it.
        for (int i = 0; i < 300 && db.scalar(QStringLiteral("select count(*) from information_schema.PROCESSLIST "
                                                            "where INFO like 'Rename table%'")).toInt() > 0; ++i)
            QThread::msleep(100);
        // The next start: the schema upgrade runs over whatever the kill left.
        const Sonuc sema = warden(klasor.yol(), {QStringLiteral("whoami")});
        EXPECT_EQ(sema.kod, 0) << sema.cikti.toStdString();
        const auto sonra = saglamaToplamlari(db);
        EXPECT_TRUE(sonra == eski || sonra == yedek) << "tables: " << sonra.size();
        (sonra == eski ? eskiKaldi : yedekOldu) += 1;
    }
    // The next restore drops what the killed ones left and gives the backup.
    s = warden(klasor.yol(), {QStringLiteral("restore"), dosya, QStringLiteral("--yes")});
    EXPECT_EQ(s.kod, 0) << s.cikti.toStdString();
    EXPECT_EQ(saglamaToplamlari(db), yedek);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from information_schema.SCHEMATA where SCHEMA_NAME like ?"),
                        {tdb.params().database + QStringLiteral("\\_gy\\_%")})
                  .toInt(),
              0);
    std::printf("killed restores: %d left the old database, %d the backup\n", eskiKaldi, yedekOldu);
}

} // namespace
