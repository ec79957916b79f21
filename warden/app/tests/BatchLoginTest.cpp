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

RunResult runWarden(const QString& dir, const QStringList& args) {
    QProcess p;
    p.start(wardenBinary(), QStringList{QStringLiteral("--dir"), dir} + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(BatchLoginTest, ChecksTheUserLikeTheDialog) {
    static int argc = 1;
    static char n[] = "warden_batch_login_test";
    static char* argv[] = {n, nullptr};
    QCoreApplication app(argc, argv);
    ASSERT_TRUE(QFile::exists(wardenBinary())) << wardenBinary().toStdString();
    TestDatabase tdb(TestDatabase::SharedTablesAndDemo);
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    QTemporaryDir dir;
    QFile ini(dir.path() + QStringLiteral("/Ayarlar.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    const DbParams& p = tdb.params();
    ini.write(QStringLiteral("[Database]\r\nHostName=%1\r\nPort=%2\r\nUserName=%3\r\nPassWord=%4\r\nDatabase=%5\r\n")
                  .arg(p.host)
                  .arg(p.port)
                  .arg(p.user, p.password, p.database)
                  .toLatin1());
    ini.close();

    struct Case {
        const char* user;
        const char* password;
        int code;
        const char* expected;   // in stdout on success, in the one stderr line otherwise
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
        const RunResult r = runWarden(dir.path(), {QStringLiteral("--user"), QString::fromUtf8(c.user), QStringLiteral("--password"),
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

} // namespace
