// A second start of the window program brings the first forward and exits at once.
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

bool instanceAnswers() {
    QLocalSocket s;
    s.connectToServer(WardenGui::tekKopyaAdi());
    return s.waitForConnected(200);
}

TEST(SingleInstanceTest, SecondStartExitsAndStartsNothing) {
    static int argc = 1;
    static char n[] = "warden_single_instance_test";
    static char* argv[] = {n, nullptr};
    QCoreApplication app(argc, argv);
    if (instanceAnswers()) GTEST_SKIP() << "a Warden window already runs for this user";
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(wardenBinary(), {QStringLiteral("--dir"), dir.path()});   // waits in its login dialog
    ASSERT_TRUE(first.waitForStarted());
    QElapsedTimer t;
    t.start();
    while (!instanceAnswers() && t.elapsed() < 20000) QThread::msleep(50);
    ASSERT_TRUE(instanceAnswers());

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(wardenBinary(), {QStringLiteral("--dir"), dir.path()});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);   // the first one lives on

    first.kill();
    first.waitForFinished(5000);
}

} // namespace
