// Batch login through the program itself: "warden --user NAME --password PASS whoami", and the
// permission each batch command needs after it.
#include "IslemYetkileri.h"
#include "ProgramYetkileri.h"
#include "TestDatabase.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// When SUITE_BIN_DIR is set it names the program's folder. Otherwise the program is looked for in
// the bin folder beside this test's folder.
QString wardenBinary() {
    const QString dir = qEnvironmentVariable("SUITE_BIN_DIR");
    if (!dir.isEmpty()) return dir + QStringLiteral("/warden");
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/warden");
}

struct RunResult {
    int code;
    QString out;
    QString err;
};

// Runs the program with --dir first, then the given arguments. It returns the exit code and both
// outputs, decoded from the local 8-bit encoding.
RunResult runWarden(const QString& dir, const QStringList& args, const QByteArray& input = {},
                    const QString& envPassword = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("WARDEN_PASSWORD"));
    // WARDEN_PASSWORD inherited from the test's own environment is always removed. It is set again
    // only when envPassword is not null, so the default argument runs the program without the
    // variable.
    if (!envPassword.isNull()) env.insert(QStringLiteral("WARDEN_PASSWORD"), envPassword);
    p.setProcessEnvironment(env);
    p.start(wardenBinary(), QStringList{QStringLiteral("--dir"), dir} + args);
    p.write(input);
    // Closing standard input ends a password read from "-" even when no input was given.
    p.closeWriteChannel();
    // Waits up to 60 seconds. A timeout fails the test, but whatever output there is still gets
    // returned.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

class BatchLoginTest : public ::testing::Test {
protected:
    // One QCoreApplication for the suite. argc and argv are static because the application keeps
    // referring to them for its whole life.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char n[] = "warden_batch_login_test";
        static char* argv[] = {n, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }
};

// Runs whoami for each user and password pair. Success exits 0 with the expected text on stdout. A
// refused login exits 1 with a single stderr line that gives the reason and never repeats the
// typed password.
TEST_F(BatchLoginTest, ChecksTheUserLikeTheDialog) {
    ASSERT_TRUE(QFile::exists(wardenBinary())) << wardenBinary().toStdString();
    TestDatabase tdb(TestDatabase::SharedTablesAndDemo);
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(tdb.writeSettingsFile(dir.path()));

    struct Case {
        const char* user;
        const char* password;
        int code;
        const char* expected; // in stdout on success, in the one stderr line otherwise
    };
    // The ayse cases differ only in the letter case of the password, so the comparison must be
    // exact. The last case puts SQL quoting in the user name: it must be looked up as a plain name
    // and fail as an unknown user.
    const Case cases[] = {
        {"admin", "admin123", 0, "program yetkileri: tam yetkili"},
        {"ayse", "ayse123", 0, "personel grupları (gruplama 2): 1,4"},
        {"ayse", "AYSE123", 1, "parola hatalı"},
        {"nobody", "x", 1, "böyle bir kullanıcı yok"},
        {"x' or '1'='1", "x", 1, "böyle bir kullanıcı yok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        const RunResult r = runWarden(dir.path(), {QStringLiteral("--user"), QString::fromUtf8(c.user),
                                                   QStringLiteral("--password"),
                                                   QString::fromUtf8(c.password), QStringLiteral("whoami")});
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        if (c.code == 0) {
            EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.expected))) << r.out.toStdString();
        } else {
            // Exactly one newline means a single error line with no extra diagnostics.
            EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.expected))) << r.err.toStdString();
            EXPECT_FALSE(r.err.contains(QString::fromUtf8(c.password)));
        }
    }
    // Without --user/--password a command that needs a login is refused.
    EXPECT_NE(runWarden(dir.path(), {QStringLiteral("whoami")}).code, 0);
}

