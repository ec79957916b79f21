/*
 * Tests run TcpOnlineTerminal against a simulator that plays online terminals 1 and 2. They check
 * that each call reaches the terminal by reading its journal and screen through control commands.
 * Events are injected with sim.event, which succeeds only after a client has connected and called
 * RegEvent. They come back as OnAttTransactionEx, queued to the thread that owns the terminal
 * object, and as attTransactionArrived, which one test connects directly. Other tests cover
 * failures: a stopped or silent simulator, a dropped line reported by connectionLost, many threads
 * calling at once, and serial device paths.
 */
#include "QtAppEnvironment.h"
#include "SimProcess.h"
#include "TcpOnlineTerminal.h"

#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

const QString kHost = QStringLiteral("127.0.0.1");

class OnlineTerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two terminals, so a test can check that terminal 2 saw nothing of the calls made to
        // terminal 1.
        ASSERT_TRUE(sim.start({{1, "online"}, {2, "online"}})) << sim.lastError().toStdString();
    }

    QStringList journalOps(int number) {
        QStringList ops;
        for (const auto& e : sim.journal(number))
            ops << (e.args.isEmpty() ? e.op : e.op + ' ' + e.args);
        return ops;
    }

    SimProcess sim;
};

// One received event plus the thread its handler ran on.
struct Event {
    QString enroll;
    int attState, verify, year, month, day, hour, minute, second;
    QThread* thread;
};

} // namespace

TEST_F(OnlineTerminalTest, EveryOperationReachesTheTerminal) {
    TcpOnlineTerminal t;
    ASSERT_TRUE(t.Connect_Net(kHost, sim.port(1)));
    EXPECT_TRUE(t.isConnected());
    EXPECT_TRUE(t.RegEvent(0, 32767));
    int value = -1;
    // In the journal this call appears as "probe", and a live terminal gives a nonzero value.
    EXPECT_TRUE(t.GetDeviceStatus(1, 13, value));
    EXPECT_NE(value, 0);
    EXPECT_TRUE(t.ACUnlock(1, 5));
    EXPECT_TRUE(t.PlayVoiceByIndex(3));
    EXPECT_TRUE(t.ClearDisplay());
    EXPECT_TRUE(t.WriteDisplay(0, 0, QStringLiteral("GİRİŞ  İZNİ VAR")));
    EXPECT_TRUE(t.WriteDisplay(3, 0, QStringLiteral("Çağrı Öztürk")));
    // TestDisplay reports 0 here; on a dead line it returns -1.
    EXPECT_EQ(t.TestDisplay(1), 0);

    const auto screen = sim.commandLines(QStringLiteral("screen 1"));
    // "screen" gives whether the display is shown, then rows 0 to 3 with their text; rows never
    // written are empty.
    EXPECT_EQ(screen.lines, (QStringList{"shown 1", "0 GİRİŞ  İZNİ VAR", "1 ", "2 ", "3 Çağrı Öztürk"}));

    EXPECT_TRUE(t.RestoreDisplay(1));
    t.Disconnect();
    EXPECT_FALSE(t.isConnected());

    EXPECT_EQ(journalOps(1),
              (QStringList{"connect", "register", "probe", "unlock 1 5", "voice 3", "display-clear",
                           "display 0 0 GİRİŞ  İZNİ VAR", "display 3 0 Çağrı Öztürk", "display-test",
                           "display-restore", "disconnect"}));
    EXPECT_TRUE(journalOps(2).isEmpty());

    // Power off ends the connection as well; a new connect works afterwards.
    ASSERT_TRUE(t.Connect_Net(kHost, sim.port(1)));
    // PowerOffDevice also leaves the client disconnected. The reconnect afterwards is journalled
    // as a fresh "connect".
    EXPECT_TRUE(t.PowerOffDevice(1));
    EXPECT_FALSE(t.isConnected());
    ASSERT_TRUE(t.Connect_Net(kHost, sim.port(1)));
    EXPECT_EQ(sim.journal(1).last().op, QStringLiteral("connect"));
}

