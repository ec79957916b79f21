// The batch commands through the program itself.
#include "CoreApp.h"
#include "DumpDosyasi.h"
#include "IniFile.h"
#include "TestDatabase.h"
#include "YedekTestOrtami.h"

#include <QDate>
#include <QDir>
#include <QProcess>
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
    s = warden(klasor.yol(), {QStringLiteral("restore"), dosya});
    EXPECT_EQ(s.kod, 0) << s.cikti.toStdString();
    EXPECT_NE(saglamaToplamlari(tdb.db()), degismis);
    EXPECT_TRUE(s.cikti.contains(QStringLiteral("geri yüklendi"))) << s.cikti.toStdString();

    struct Hata {
        QStringList args;
        int kod;
    };
    const Hata hatalar[] = {
        {{QStringLiteral("restore"), klasor.dosya(QStringLiteral("yok.dat"))}, 1},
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
    EXPECT_TRUE(s.cikti.contains(QStringLiteral("not due")));
}

} // namespace