// The password need not stand on the command line, where every user sees it in the process list.
TEST_F(BatchLoginTest, PasswordFromAFileStandardInputOrTheEnvironment) {
    TestDatabase tdb(TestDatabase::SharedTablesAndDemo);
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(tdb.writeSettingsFile(dir.path()));
    // The file ends with a newline, which the program must drop, since the stored password is
    // ayse123 without it.
    const QString dosya = dir.path() + QStringLiteral("/parola");
    QFile pf(dosya);
    ASSERT_TRUE(pf.open(QIODevice::WriteOnly));
    pf.write("ayse123\n");
    pf.close();

    const QStringList ayse{QStringLiteral("--user"), QStringLiteral("ayse")};
    const QStringList whoami{QStringLiteral("whoami")};
    struct Case {
        const char* name;
        QStringList args;
        QByteArray input;
        QString env;
        int code;
    };
    // Expected exit codes are 0 for a login, 1 for a wrong password, and 2 when no password can be
    // obtained (a missing file or no source at all). The standard input case ends in CRLF, so both
    // characters must be trimmed. In the precedence case the environment holds the wrong "x" and
    // the login still succeeds.
    const Case cases[] = {
        {"file", ayse + QStringList{QStringLiteral("--password-file"), dosya} + whoami, {}, {}, 0},
        {"standard input",
         ayse + QStringList{QStringLiteral("--password"), QStringLiteral("-")} + whoami,
         "ayse123\r\n",
         {},
         0},
        {"environment", ayse + whoami, {}, QStringLiteral("ayse123"), 0},
        {"wrong in the environment", ayse + whoami, {}, QStringLiteral("AYSE123"), 1},
        {"the command line wins over the environment",
         ayse + QStringList{QStringLiteral("--password"), QStringLiteral("ayse123")} + whoami,
         {},
         QStringLiteral("x"),
         0},
        {"missing file",
         ayse + QStringList{QStringLiteral("--password-file"), dosya + QStringLiteral("-yok")} + whoami,
         {},
         {},
         2},
        {"nothing given", ayse + whoami, {}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = runWarden(dir.path(), c.args, c.input, c.env);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        if (c.code == 0) EXPECT_TRUE(r.out.contains(QStringLiteral("kullanıcı ayse"))) << r.out.toStdString();
        // Checked for every case, failures included: the password never appears on stderr.
        EXPECT_FALSE(r.err.contains(QStringLiteral("ayse123")));
    }
}

// Every file under the folder with its size and time: "nothing written" means this stays equal.
QStringList dosyalar(const QString& dir) {
    // Each entry holds path, size and modification time in milliseconds. Sorting makes two
    // snapshots comparable whatever order the iterator visits files in.
    QStringList l;
    // Hidden files and subfolders are included, so a file written anywhere under the folder
    // changes the list.
    for (QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo fi(it.next());
        l << QStringLiteral("%1 %2 %3").arg(fi.filePath()).arg(fi.size()).arg(fi.lastModified().toMSecsSinceEpoch());
    }
    l.sort();
    return l;
}

// Each batch command, run by a user whose level lacks one permission the command's button needs,
// is refused before it touches anything: exit 3, one Turkish line, no output, no file.
TEST_F(BatchLoginTest, EveryCommandNeedsThePermissionOfItsButton) {
    TestDatabase tdb(TestDatabase::SharedTablesAndDemo);
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(tdb.writeSettingsFile(dir.path()));
    // eski.dat holds only a dump header line, giving restore a file to be refused before it reads
    // anything.
    const QString dump = dir.path() + QStringLiteral("/eski.dat");
    {
        QFile f(dump);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("-- MariaDB dump\n");
    }
    // Level 9: every flag on but not full, so one flag at a time can be taken away.
    QStringList hepsi;
    // Builds "column=1" for every defined flag, for example "YedekAlma=1". Joined with commas,
    // these form one update that turns every flag on.
    for (const ProgramYetkiTanimi& t : programYetkiTanimlari()) hepsi << QLatin1String(t.kolon) + QStringLiteral("=1");
    // TamYetkili 0 keeps level 9 from allowing everything through the full flag, so each column
    // decides on its own.
    ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into yetki_program (id, YetkiAdi, TamYetkili) values (9, 'Deneme', 0)")));
    // User deneme is tied to level 9 through ProgramYetkisi '9', which is given as text.
    ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into kullanicilar (ID, Adi, Parola, ProgramYetkisi, GruplaraTamYetkili, "
                                            "YetkiGruplamaTipi) values (9, 'deneme', 'deneme1', '9', 1, 2)")));
    const QStringList deneme{QStringLiteral("--user"), QStringLiteral("deneme"), QStringLiteral("--password"),
                             QStringLiteral("deneme1")};
    const QString yedek = dir.path() + QStringLiteral("/yeni.dat");

    struct Case {
        QStringList args;
        const char* eksik; // the flag taken away
    };
    // Some commands appear twice with different flags, for example backup to a path or restore.
    // Each of those flags is then shown to be checked on its own, not just the first one.
    const Case cases[] = {
        {{QStringLiteral("backup")}, "YedekAlma"},
        {{QStringLiteral("backup"), yedek}, "YedeklemeAyarlari"},
        {{QStringLiteral("restore"), dump}, "YedektenGeriYukleme"},
        {{QStringLiteral("restore"), dump}, "YedeklemeAyarlari"},
        {{QStringLiteral("terminal-users"), QStringLiteral("get"), QStringLiteral("7")}, "CihazPersonelIslemleri"},
        {{QStringLiteral("terminal-users"), QStringLiteral("send"), QStringLiteral("7")}, "CihazdanVeriAl"},
        {{QStringLiteral("clock"), QStringLiteral("7"), QStringLiteral("--set")}, "CihazTanimlari"},
        {{QStringLiteral("clock"), QStringLiteral("7")}, "VeriTransferi"},
        {{QStringLiteral("download")}, "CihazdanVeriAl"},
        {{QStringLiteral("face-download")}, "VeriTransferi"},
        {{QStringLiteral("transfer"), QStringLiteral("import")}, "VeritabaninaIsle"},
        {{QStringLiteral("transfer"), QStringLiteral("run")}, "VeriTransferi"},
        {{QStringLiteral("transfer"), QStringLiteral("scheduled")}, "VeritabaninaIsle"},
        {{QStringLiteral("mail-test"), QStringLiteral("1")}, "ZamanlanmisGorevler"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.args.join(QLatin1Char(' ')) + QStringLiteral(" without ") + QLatin1String(c.eksik)).toStdString());
        // Every case starts again from all flags on, so a flag cleared by the previous case cannot
        // cause this refusal.
        ASSERT_TRUE(tdb.db().run(QStringLiteral("update yetki_program set %1 where id=9").arg(hepsi.join(QLatin1Char(',')))));
        // Clearing only c.eksik means a refusal can come from that one flag alone.
        ASSERT_TRUE(tdb.db().run(QStringLiteral("update yetki_program set %1=0 where id=9").arg(QLatin1String(c.eksik))));
        // A snapshot taken before the run. An equal list afterwards shows nothing was written, not
        // even a partial backup or a log file under the folder.
        const QStringList once = dosyalar(dir.path());
        const RunResult r = runWarden(dir.path(), deneme + c.args);
        // Exit 3 is the permission refusal, set apart from 1 for a failed login and 2 for a
        // missing password.
        EXPECT_EQ(r.code, 3) << r.err.toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("yetkiniz yok"))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(dosyalar(dir.path()), once);
    }
    // With the flags back the same user's backup is written: the flag alone made the difference.
    ASSERT_TRUE(tdb.db().run(QStringLiteral("update yetki_program set %1 where id=9").arg(hepsi.join(QLatin1Char(',')))));
    // The same command that was refused without YedeklemeAyarlari, now run with every flag on.
    const RunResult yaz = runWarden(dir.path(), deneme + QStringList{QStringLiteral("backup"), yedek});
    EXPECT_EQ(yaz.code, 0) << yaz.err.toStdString();
    EXPECT_TRUE(QFile::exists(yedek));

    // The demo's shift supervisor, refused by the windows, is refused by the commands as well.
    const QStringList ayse{QStringLiteral("--user"), QStringLiteral("ayse"), QStringLiteral("--password"),
                           QStringLiteral("ayse123")};
    // Only the exit code is checked for ayse. These commands cover backup, restore, the terminal,
    // the clock and mail.
    for (const QStringList& args : {QStringList{QStringLiteral("backup")}, QStringList{QStringLiteral("restore"), dump},
                                    QStringList{QStringLiteral("terminal-users"), QStringLiteral("get"), QStringLiteral("7")},
                                    QStringList{QStringLiteral("clock"), QStringLiteral("7"), QStringLiteral("--set")},
                                    QStringList{QStringLiteral("mail-test"), QStringLiteral("1")}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const RunResult r = runWarden(dir.path(), ayse + args);
        EXPECT_EQ(r.code, 3) << r.err.toStdString();
    }
}

} // namespace
