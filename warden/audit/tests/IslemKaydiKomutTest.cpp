// A batch command that changes something leaves its row in the audit trail; one that only reads
// does not.
#include "CoreApp.h"
#include "TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Uses SUITE_BIN_DIR when it is set, else a bin folder next to the test binary's own folder.
QString wardenProgrami() {
    const QString dir = qEnvironmentVariable("SUITE_BIN_DIR");
    return (dir.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : dir) +
           QStringLiteral("/warden");
}
} // namespace

TEST(IslemKaydiKomutTest, DegistirenKomutKaydedilirOkuyanKaydedilmez) {
    ensureCoreApp();
    TestDatabase tdb(TestDatabase::SharedTablesAndDemo);
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    QTemporaryDir dir;
    const QString dosya = dir.filePath(QStringLiteral("Hareketler.txt"));
    // The settings point the transfer file at the temporary path; the one line written below gives
    // transfer import something to read.
    ASSERT_TRUE(tdb.writeSettingsFile(dir.path(), QStringLiteral("[Ayarlar]\r\nAktarimDosyasi=%1\r\n").arg(dosya)));
    QFile f(dosya);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("001,000102,1,2026/12/02,08:00:00\r\n");
    f.close();
    const auto calistir = [&](const QStringList& args) {
        QProcess pr;
        pr.start(wardenProgrami(), QStringList{"--dir", dir.path(), "--user", "admin", "--password", "admin123"} + args);
        EXPECT_TRUE(pr.waitForFinished(60000));
        return pr.exitCode();
    };
    // concat_ws joins each Komut row's fields with '|', so one string comparison checks them all.
    const QString sorgu = QStringLiteral("select concat_ws('|', Islem, Kullanici, Program, Aciklama) from islem_kayitlari "
                                         "where Islem='Komut' order by id");
    ASSERT_EQ(calistir({"whoami"}), 0);
    // whoami only reads, so no Komut row exists and scalar returns an invalid value.
    EXPECT_FALSE(tdb.db().scalar(sorgu).isValid());
    ASSERT_EQ(calistir({"transfer", "import"}), 0);
    EXPECT_EQ(tdb.db().scalar(sorgu).toString(), QStringLiteral("Komut|admin|Warden|warden transfer import (çıkış kodu 0)"));
}
