// The report batch commands through the program itself.
#include "TestDatabase.h"

#include "CoreApp.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Sonuc {
    int kod;
    QString cikti, hata;
};

class RaporKomutlariTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary directory holding its own settings file and copies of the
    // report scripts, so every program run sees the test database and never the source tree; a
    // failing ASSERT here stops the test before any command runs.
    void SetUp() override {
        ensureCoreApp();
        ASSERT_TRUE(m_db.ok()) << m_db.error().toStdString();
        // The settings file goes into m_dir, which warden() passes as --dir, so the child process
        // reads its database settings from this directory.
        ASSERT_TRUE(m_db.writeSettingsFile(m_dir.path()));
        // The shipped reports and a script that fails.
        QDir().mkpath(m_dir.filePath(QStringLiteral("Raporlar/Access")));
        // The two files are copied to the same relative paths under Raporlar that they have in the
        // source tree; the copy results are not checked.
        for (const char* f : {"_ortak.inc", "Access/AylikPuantaj.php"})
            QFile::copy(TestDatabase::sourceFile(QStringLiteral("Raporlar/") + QString::fromLatin1(f)),
                        m_dir.filePath(QStringLiteral("Raporlar/") + QString::fromLatin1(f)));
        // The script echoes an undefined variable and then calls an undefined function; the
        // failure test expects that function's name in standard error.
        QFile bozuk(m_dir.filePath(QStringLiteral("Raporlar/Access/Bozuk.php")));
        ASSERT_TRUE(bozuk.open(QIODevice::WriteOnly));
        // QFile flushes and closes the file when bozuk leaves scope at the end of SetUp, so the
        // script is complete on disk before any test runs the program.
        bozuk.write("<?php echo $gelen; olmayan_fonksiyon();");
    }
    // Runs the built binary from SUITE_BIN_DIR with the fixture directory and login placed before
    // the command arguments; by default it logs in as admin.
    Sonuc warden(const QStringList& args, const QString& kullanici = QStringLiteral("admin"),
                 const QString& parola = QStringLiteral("admin123")) {
        QProcess p;
        p.start(qEnvironmentVariable("SUITE_BIN_DIR") + QStringLiteral("/warden"),
                QStringList{QStringLiteral("--dir"), m_dir.path(), QStringLiteral("--user"), kullanici,
                            QStringLiteral("--password"), parola} + args);
        // Waits up to two minutes; a timeout records a failure but still returns whatever exit
        // code and output are available.
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // Gives today shifted by gun days in ISO form, e.g. tarih(-1) is yesterday; compute rejects
    // other date forms such as 01.01.2026.
    QString tarih(int gun) { return QDate::currentDate().addDays(gun).toString(QStringLiteral("yyyy-MM-dd")); }

    // The demo data must hold persons 1, 2 and 3, which the commands select below.
    TestDatabase m_db{TestDatabase::SharedTablesAndDemo};
    // Removed with all generated outputs when the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(RaporKomutlariTest, ComputeReportAndPersonnelReport) {
    // --persons takes a parenthesised list of quoted ids, e.g. ('1','2').
    Sonuc r = warden({QStringLiteral("compute"), QStringLiteral("--from"), tarih(-7), QStringLiteral("--to"), tarih(-1),
                      QStringLiteral("--persons"), QStringLiteral("('1','2')")});
    EXPECT_EQ(r.kod, 0) << r.hata.toStdString();
    // From -7 to -1 is seven days; seven days times two persons gives 14 day rows.
    EXPECT_TRUE(r.cikti.contains(QStringLiteral("14 gün satırı"))) << r.cikti.toStdString();

    const QString pdf = m_dir.filePath(QStringLiteral("puantaj.pdf"));
    // --all replaces --persons and selects everyone; --pdf switches the output file to PDF.
    r = warden({QStringLiteral("report"), QStringLiteral("AylikPuantaj"), QStringLiteral("--from"), tarih(-30),
                QStringLiteral("--to"), tarih(-1), QStringLiteral("--all"), QStringLiteral("--out"), pdf, QStringLiteral("--pdf")});
    EXPECT_EQ(r.kod, 0) << r.hata.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file starts with the bytes %PDF, so four bytes show the format without parsing it.
    EXPECT_TRUE(f.read(4).startsWith("%PDF"));

    const QString html = m_dir.filePath(QStringLiteral("ozluk.htm"));
    r = warden({QStringLiteral("personnel-report"), QStringLiteral("--persons"), QStringLiteral("('3')"), QStringLiteral("--out"), html});
    EXPECT_EQ(r.kod, 0) << r.hata.toStdString();
    QFile h(html);
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    // One person was selected, so the summary counts one.
    EXPECT_TRUE(QString::fromUtf8(h.readAll()).contains(QStringLiteral("<b>1</b> adet personel listelendi.")));
}

