#pragma once
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The warden program run as a process, in a program folder of its own whose Ayarlar.ini points
// at the test server.
namespace CliTest {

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
inline const auto* const kApp = ::testing::AddGlobalTestEnvironment(new App);

inline QString wardenProgram() {
    const QString dir =
        qEnvironmentVariable("SUITE_BIN_DIR", QCoreApplication::applicationDirPath() + "/../bin");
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
        // Owner-only, as a file holding a password should be (otherwise every run warns).
        if (f.open(QIODevice::WriteOnly) && f.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
            f.write(
                QStringLiteral(
                    "[Database]\r\nHostName=%1\r\nUserName=%2\r\nDatabase=%3\r\nPassWord=%4\r\nPort=%5\r\n")
                    .arg(m_params.host, m_params.user, m_params.database, password)
                    .arg(port ? port : m_params.port)
                    .toLatin1());
    }
    ~Folder() {
        Db db;
        if (db.open(m_params)) db.run(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_params.database));
    }
    Result warden(const QStringList& args, const QByteArray& input = {},
                  const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(wardenProgram(), QStringList{QStringLiteral("--dir"), m_dir.path()} + args);
        p.write(input);
        p.closeWriteChannel();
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
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    DbParams m_params;
};

inline std::string show(const Result& r) {
    return QStringLiteral("exit %1\nstdout:\n%2\nstderr:\n%3")
        .arg(r.exitCode)
        .arg(r.out, r.err)
        .toStdString();
}

} // namespace CliTest
