// Batch login through the program itself: "warden --user NAME --password PASS whoami".
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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

RunResult runWarden(const QString& dir, const QStringList& args, const QByteArray& input = {},
                    const QString& envPassword = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("WARDEN_PASSWORD"));
    if (!envPassword.isNull()) env.insert(QStringLiteral("WARDEN_PASSWORD"), envPassword);
    p.setProcessEnvironment(env);
    p.start(wardenBinary(), QStringList{QStringLiteral("--dir"), dir} + args);
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// A program folder whose Ayarlar.ini (owner-only, as a file with a password should be) points at db.
bool programKlasoru(const QString& dir, const DbParams& p) {
    QFile ini(dir + QStringLiteral("/Ayarlar.ini"));
    if (!ini.open(QIODevice::WriteOnly) || !ini.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return false;
    const QByteArray b =
        QStringLiteral(
            "[Database]\r\nHostName=%1\r\nPort=%2\r\nUserName=%3\r\nPassWord=%4\r\nDatabase=%5\r\n")
            .arg(p.host)
            .arg(p.port)
            .arg(p.user, p.password, p.database)
            .toLatin1();
    return ini.write(b) == b.size();
}

class BatchLoginTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char n[] = "warden_batch_login_test";
        static char* argv[] = {n, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }
};

TEST_F(BatchLoginTest, ChecksTheUserLikeTheDialog) {
    ASSERT_TRUE(QFile::exists(wardenBinary())) << wardenBinary().toStdString();
    TestDatabase tdb(TestDatabase::SharedTablesAndDemo);
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(programKlasoru(dir.path(), tdb.params()));

    struct Case {
        const char* user;
        const char* password;
        int code;
        const char* expected; // in stdout on success, in the one stderr line otherwise
    };
    const Case cases[] = {
        {"admin", "admin123", 0, "program permissions: full"},
        {"ayse", "ayse123", 0, "personnel groups (grouping 2): 1,4"},
        {"ayse", "AYSE123", 1, "wrong password"},
        {"nobody", "x", 1, "unknown user"},
        {"x' or '1'='1", "x", 1, "unknown user"},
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
    ASSERT_TRUE(programKlasoru(dir.path(), tdb.params()));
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
        if (c.code == 0) EXPECT_TRUE(r.out.contains(QStringLiteral("user ayse"))) << r.out.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("ayse123")));
    }
}

} // namespace