TEST_F(RaporKomutlariTest, FailuresExitNonZeroWithTheReason) {
    // Each case pairs its arguments with text that must appear in standard error; the text also
    // labels a failing exit-code check.
    const struct {
        QStringList args;
        const char* metin;
    } durumlar[] = {
        {{QStringLiteral("report"), QStringLiteral("Bozuk"), QStringLiteral("--from"), QStringLiteral("2026-01-01"),
          QStringLiteral("--to"), QStringLiteral("2026-01-31"), QStringLiteral("--all"), QStringLiteral("--out"),
          QStringLiteral("x.html")},
         "olmayan_fonksiyon"},
        {{QStringLiteral("report"), QStringLiteral("AylikPuantaj"), QStringLiteral("--from"), QStringLiteral("2026-01-01"),
          QStringLiteral("--to"), QStringLiteral("2026-01-31"), QStringLiteral("--out"), QStringLiteral("x.html")},
         "Personel seçimini yapmadınız"},
        {{QStringLiteral("report"), QStringLiteral("Yok"), QStringLiteral("--from"), QStringLiteral("2026-01-01"),
          QStringLiteral("--to"), QStringLiteral("2026-01-31"), QStringLiteral("--all"), QStringLiteral("--out"),
          QStringLiteral("x.html")},
         "Yok adında bir rapor yok"},
        {{QStringLiteral("compute"), QStringLiteral("--from"), QStringLiteral("01.01.2026"), QStringLiteral("--to"),
          QStringLiteral("2026-01-31")},
         "--from bir tarih ister"},
        {{QStringLiteral("compute"), QStringLiteral("--from"), QStringLiteral("2026-01-01"), QStringLiteral("--to"),
          QStringLiteral("2026-01-31"), QStringLiteral("--persons"), QStringLiteral("('1');drop table personel")},
         "Personel seçimi geçersiz"},
    };
    // All cases share one fixture directory, and x.html is a relative path.
    for (const auto& d : durumlar) {
        const Sonuc r = warden(d.args);
        EXPECT_NE(r.kod, 0) << d.metin;
        EXPECT_TRUE(r.hata.contains(QString::fromUtf8(d.metin))) << r.hata.toStdString();
    }
}

// The personnel list holds only the persons the user may see, selected or not (ayse sees the
// departments 1 and 4; person 3's department is assigned to her without PersonelGor).
TEST_F(RaporKomutlariTest, PersonnelReportListsOnlyVisiblePersons) {
    // gorunen counts the persons in departments 1 and 4, the ones the restricted user may see;
    // hepsi counts every person.
    const int gorunen = m_db.db().scalar(QStringLiteral("select count(*) from personel where Departman in (1,4)")).toInt();
    const int hepsi = m_db.db().scalar(QStringLiteral("select count(*) from personel")).toInt();
    // gizli is the lowest id in hidden department 3, acik the lowest id in visible department 1.
    const int gizli = m_db.db().scalar(QStringLiteral("select min(id) from personel where Departman=3")).toInt();
    const int acik = m_db.db().scalar(QStringLiteral("select min(id) from personel where Departman=1")).toInt();
    // A non-empty proper subset guarantees that the admin and restricted counts differ, so the
    // check can tell them apart.
    ASSERT_GT(gorunen, 0);
    ASSERT_LT(gorunen, hepsi);
    const QString html = m_dir.filePath(QStringLiteral("ozluk.htm"));
    // Without a selection, admin lists everyone and the restricted user lists the visible persons.
    // With a selection, hidden persons are dropped rather than rejected: one hidden plus one
    // visible gives 1, only hidden gives 0, and both runs still exit 0.
    const struct {
        const char* kullanici;
        const char* parola;
        QString secim;
        int beklenen;
    } durumlar[] = {
        {"admin", "admin123", QString(), hepsi},
        {"ayse", "ayse123", QString(), gorunen},
        {"ayse", "ayse123", QStringLiteral("('%1','%2')").arg(gizli).arg(acik), 1},
        {"ayse", "ayse123", QStringLiteral("('%1')").arg(gizli), 0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE((QLatin1String(d.kullanici) + QLatin1Char(' ') + d.secim).toStdString());
        QStringList args{QStringLiteral("personnel-report"), QStringLiteral("--out"), html};
        // With no selection the command lists every person the user may see.
        if (!d.secim.isEmpty()) args << QStringLiteral("--persons") << d.secim;
        const Sonuc r = warden(args, QLatin1String(d.kullanici), QLatin1String(d.parola));
        EXPECT_EQ(r.kod, 0) << r.hata.toStdString();
        // Standard output reports the listed count as "(N personel)".
        EXPECT_TRUE(r.cikti.contains(QStringLiteral("(%1 personel)").arg(d.beklenen))) << r.cikti.toStdString();
    }
}

} // namespace
