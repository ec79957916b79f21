// "warden … muster" through the program on the demo site: CSV in UTF-8 with the user's
// visibility, the permission, bad options.
#include "CoreApp.h"
#include "TestDatabase.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// SUITE_BIN_DIR wins when set. Otherwise the program is looked for in a bin directory one level
// above the test executable's directory.
QString wardenProgrami() {
    const QString dir = qEnvironmentVariable("SUITE_BIN_DIR");
    return (dir.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : dir) +
           QStringLiteral("/warden");
}

class IceridekilerKomutTest : public ::testing::Test {
protected:
    // Each test writes a settings file into its own temporary directory, which the child process
    // reads through --dir. It then adds two persons whose last pass is an entry through door 1.
    void SetUp() override {
        ensureCoreApp();
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        ASSERT_TRUE(tdb.writeSettingsFile(dir.path()));
        // Two persons who came in a minute ago: one of Üretim (ayse sees it), one of Muhasebe (she does not).
        Db& db = tdb.db();
        ASSERT_TRUE(db.run(QStringLiteral("insert into personel (id, KartNo, Adi, Soyadi, Departman) values "
                                          "(9001, '009001', 'Gökçe', 'Işıklı', 1), (9002, '009002', 'Hakan', 'Sayar', 3)")));
        // The passes are dated a minute ago so they fall before the child program's "now" and
        // inside today's window.
        const QDateTime t = QDateTime::currentDateTime().addSecs(-60);
        for (int id : {9001, 9002})
            ASSERT_TRUE(db.run(QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat, GirisIzin, CihazID, KapiID, "
                                              "GirisCikisDurum) values (?, ?, ?, 1, 1, 1, 1)"),
                               {id, t.date().toString(Qt::ISODate), t.time().toString(QStringLiteral("HH:mm:ss"))}));
    }
    int calistir(const QString& kullanici, const QString& parola, const QStringList& args, QString* err = nullptr,
                 QString* out = nullptr) {
        QProcess p;
        // The user's credentials and the "muster" command come first, and the test's own options
        // follow the command name.
        p.start(wardenProgrami(), QStringList{"--dir", dir.path(), "--user", kullanici, "--password", parola, "muster"} + args);
        // A timeout is only recorded as a failure; the exit code is still read so the calling
        // assertion reports it.
        EXPECT_TRUE(p.waitForFinished(120000));
        if (err) *err = QString::fromUtf8(p.readAllStandardError());
        // Standard output is decoded with the local 8-bit encoding, the same encoding the command
        // uses when it prints.
        if (out) *out = QString::fromLocal8Bit(p.readAllStandardOutput());
        return p.exitCode();
    }
    QString oku(const QString& ad) {
        QFile f(dir.filePath(ad));
        // A missing file reads as "<yok>", so content checks fail with a readable value instead of
        // an error.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<yok>");
    }
    TestDatabase tdb{TestDatabase::SharedTablesAndDemo};
    QTemporaryDir dir;
};

} // namespace

TEST_F(IceridekilerKomutTest, CsvGorunurlukVeYetki) {
    QString err;
    // admin sees every person, and "--area 0" selects the whole site, so rows carry the "Tüm
    // Tesis" area name.
    ASSERT_EQ(calistir("admin", "admin123", {"--area", "0", "--csv", "--out", dir.filePath("hepsi.csv")}, &err), 0)
        << err.toStdString();
    const QString hepsi = oku("hepsi.csv");
    // The header row is unquoted, fields are separated by ";" and lines end in CRLF; data fields
    // are quoted.
    EXPECT_TRUE(hepsi.startsWith(QStringLiteral("Bölge;Kart No;Adı;Soyadı;Departman;Giriş Zamanı\r\n")));
    EXPECT_TRUE(hepsi.contains(QStringLiteral("\"Tüm Tesis\";\"009001\";\"Gökçe\";\"Işıklı\";\"Üretim\";"))) << hepsi.toStdString();
    EXPECT_TRUE(hepsi.contains(QStringLiteral("\"009002\""))) << hepsi.toStdString();

    // ayse sees Üretim, not Muhasebe.
    ASSERT_EQ(calistir("ayse", "ayse123", {"--area", "0", "--csv", "--out", dir.filePath("ayse.csv")}, &err), 0)
        << err.toStdString();
    const QString ayse = oku("ayse.csv");
    EXPECT_TRUE(ayse.contains(QStringLiteral("\"009001\""))) << ayse.toStdString();
    EXPECT_FALSE(ayse.contains(QStringLiteral("\"009002\""))) << ayse.toStdString();

    // Without the permission: refused, nothing written.
    ASSERT_TRUE(tdb.db().run(QStringLiteral("update yetki_program set Iceridekiler=0 where id=2")));
    // Exit code 3 is none of musterKomutu's codes (0, 1, 2), so the refusal happens before the
    // command itself runs. No output file may be created.
    EXPECT_EQ(calistir("ayse", "ayse123", {"--csv", "--out", dir.filePath("yok.csv")}, &err), 3);
    EXPECT_TRUE(err.contains(QStringLiteral("Bu işlem için yetkiniz yok: İçeridekiler"))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("yok.csv")));

    // Each case must be a usage error (exit 2): an hour out of range, a non-numeric area, a
    // missing --out, both formats at once and an unknown option.
    for (const QStringList& yanlis : {QStringList{"--since", "25:00", "--out", "x"}, QStringList{"--area", "x", "--out", "x"},
                                      QStringList{"--csv"}, QStringList{"--pdf", "--csv", "--out", "x"}, QStringList{"--bilinmeyen"}}) {
        SCOPED_TRACE(yanlis.join(' ').toStdString());
        EXPECT_EQ(calistir("admin", "admin123", yanlis), 2);
    }
}