TEST_F(OnlineTerminalTest, EventsArriveOnTheOwnerThreadInOrder) {
    // The owner is a thread of its own with an event loop, as a channel thread would be.
    QThread owner;
    owner.start();
    QObject onOwner; // runs code on the owner thread
    onOwner.moveToThread(&owner);
    TcpOnlineTerminal* t = nullptr;
    std::mutex mutex;
    std::vector<Event> events;
    // BlockingQueuedConnection runs the lambda on the owner thread and waits for it, so t is
    // created there and belongs to that thread. The handler connected with t as context is then
    // queued to that thread.
    QMetaObject::invokeMethod(
        &onOwner,
        [&] {
            t = new TcpOnlineTerminal;
            QObject::connect(t, &OnlineTerminal::OnAttTransactionEx, t,
                             [&](const QString& enroll, int, int attState, int verify, int y, int mo, int d,
                                 int h, int mi, int s, int) {
                                 std::lock_guard lock(mutex);
                                 events.push_back({enroll, attState, verify, y, mo, d, h, mi, s,
                                                   QThread::currentThread()});
                             });
        },
        Qt::BlockingQueuedConnection);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->thread(), &owner);
    // Calls may come from any thread: connect and register from this one.
    ASSERT_TRUE(t->Connect_Net(kHost, sim.port(1)));
    ASSERT_TRUE(t->RegEvent(0, 32767));

    // The enroll texts include leading zeros and letters. Each must come back unchanged and in
    // sending order.
    const QStringList enrolls{"42", "0000123", "abc", "7", "8", "9", "10", "11", "12", "13"};
    for (const QString& e : enrolls)
        ASSERT_GE(sim.event(1, e, 2, 1, QStringLiteral("2026-12-13 08:15:42")), 0);
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard lock(mutex);
        return events.size() == std::size_t(enrolls.size());
    }));
    for (int i = 0; i < enrolls.size(); ++i) {
        const Event& e = events[std::size_t(i)];
        EXPECT_EQ(e.enroll, enrolls[i]);
        EXPECT_EQ(e.thread, &owner);
        EXPECT_EQ(e.verify, 2);
        EXPECT_EQ(e.attState, 1);
        EXPECT_EQ(QStringLiteral("%1-%2-%3 %4:%5:%6")
                      .arg(e.year)
                      .arg(e.month)
                      .arg(e.day)
                      .arg(e.hour)
                      .arg(e.minute)
                      .arg(e.second),
                  QStringLiteral("2026-12-13 8:15:42"));
    }
    // The object is deleted on its own thread before that thread is stopped.
    QMetaObject::invokeMethod(
        &onOwner, [&] { delete t; }, Qt::BlockingQueuedConnection);
    owner.quit();
    owner.wait();
}

TEST_F(OnlineTerminalTest, AnEventWithoutTimeCarriesTheTerminalClock) {
    ASSERT_TRUE(sim.command(QStringLiteral("setclock 1 2030-02-03 04:05:06")).ok);
    TcpOnlineTerminal t;
    int year = 0;
    QObject::connect(&t, &OnlineTerminal::OnAttTransactionEx, &t,
                     [&](const QString&, int, int, int, int y, int, int, int, int, int, int) { year = y; });
    ASSERT_TRUE(t.Connect_Net(kHost, sim.port(1)));
    ASSERT_TRUE(t.RegEvent(0, 32767));
    // No time is given, so the event is expected to carry the terminal clock set above.
    ASSERT_GE(sim.event(1, "5", 1, 0), 0);
    ASSERT_TRUE(waitUntil([&] { return year != 0; }));
    EXPECT_EQ(year, 2030);
}

