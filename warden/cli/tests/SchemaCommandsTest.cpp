#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// initdb and schema run as the real program, against a database of their own on the test server.
namespace {

class App : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "warden_cli_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) m_app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Gone before the program's static objects are torn down.
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_app;
};
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new App);

QString wardenProgram() {
    const QString dir = qEnvironmentVariable("SUITE_BIN_DIR", QCoreApplication::applicationDirPath() + "/../bin");
    return QDir(dir).absoluteFilePath(QStringLiteral("warden"));
}

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// A program folder whose Ayarlar.ini points at the test server and a database name nobody uses.
class Folder {
public:
    explicit Folder(const QString& password = TestDatabase::serverParams().password, int port = 0) {
        m_params = TestDatabase::serverParams();
        m_params.database = QStringLiteral("cli_%1_%2")
                                .arg(QCoreApplication::applicationPid())
                                .arg(QRandomGenerator::global()->generate() % 100000000u);
        QFile f(m_dir.filePath(QStringLiteral("Ayarlar.ini")));
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral("[Database]\r\nHostName=%1\r\nUserName=%2\r\nDatabase=%3\r\nPassWord=%4\r\nPort=%5\r\n")
                        .arg(m_params.host, m_params.user, m_params.database, password)
                        .arg(port ? port : m_params.port)
                        .toLatin1());
    }
    ~Folder() {
        Db db;
        if (db.open(m_params)) db.run(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_params.database));
    }
    Result warden(const QStringList& args) {
        QProcess p;
        p.start(wardenProgram(), QStringList{QStringLiteral("--dir"), m_dir.path()} + args);
        Result r;
        if (!p.waitForFinished(120000)) {
            r.err = QStringLiteral("warden did not finish: ") + p.errorString();
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    // A connection to the folder's database, once it exists.
    QVariant scalar(const QString& sql) {
        DbParams p = m_params;
        Db db;
        return db.open(p) ? db.scalar(sql) : QVariant();
    }
    const DbParams& params() const { return m_params; }

private:
    QTemporaryDir m_dir;
    DbParams m_params;
};

std::string show(const Result& r) {
    return QStringLiteral("exit %1\nstdout:\n%2\nstderr:\n%3").arg(r.exitCode).arg(r.out, r.err).toStdString();
}

} // namespace

TEST(WardenSchemaCommands, InitdbCreatesEverythingAndASecondRunHasNothingToDo) {
    Folder folder;
    const Result first = folder.warden({QStringLiteral("initdb")});
    ASSERT_EQ(first.exitCode, 0) << show(first);
    EXPECT_TRUE(first.out.contains(QStringLiteral("shared tables: created"))) << show(first);
    EXPECT_TRUE(first.out.contains(QStringLiteral("created table access_cihazlar"))) << show(first);
    EXPECT_EQ(folder.scalar(QStringLiteral("select count(*) from information_schema.TABLES where TABLE_SCHEMA = "
                                           "database()"))
                  .toInt(),
              51);

    const Result again = folder.warden({QStringLiteral("initdb")});
    ASSERT_EQ(again.exitCode, 0) << show(again);
    EXPECT_TRUE(again.out.contains(QStringLiteral("shared tables: all present"))) << show(again);
    EXPECT_TRUE(again.out.contains(QStringLiteral("schema: nothing to do"))) << show(again);

    const Result schema = folder.warden({QStringLiteral("schema")});
    ASSERT_EQ(schema.exitCode, 0) << show(schema);
    EXPECT_TRUE(schema.out.contains(QStringLiteral("schema: nothing to do"))) << show(schema);

    const Result repair = folder.warden({QStringLiteral("schema"), QStringLiteral("--repair")});
    ASSERT_EQ(repair.exitCode, 0) << show(repair);
    EXPECT_TRUE(repair.out.contains(QStringLiteral("repaired 51 tables"))) << show(repair);
}

TEST(WardenSchemaCommands, DemoGoesOnlyIntoADatabaseWithoutPersons) {
    Folder folder;
    const Result demo = folder.warden({QStringLiteral("initdb"), QStringLiteral("--demo")});
    ASSERT_EQ(demo.exitCode, 0) << show(demo);
    EXPECT_TRUE(demo.out.contains(QStringLiteral("demo site loaded: 60 persons, 6 terminals"))) << show(demo);

    const Result refused = folder.warden({QStringLiteral("initdb"), QStringLiteral("--demo")});
    EXPECT_NE(refused.exitCode, 0) << show(refused);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("refusing to load the demo site"))) << show(refused);
    EXPECT_EQ(folder.scalar(QStringLiteral("select count(*) from personel")).toInt(), 60);
    EXPECT_EQ(folder.scalar(QStringLiteral("select count(*) from kartlar")).toInt(), 10);
}

TEST(WardenSchemaCommands, ConnectionErrorsGiveOneLineAndNonZeroExit) {
    struct Case {
        const char* name;
        QStringList args;
        QString password;
        int port;
        const char* errorContains;
    };
    const QString secret = QStringLiteral("Gizli-Parola-42");
    const Case cases[] = {
        {"wrong password", {QStringLiteral("initdb")}, secret, 0, "Access denied"},
        {"unknown database", {QStringLiteral("schema")}, TestDatabase::serverParams().password, 0, "Unknown database"},
        {"no server", {QStringLiteral("schema")}, secret, 1, "cannot connect"},
        {"unknown argument", {QStringLiteral("schema"), QStringLiteral("--fast")}, secret, 0, "unexpected argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder(c.password, c.port);
        const Result r = folder.warden(c.args);
        EXPECT_NE(r.exitCode, 0) << show(r);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.errorContains))) << show(r);
        EXPECT_EQ(r.err.trimmed().count(QLatin1Char('\n')), 0) << show(r);
        EXPECT_FALSE(r.err.contains(secret) || r.out.contains(secret)) << show(r);
    }
}