TEST_F(IceridekilerKomutTest, HtmlVePdf) {
    QString err;
    ASSERT_EQ(calistir("admin", "admin123", {"--area", "1", "--out", dir.filePath("liste.html")}, &err), 0) << err.toStdString();
    EXPECT_TRUE(oku("liste.html").contains(QStringLiteral("Işıklı")));
    ASSERT_EQ(calistir("admin", "admin123", {"--pdf", "--out", dir.filePath("liste.pdf")}, &err), 0) << err.toStdString();
    EXPECT_TRUE(oku("liste.pdf").startsWith(QStringLiteral("%PDF")));
}

// Without --area every person is listed once per area they are inside (the site and a door
// group at least), yet counted once; an area that does not exist is refused, not an empty list.
TEST_F(IceridekilerKomutTest, CountsPersonsAndRefusesAnUnknownArea) {
    QString err, out;
    // With no --area, rows come for every area a person is inside.
    ASSERT_EQ(calistir("admin", "admin123", {"--csv", "--out", dir.filePath("tum.csv")}, &err, &out), 0) << err.toStdString();
    QStringList satirlar = oku("tum.csv").split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    satirlar.removeFirst();   // titles
    QSet<QString> kartlar;
    // Section 1 is the card number column, kept with its quotes.
    for (const QString& s : satirlar) kartlar.insert(s.section(QLatin1Char(';'), 1, 1));
    ASSERT_TRUE(kartlar.contains(QStringLiteral("\"009001\"")));
    // More rows than distinct cards shows that at least one person is listed in more than one
    // area.
    EXPECT_GT(satirlar.size(), kartlar.size());
    // The count the command prints must equal the distinct cards, not the row count.
    EXPECT_TRUE(out.contains(QStringLiteral("içerideki kişi sayısı: %1;").arg(kartlar.size()))) << out.toStdString();

    // 99999 parses as a valid number, so it gets past the usage checks and fails in listele. That
    // gives exit 1 with the error text, and no file is written.
    EXPECT_EQ(calistir("admin", "admin123", {"--area", "99999", "--out", dir.filePath("yok.html")}, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("99999 numaralı kapı grubu tanımlı değil"))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("yok.html")));
}

// A visitor inside is listed for exactly the users with the visitor permission (ZiyaretciTakip),
// by the batch list and by the report script alike, whatever groups the user sees.
TEST_F(IceridekilerKomutTest, VisitorsFollowTheVisitorPermissionInBothLists) {
    const QDateTime t = QDateTime::currentDateTime().addSecs(-60);
    // CikisDurum 0 keeps the visit open, and the entry pass below a minute ago places the visitor
    // inside door 1.
    ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into ziyaretler (id, KartNo, ZiyaretciAdi, CikisDurum, Basla) "
                                            "values (9100, 'Z9100', 'Konuk Deneme', 0, now())")));
    ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into ziyaretci_hareket (ZiyaretID, KartNo, Tarih, Saat, IzinDurum, "
                                            "CihazNo, KapiID, GirisCikis) values (9100, 'Z9100', ?, ?, 1, 1, 1, 1)"),
                             {t.date().toString(Qt::ISODate), t.time().toString(QStringLiteral("HH:mm:ss"))}));
    const QString bugun = QDate::currentDate().toString(Qt::ISODate);
    // The PHP report is found under SUITE_SOURCE_DIR and run through the same program with a
    // "report" command, covering today only.
    const QString betik = qEnvironmentVariable("SUITE_SOURCE_DIR") + QStringLiteral("/Raporlar/Access/Iceridekiler.php");
    // The visitor permission is switched on and then off on permission row 2, the row whose
    // Iceridekiler flag refuses ayse in the previous test.
    for (int izin : {1, 0}) {
        SCOPED_TRACE(izin);
        ASSERT_TRUE(tdb.db().run(QStringLiteral("update yetki_program set ZiyaretciTakip=? where id=2"), {izin}));
        QString err;
        ASSERT_EQ(calistir("ayse", "ayse123", {"--csv", "--out", dir.filePath("liste.csv")}, &err), 0) << err.toStdString();
        EXPECT_EQ(oku("liste.csv").contains(QStringLiteral("Konuk Deneme")), izin == 1);
        QProcess p;
        p.start(wardenProgrami(), {"--dir", dir.path(), "--user", "ayse", "--password", "ayse123", "report", betik,
                                   "--from", bugun, "--to", bugun, "--all", "--out", dir.filePath("rapor.html")});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // The report must agree with the batch list: the visitor appears in both or in neither.
        EXPECT_EQ(oku("rapor.html").contains(QStringLiteral("Konuk Deneme")), izin == 1);
    }
}