TEST_F(OnlineTerminalTest, ArrivalSignalDoesNotWaitForTheOwnerThread) {
    TcpOnlineTerminal t;
    std::atomic<int> arrived{0};
    int queued = 0;
    // The direct connection runs on whatever thread receives the event, so it fires while this
    // thread sleeps. The queued OnAttTransactionEx needs this thread's event loop and is only
    // expected once waitUntil runs.
    QObject::connect(
        &t, &OnlineTerminal::attTransactionArrived, &t,
        [&](const QString&, int, int, int, int, int, int, int, int, int, int) { ++arrived; },
        Qt::DirectConnection);
    QObject::connect(&t, &OnlineTerminal::OnAttTransactionEx, &t,
                     [&](const QString&, int, int, int, int, int, int, int, int, int, int) { ++queued; });
    ASSERT_TRUE(t.Connect_Net(kHost, sim.port(1)));
    ASSERT_TRUE(t.RegEvent(0, 32767));
    ASSERT_GE(sim.event(1, "7", 1, 0), 0);
    // The owner thread (this one) handles no events meanwhile.
    QDeadlineTimer bound(5000);
    while (arrived.load() == 0 && !bound.hasExpired())
        QThread::msleep(5);
    EXPECT_EQ(arrived.load(), 1);
    EXPECT_EQ(queued, 0);
    ASSERT_TRUE(waitUntil([&] { return queued == 1; }));
    EXPECT_EQ(arrived.load(), 1);
}

TEST_F(OnlineTerminalTest, EventNeedsARegisteredClient) {
    EXPECT_LT(sim.event(1, "5", 1, 0), 0);
    TcpOnlineTerminal t;
    ASSERT_TRUE(t.Connect_Net(kHost, sim.port(1)));
    EXPECT_LT(sim.event(1, "5", 1, 0), 0);
    ASSERT_TRUE(t.RegEvent(0, 32767));
    EXPECT_GE(sim.event(1, "5", 1, 0), 0);
}

TEST_F(OnlineTerminalTest, ProbeNoticesATerminalThatWentDownAndReconnectWorks) {
    TcpOnlineTerminal t;
    ASSERT_TRUE(t.Connect_Net(kHost, sim.port(1)));
    std::atomic<int> lost{0};
    QObject::connect(&t, &OnlineTerminal::connectionLost, &t, [&] { ++lost; });
    ASSERT_TRUE(sim.command(QStringLiteral("down 1")).ok);
    int value = 1;
    // The drop may reach us a moment after the command; the probe must report it by then.
    ASSERT_TRUE(waitUntil([&] {
        value = 1;
        return !t.GetDeviceStatus(1, 13, value) && value == 0;
    }));
    // While the terminal is down, a new connect fails, calls fail, and connectionLost is emitted
    // at least once.
    EXPECT_FALSE(t.Connect_Net(kHost, sim.port(1)));
    EXPECT_FALSE(t.ACUnlock(1, 3));
    EXPECT_TRUE(waitUntil([&] { return lost.load() >= 1; }));

    ASSERT_TRUE(sim.command(QStringLiteral("up 1")).ok);
    // After "up", the same client object connects again and the probe returns 1.
    ASSERT_TRUE(t.Connect_Net(kHost, sim.port(1)));
    EXPECT_TRUE(t.GetDeviceStatus(1, 13, value));
    EXPECT_EQ(value, 1);
}

