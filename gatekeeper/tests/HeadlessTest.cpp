// The gatekeeper program without windows: a decision line on stdout, the orderly shutdown on
// SIGTERM and SIGINT, and one running copy per panel name; the door terminal speaks our own protocol
// or the terminals' own.
#include "KanalOrtami.h"
#include "TekOrnek.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {
// Uses SUITE_BIN_DIR when it is set and non-empty. Otherwise it uses a bin folder next to the
// test's own directory, e.g. /x/tests gives /x/tests/../bin/gatekeeper.
QString gatekeeperYolu() {
    const QString bin = qEnvironmentVariable("SUITE_BIN_DIR");
    return (bin.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : bin) +
           QStringLiteral("/gatekeeper");
}
} // namespace

// Each case runs a full headless gatekeeper against a fresh site. The cases differ only in the
// signal and the terminal kind. The zk terminal journals "display-clear" where the online one
// journals "display-restore".
TEST(HeadlessTest, DecisionLineAndOrderlyShutdownOnSignal) {
    struct Durum {
        int sinyal;
        const char* ad;
        const char* tur;      // the simulated terminal
        const char* geriDon;  // how it journals the return to its own screen
    } const durumlar[] = {{SIGTERM, "SIGTERM", "online", "display-restore"},
                          {SIGINT, "SIGINT", "online", "display-restore"},
                          {SIGTERM, "SIGTERM zk", "zk", "display-clear"}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        KanalOrtami o({1}, QString::fromLatin1(d.tur));
        ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
        o.cihazEkle(1);
        o.yetkiliPersonelEkle(QStringLiteral("004711"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), 1);
        // The test's pid in the panel name keeps two test runs on one machine from sharing a panel
        // name.
        const QString panel = QStringLiteral("Headless%1").arg(QCoreApplication::applicationPid());

        QProcess p;
        p.start(gatekeeperYolu(), {QStringLiteral("--dir"), o.klasor(), QStringLiteral("--headless"), panel,
                                   QStringLiteral("1")});
        ASSERT_TRUE(p.waitForStarted()) << gatekeeperYolu().toStdString();
        // Durum 1 for terminal 1 shows the program has connected before the second copy starts and
        // before the event is raised. On timeout the program's stderr is printed.
        ASSERT_TRUE(waitUntil([&] { return o.durum(1) == 1; })) << p.readAllStandardError().toStdString();

        // A second start of the same panel leaves at once.
        QProcess ikinci;
        // Same folder and same panel name: this copy must exit with code 0 within 15 s and report
        // on stderr that it is already running.
        ikinci.start(gatekeeperYolu(), {QStringLiteral("--dir"), o.klasor(), QStringLiteral("--headless"), panel});
        ASSERT_TRUE(ikinci.waitForFinished(15000));
        EXPECT_EQ(ikinci.exitCode(), 0);
        EXPECT_TRUE(QString::fromUtf8(ikinci.readAllStandardError()).contains(QStringLiteral("zaten çalışıyor")));

        // Card "4711" is raised at terminal 1. Stdout may arrive in pieces, so it is collected
        // until the first newline.
        o.sim().event(1, QStringLiteral("4711"), 2, 0);
        QString cikti;
        ASSERT_TRUE(waitUntil([&] {
            p.waitForReadyRead(50);
            cikti += QString::fromUtf8(p.readAllStandardOutput());
            return cikti.contains(QLatin1Char('\n'));
        }));
        // The decision line has six tab-separated fields. Fields 2 to 5 are the terminal, the card
        // padded to six digits ("4711" becomes "004711"), the full name and the message.
        const QStringList alanlar = cikti.trimmed().split(QLatin1Char('\t'));
        ASSERT_EQ(alanlar.size(), 6) << cikti.toStdString();
        EXPECT_EQ(alanlar[2], QStringLiteral("1"));
        EXPECT_EQ(alanlar[3], QStringLiteral("004711"));
        EXPECT_EQ(alanlar[4], QStringLiteral("Ayşe Yılmaz"));
        EXPECT_EQ(alanlar[5], QStringLiteral("Geçiş İzni Verildi"));
        ASSERT_TRUE(o.gunlukteBekle(1, QStringLiteral("unlock")));
        ASSERT_TRUE(o.gunlukteBekle(1, QString::fromLatin1(d.geriDon))) << o.gunluk(1).join('\n').toStdString();

        ::kill(pid_t(p.processId()), d.sinyal);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_TRUE(o.gunluk(1).contains(QStringLiteral("disconnect"))) << o.gunluk(1).join('\n').toStdString();
    }
}

// Ownership is keyed by title plus folder. A different title, or a different folder, can each own
// at the same time. "/tmp/site-a/" is refused like "/tmp/site-a", so a trailing slash does not
// make a new folder.
TEST(HeadlessTest, OneCopyPerInstanceTitle) {
    uygulamaHazirla();
    const QString baslik = QStringLiteral("Norvasta Gatekeeper [Tek%1]").arg(QCoreApplication::applicationPid());
    const QString klasor = QStringLiteral("/tmp/site-a");
    TekOrnek ilk(baslik, klasor);
    ASSERT_TRUE(ilk.sahiplen());
    int istek = 0;
    // Counts oneGetirIstendi signals emitted by the first owner.
    QObject::connect(&ilk, &TekOrnek::oneGetirIstendi, &ilk, [&] { ++istek; });
    TekOrnek baska(baslik + QStringLiteral("x"), klasor);
    EXPECT_TRUE(baska.sahiplen());
    TekOrnek baskaSite(baslik, QStringLiteral("/tmp/site-b"));   // another program folder
    EXPECT_TRUE(baskaSite.sahiplen());
    TekOrnek ikinci(baslik, QStringLiteral("/tmp/site-a/"));
    EXPECT_FALSE(ikinci.sahiplen());
    // Only the refused ikinci shares ilk's title and folder. One signal must arrive for it.
    EXPECT_TRUE(waitUntil([&] { return istek == 1; }));
}
