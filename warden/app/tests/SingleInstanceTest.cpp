// A second start of the window program in the same program folder brings the first forward and
// exits at once; a start in another folder is an instance of its own.
#include "WardenGui.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString wardenBinary() {
    const QString dir = qEnvironmentVariable("SUITE_BIN_DIR");
    if (!dir.isEmpty()) return dir + QStringLiteral("/warden");
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/warden");
}

bool instanceAnswers(const QString& folder) {
    QLocalSocket s;
    s.connectToServer(WardenGui::tekKopyaAdi(folder));
    return s.waitForConnected(200);
}

TEST(SingleInstanceTest, SecondStartExitsAndStartsNothing) {
    static int argc = 1;
    static char n[] = "warden_single_instance_test";
    static char* argv[] = {n, nullptr};
    QCoreApplication app(argc, argv);
    QTemporaryDir dir, other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(wardenBinary(), {QStringLiteral("--dir"), dir.path()}); // waits in its login dialog
    ASSERT_TRUE(first.waitForStarted());
    QElapsedTimer t;
    t.start();
    while (!instanceAnswers(dir.path()) && t.elapsed() < 20000)
        QThread::msleep(50);
    ASSERT_TRUE(instanceAnswers(dir.path()));
    EXPECT_FALSE(instanceAnswers(other.path()));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(wardenBinary(), {QStringLiteral("--dir"), dir.path()});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running); // the first one lives on

    // Another program folder (another site, or a test beside a running demo) is not blocked.
    QProcess third;
    third.setProcessEnvironment(env);
    third.start(wardenBinary(), {QStringLiteral("--dir"), other.path()});
    ASSERT_TRUE(third.waitForStarted());
    t.restart();
    while (!instanceAnswers(other.path()) && t.elapsed() < 20000)
        QThread::msleep(50);
    EXPECT_TRUE(instanceAnswers(other.path()));
    EXPECT_EQ(third.state(), QProcess::Running);

    third.kill();
    third.waitForFinished(5000);
    first.kill();
    first.waitForFinished(5000);
}

} // namespace
