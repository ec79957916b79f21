// "schedule --once" and "mail-test" through the program: the exit status follows what happened
// (delivered, nothing due, failed), whatever the lines say.
#include "CoreApp.h"
#include "Kasa.h"
#include "OtoMailAyarlari.h"
#include "SmtpSink.h"
#include "TestDatabase.h"

#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Captures one run of the program. kod stays -1 when the process does not finish within the wait,
// so a hung run fails every exit-status check instead of passing as 0.
struct Sonuc {
    int kod = -1;
    QString cikti, hata;
};

class ZamanlamaKomutTest : public ::testing::Test {
protected:
    // Each test starts from a fresh temporary folder. It gets the database's settings file, a copy
    // of the report scripts under Raporlar with their subfolders, and an empty Dosyalar folder for
    // OtoMail.ini. The scheduled reports table is emptied so only the rows a test adds can be due.
    void SetUp() override {
        ensureCoreApp();
        Kasa::kullanim(false);
        ASSERT_TRUE(m_db.ok()) << m_db.error().toStdString();
        ASSERT_TRUE(m_db.writeSettingsFile(m_dir.path()));
        // The shipped report scripts, which the deliveries run.
        const QString kaynak = TestDatabase::sourceFile(QStringLiteral("Raporlar"));
        for (QDirIterator it(kaynak, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString f = it.next();
            // relativeFilePath keeps the path below the source folder, so a script at
            // <kaynak>/Access/X.PHP lands at <dir>/Raporlar/Access/X.PHP. mkpath creates the
            // subfolder first, since QFile::copy does not create folders.
            const QString hedef = m_dir.filePath(QStringLiteral("Raporlar/") + QDir(kaynak).relativeFilePath(f));
            QDir().mkpath(QFileInfo(hedef).path());
            ASSERT_TRUE(QFile::copy(f, hedef));
        }
        QDir(m_dir.path()).mkpath(QStringLiteral("Dosyalar"));
        ASSERT_TRUE(m_db.db().run(QStringLiteral("delete from zamanlanmis_raporlar")));
    }
    // Rewrites OtoMail.ini in the temporary folder, keeping every setting read from it except
    // automatic reports (switched on), the server (loopback), the port and the sender. Each later
    // call overwrites the previous server and port.
    void sunucu(int port) {
        OtoMailDosyasi dosya(m_dir.filePath(QStringLiteral("Dosyalar/OtoMail.ini")));
        OtoMailAyarlari a = dosya.oku(QDate::currentDate());
        a.otoRapor = true;
        a.sunucu = QStringLiteral("127.0.0.1");
        a.port = QString::number(port);
        a.kimden = QStringLiteral("rapor@anadolutekstil.example");
        ASSERT_TRUE(dosya.yaz(a, QDate::currentDate()));
    }
    // A row due since midnight for admin (who has an address).
    int raporEkle() {
        // GonderimSaati 00:00:00 with GonderimTarihi set to yesterday makes the row due at any
        // hour of today. The new id is taken as max(id) right after the insert.
        EXPECT_TRUE(m_db.db().run(
            QStringLiteral("insert into zamanlanmis_raporlar (RaporAdi, RaporDosyaAdi, GonderimSaati, GonderimTarihi,"
                           " BaslaGun, BitisGun, Kullanicilar) values ('Puantaj Özeti','PuantajOzeti','00:00:00',?,7,1,'1')"),
            {QDate::currentDate().addDays(-1)}));
        return m_db.db().scalar(QStringLiteral("select max(id) from zamanlanmis_raporlar")).toInt();
    }
    // Starts the warden binary from SUITE_BIN_DIR on the temporary folder with the admin login,
    // then the given arguments. It waits at most 120 seconds and reads both streams only after the
    // process ends.
    Sonuc warden(const QStringList& args) {
        QProcess p;
        p.start(qEnvironmentVariable("SUITE_BIN_DIR") + QStringLiteral("/warden"),
                QStringList{QStringLiteral("--dir"), m_dir.path(), QStringLiteral("--user"), QStringLiteral("admin"),
                            QStringLiteral("--password"), QStringLiteral("admin123")} + args);
        Sonuc s;
        if (!p.waitForFinished(120000)) return s;
        s.kod = p.exitCode();
        s.cikti = QString::fromUtf8(p.readAllStandardOutput());
        s.hata = QString::fromUtf8(p.readAllStandardError());
        return s;
    }
    // Joins exit code, standard output and standard error into one message, so a failing
    // expectation shows the whole run.
    static std::string goster(const Sonuc& s) {
        return QStringLiteral("exit %1\n%2\n%3").arg(s.kod).arg(s.cikti, s.hata).toStdString();
    }

    // One database and one temporary folder per test. SetUp writes the settings file into that
    // folder, and the child process is pointed at it with --dir.
    TestDatabase m_db{TestDatabase::SharedTablesAndDemo};
    QTemporaryDir m_dir;
};

// The four runs share one sink and one table, so their order matters: the first finds nothing due,
// the second delivers one message, and the trigger case adds a second due row.
TEST_F(ZamanlamaKomutTest, ScheduleOnceExitsByWhatHappened) {
    const QStringList once{QStringLiteral("schedule"), QStringLiteral("--once")};
    SmtpSink sink;
    ASSERT_TRUE(sink.hazir());
    sunucu(sink.port());

    Sonuc s = warden(once);   // nothing due
    EXPECT_EQ(s.kod, 0) << goster(s);
    EXPECT_TRUE(s.cikti.contains(QStringLiteral("zamanı gelen görev yok"))) << goster(s);

    raporEkle();
    s = warden(once);   // delivered
    EXPECT_EQ(s.kod, 0) << goster(s);
    EXPECT_TRUE(s.cikti.contains(QStringLiteral("gönderildi (1 alıcı)"))) << goster(s);
    EXPECT_EQ(sink.mesajlar().size(), 1);

    // Delivered, but the delivery date cannot be written: a failure, though no line says
    // "gönderilemedi" or "başarısız".
    raporEkle();
    // The trigger makes every UPDATE on the table fail. The mail still goes out, but recording the
    // delivery date does not, and exit 1 shows that this counts as a failure.
    ASSERT_TRUE(m_db.db().run(QStringLiteral(
        "create trigger tarih_yazilamaz before update on zamanlanmis_raporlar for each row "
        "signal sqlstate '45000' set message_text = 'kilitli'")));
    s = warden(once);
    EXPECT_EQ(s.kod, 1) << goster(s);
    EXPECT_TRUE(s.cikti.contains(QStringLiteral("tarihi yazılamadı"))) << goster(s);
    // Dropped so the remaining run and later tests see a writable table again.
    ASSERT_TRUE(m_db.db().run(QStringLiteral("drop trigger tarih_yazilamaz")));

    // The server cannot be reached: the row stays due and the run fails.
    ASSERT_TRUE(m_db.db().run(QStringLiteral("delete from zamanlanmis_raporlar")));
    // Emptied first so exactly one due row is tried against the unreachable server.
    raporEkle();
    sunucu(bosPort());
    s = warden(once);
    EXPECT_EQ(s.kod, 1) << goster(s);
}

// Expected exit statuses for mail-test: 0 when every addressed recipient was served, 1 when
// delivery fails or the row id does not exist, 2 when the argument is not a number.
TEST_F(ZamanlamaKomutTest, MailTestExitsByTheRecipientsServed) {
    SmtpSink sink;
    ASSERT_TRUE(sink.hazir());
    const int id = raporEkle();
    sunucu(sink.port());
    Sonuc s = warden({QStringLiteral("mail-test"), QString::number(id)});
    EXPECT_EQ(s.kod, 0) << goster(s);
    // The message counts served recipients out of addressed ones. Here the single addressed user
    // was served by the local sink.
    EXPECT_TRUE(s.cikti.contains(QStringLiteral("1 alıcıdan 1 alıcıya gönderildi"))) << goster(s);
    EXPECT_EQ(sink.mesajlar().size(), 1);

    // Same row, but the settings now name an unreachable port, so the run must fail even though
    // the row exists.
    sunucu(bosPort());
    s = warden({QStringLiteral("mail-test"), QString::number(id)});
    EXPECT_EQ(s.kod, 1) << goster(s);

    s = warden({QStringLiteral("mail-test"), QString::number(id + 100)});   // no such row
    EXPECT_EQ(s.kod, 1) << goster(s);
    s = warden({QStringLiteral("mail-test"), QStringLiteral("ilk")});
    EXPECT_EQ(s.kod, 2) << goster(s);
}

} // namespace