TEST_F(OnlineTerminalTest, DeadOrSilentTerminalFailsInsteadOfHanging) {
    // A port nobody listens on: take a free port from the sim and stop it.
    const quint16 port = sim.port(2);
    sim.stop();
    TcpOnlineTerminal t;
    t.setTimeoutMs(300);
    int value = 7;
    // With nothing listening, every call fails within the timeout: GetDeviceStatus sets value to 0
    // and TestDisplay returns -1.
    EXPECT_FALSE(t.Connect_Net(kHost, port));
    EXPECT_FALSE(t.GetDeviceStatus(1, 13, value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(t.ACUnlock(1, 3));
    EXPECT_EQ(t.TestDisplay(1), -1);
    t.Disconnect(); // harmless without a connection

    // A terminal that accepts but never answers: connect (handshake) and every call time out.
    ASSERT_TRUE(sim.start({{1, "online"}})) << sim.lastError().toStdString();
    TcpOnlineTerminal u;
    ASSERT_TRUE(u.Connect_Net(kHost, sim.port(1)));
    ASSERT_TRUE(sim.command(QStringLiteral("silent 1")).ok);
    u.setTimeoutMs(300);
    EXPECT_FALSE(u.ACUnlock(1, 3));
    EXPECT_FALSE(u.GetDeviceStatus(1, 13, value));
    EXPECT_EQ(value, 0);
    TcpOnlineTerminal w;
    w.setTimeoutMs(300);
    // A new client cannot finish its handshake with the silent terminal, so its connect fails.
    EXPECT_FALSE(w.Connect_Net(kHost, sim.port(1)));
    ASSERT_TRUE(sim.command(QStringLiteral("up 1")).ok);
    // A longer timeout, so the reply after "up" arrives in time.
    u.setTimeoutMs(3000);
    EXPECT_TRUE(u.ACUnlock(1, 3)); // the same line answers again
}

TEST_F(OnlineTerminalTest, CallsFromManyThreadsAtOnceEachGetTheirReply) {
    TcpOnlineTerminal t;
    ASSERT_TRUE(t.Connect_Net(kHost, sim.port(1)));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    // Eight threads each make 25 unlock-and-probe pairs over one connection. Every call must get
    // its own reply, and the journal must hold all 200 unlocks.
    for (int k = 0; k < 8; ++k)
        threads.emplace_back([&, k] {
            for (int i = 0; i < 25; ++i) {
                int value = 0;
                if (!t.ACUnlock(1, 100 * k + i) || !t.GetDeviceStatus(1, 13, value) || value != 1) ++failures;
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
    int unlocks = 0;
    for (const auto& e : sim.journal(1))
        unlocks += e.op == QLatin1String("unlock") ? 1 : 0;
    EXPECT_EQ(unlocks, 8 * 25);
}

TEST(OnlineTerminalSerial, DevicePathFromPortNumber) {
    struct Case {
        QString pattern;
        int port;
        QString path;
    };
    // %1 becomes the port number minus one; a pattern without %1 is used as it is.
    const Case cases[] = {{"/dev/ttyS%1", 1, "/dev/ttyS0"},
                          {"/dev/ttyS%1", 4, "/dev/ttyS3"},
                          {"/dev/ttyUSB%1", 2, "/dev/ttyUSB1"},
                          {"/dev/fixed", 9, "/dev/fixed"}};
    for (const auto& c : cases)
        EXPECT_EQ(TcpOnlineTerminal::serialDevicePath(c.pattern, c.port), c.path);

    TcpOnlineTerminal t;
    t.setTimeoutMs(300);
    t.setSerialDevicePattern(QStringLiteral("/nonexistent/ttyS%1"));
    // Both calls fail, since the device paths do not exist, and the client stays unconnected.
    EXPECT_FALSE(t.Connect_Com(1, 1, 115200));
    EXPECT_FALSE(t.Connect_Com(0, 1, 115200));
    EXPECT_FALSE(t.isConnected());
}

TEST_F(OnlineTerminalTest, RefusedCallsAndADeliberateDisconnect) {
    TcpOnlineTerminal t;
    ASSERT_TRUE(t.Connect_Net(kHost, sim.port(1)));
    int lost = 0;
    QObject::connect(&t, &OnlineTerminal::connectionLost, &t, [&] { ++lost; });
    struct Case {
        int row;
        bool ok;
    };
    // Rows 0 to 3 exist on the display; row 4 and row -1 are refused.
    for (const Case c : {Case{0, true}, Case{3, true}, Case{4, false}, Case{-1, false}})
        EXPECT_EQ(t.WriteDisplay(c.row, 0, QStringLiteral("x")), c.ok) << c.row;
    EXPECT_TRUE(t.isConnected()); // a refusal leaves the line up

    t.Disconnect();
    int value = 5;
    EXPECT_FALSE(t.GetDeviceStatus(1, 13, value));
    EXPECT_EQ(value, 0);
    // After Disconnect, calls fail, and GetDeviceStatus again sets value to 0.
    EXPECT_FALSE(t.RegEvent(0, 32767));
    // Lets any queued connectionLost arrive before it is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(lost, 0); // only a connection the terminal dropped counts as lost
}
