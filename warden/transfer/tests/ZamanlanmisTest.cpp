// The scheduled transfer start of the external program: started without a shell, waited for by
// its file name.
#include "CoreApp.h"
#include "TestDatabase.h"
#include "ZamanlanmisTransfer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

TEST(ZamanlanmisTransferTest, DisProgramKabuksuzBaslarAdiylaBeklenir) {
    ensureCoreApp();
    TestDatabase tdb(TestDatabase::SharedTablesUpgraded);
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    QTemporaryDir dir;
    TransferAyarlari a;
    a.transferCihazTip = 2;
    a.programKlasoru = dir.path();
    a.aktarimProgrami = QStringLiteral("/usr/bin/touch");
    // The parameter text becomes arguments only: ";" and "$(...)" are file names here.
    const ZamanlanmisTransferSonucu r =
        ZamanlanmisTransferBaslat(tdb.db(), a, QStringLiteral("\"a;b\" \"$(rm -rf x)\""));
    ASSERT_TRUE(r.basarili) << r.hata.toStdString();
    EXPECT_TRUE(r.bekle);
    EXPECT_FALSE(r.transferYapildi);
    EXPECT_EQ(r.programAdi, "touch");
    // touch makes the files one after the other: wait for the last.
    for (int i = 0; i < 250 && !QFile::exists(dir.filePath("$(rm -rf x)")); ++i) QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(dir.filePath("a;b")));
    EXPECT_TRUE(QFile::exists(dir.filePath("$(rm -rf x)")));

    QProcess uyuyan;
    uyuyan.start(QStringLiteral("/usr/bin/sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(uyuyan.waitForStarted());
    EXPECT_TRUE(TransferProgramiCalisiyor(QStringLiteral("sleep")));
    uyuyan.kill();
    uyuyan.waitForFinished();
    EXPECT_FALSE(TransferProgramiCalisiyor(QStringLiteral("no-such-transfer-program")));

    a.aktarimProgrami = dir.filePath(QStringLiteral("missing"));
    EXPECT_FALSE(ZamanlanmisTransferBaslat(tdb.db(), a, QString()).basarili);
    // A fresh site has no program set: the user is told in Turkish where to set it.
    a.aktarimProgrami.clear();
    QString hata;
    EXPECT_FALSE(DisProgramiBaslat(a, QString(), &hata));
    EXPECT_TRUE(hata.startsWith(QStringLiteral("Veri transfer programı tanımlı değil: \"Veri Transfer Ayarları\"")))
        << hata.toStdString();
    a.transferCihazTip = 1;   // no face library in the program folder: nothing is done
    const ZamanlanmisTransferSonucu yok = ZamanlanmisTransferBaslat(tdb.db(), a, QString());
    EXPECT_TRUE(yok.basarili);
    EXPECT_FALSE(yok.transferYapildi);
}
