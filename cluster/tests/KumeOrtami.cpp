/*
 * Drives the cluster that the test script starts, reading its layout from the
 * WARDEN_TEST_CLUSTER_* variables. A node's connection takes the test server's credentials with
 * that node's host and port, and server lists rotate from any chosen first node. A node is killed
 * through its mysqld pid file and brought back through the cluster script. Program runs a built
 * binary as a child process, collects its standard output across calls and stops it when
 * destroyed.
 */
#include "KumeOrtami.h"

#include "TestDatabase.h"

#include <QFile>
#include <QThread>
#include <csignal>

namespace Kume {

bool var() { return !qEnvironmentVariable("WARDEN_TEST_CLUSTER_HOSTS").isEmpty(); }

int dugumSayisi() { return int(dbServerList(qEnvironmentVariable("WARDEN_TEST_CLUSTER_HOSTS"), 3306).size()); }

DbParams dugum(int i) {
    DbParams p = TestDatabase::serverParams();
    // QList::value gives a default DbServer when i is out of range, so an unknown node yields an
    // empty host rather than a crash.
    const DbServer s = dbServerList(qEnvironmentVariable("WARDEN_TEST_CLUSTER_HOSTS"), 3306).value(i - 1);
    p.host = s.host;
    p.port = s.port;
    return p;
}

QString liste(int ilk) {
    QStringList out;
    for (int k = 0; k < dugumSayisi(); ++k) {
        // Rotates from node ilk: with 3 nodes and ilk=2, k=0,1,2 pick nodes 2, 3, 1.
        const DbParams p = dugum((ilk - 1 + k) % dugumSayisi() + 1);
        out << QStringLiteral("%1:%2").arg(p.host).arg(p.port);
    }
    return out.join(QLatin1Char(','));
}

bool oldur(int i) {
    QFile f(qEnvironmentVariable("WARDEN_TEST_CLUSTER_DIR") + QStringLiteral("/node%1/mysqld.pid").arg(i));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const pid_t pid = pid_t(f.readAll().trimmed().toLongLong());
    if (pid <= 0 || ::kill(pid, SIGKILL) != 0) return false;
    // Polls for up to 400 × 25 ms = 10 s until the process is gone, yet returns true even if it
    // outlives that.
    for (int k = 0; k < 400 && ::kill(pid, 0) == 0; ++k) QThread::msleep(25);
    return true;
}

bool baslat() {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(qEnvironmentVariable("WARDEN_TEST_CLUSTER_SCRIPT"),
            {QStringLiteral("start"), qEnvironmentVariable("WARDEN_TEST_CLUSTER_DIR"),
             qEnvironmentVariable("WARDEN_TEST_CLUSTER_BASE"), QString::number(dugumSayisi())});
    // True only when the script exits normally with code 0 within five minutes.
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool esitle(const Db& db) {
    // Makes this node's next reads wait until it has applied every write committed before.
    return db.run(QStringLiteral("set session wsrep_sync_wait=1"));
}

bool ayarlarYaz(const QString& klasor, const QString& liste, const DbParams& p) {
    QFile f(klasor + QStringLiteral("/Ayarlar.ini"));
    // The file holds the password, so only its owner may read or write it.
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) return false;
    // Key names match without case: Warden and Gatekeeper read the same lines.
    f.write(QStringLiteral("[Database]\r\nHostName=%1\r\nUserName=%2\r\nDatabase=%3\r\nPassWord=%4\r\nPort=%5\r\n")
                .arg(liste, p.user, p.database, p.password)
                .arg(p.port)
                .toLatin1());
    return true;
}

Program::Program(const QString& ad, const QStringList& argumanlar) {
    m_p.start(qEnvironmentVariable("SUITE_BIN_DIR") + QLatin1Char('/') + ad, argumanlar);
    m_p.waitForStarted();
}

Program::~Program() {
    if (m_p.state() != QProcess::NotRunning) {
        m_p.terminate();
        // Gives the program 10 s to end on SIGTERM before killing it.
        if (!m_p.waitForFinished(10000)) {
            m_p.kill();
            m_p.waitForFinished();
        }
    }
}

QString Program::cikti() {
    // Zero wait pulls in output already pending without blocking; m_cikti accumulates it because
    // reading drains the process buffer.
    m_p.waitForReadyRead(0);
    m_cikti += QString::fromUtf8(m_p.readAllStandardOutput());
    return m_cikti;
}

int Program::bitir(int ms) {
    if (!m_p.waitForFinished(ms)) return -1;
    cikti();
    return m_p.exitStatus() == QProcess::NormalExit ? m_p.exitCode() : -1;
}

} // namespace Kume
