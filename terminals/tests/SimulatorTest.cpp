#include "QtAppEnvironment.h"
#include "SimProcess.h"
#include "TcpCardTerminal.h"
#include "TcpOnlineTerminal.h"
#include "Wire.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Loopback host for every connection in these tests.
const QString kHost = QStringLiteral("127.0.0.1");

// Fixture that starts one online, one card and one face terminal under numbers 1, 2 and 3 before
// each test. If the start fails, the test is aborted and the simulator's last error is printed.
class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start({{1, "online"}, {2, "card"}, {3, "face"}})) << sim.lastError().toStdString();
    }
    SimProcess sim;
};

// Sends raw bytes to a terminal port; true when the terminal closed the connection.
bool terminalDropsConnectionAfter(quint16 port, const QByteArray& bytes) {
    // Only blocking QTcpSocket waits are used, so no event loop has to run. The helper allows 3 s
    // to connect, then up to 5 s of 100 ms read waits for the peer to close. A failed connect
    // returns false, the same as a connection that stays open.
    QTcpSocket socket;
    socket.connectToHost(kHost, port);
    if (!socket.waitForConnected(3000)) return false;
    socket.write(bytes);
    socket.flush();
    QDeadlineTimer deadline(5000);
    while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired())
        socket.waitForReadyRead(100);
    // The result is true only if the socket left ConnectedState before the deadline. A socket
    // still open after 5 s yields false.
    return socket.state() != QAbstractSocket::ConnectedState;
}

} // namespace

// The table pairs each control line with whether it must answer ok. The listing commands are then
// checked against the records that the accepted lines created.
TEST_F(SimulatorTest, ControlCommandsAnswerOkOrErr) {
    struct Case {
        const char* line;
        bool ok;
    };
    const Case cases[] = {
        {"status 1", true},
        {"status 99", false},
        {"status x", false},
        {"frobnicate 1", false},
        {"event 2 42 1 0", false},                     // not an online terminal
        {"event 1 42 1", false},                       // too few words
        {"event 1 42 1 0 2026-13-01 00:00:00", false}, // bad date
        {"log 2 42 1 2026-12-13 08:15:00", true},
        {"log 2 42 1 2026-12-13", false},
        {"log 1 42 1 2026-12-13 08:15:00", false}, // an online terminal keeps no records
        {"face 3 12 2010-05-23 08:15:00 2 0", true},
        {"face 3 12 2010-05-23 08:15:00 two 0", false},
        {"user 2 100 Ali Veli", true},
        {"credential 2 100 11 4294967295", true},
        {"credential 2 100 11 4294967296", false},
        {"credential 2 100 9 1", false},
        {"template 2 100 0 1 1,2,3", true},
        {"template 2 100 10 1 1,2,3", false},
        {"template 2 100 0 1 1,x", false},
        {"deluser 2 555", false},
        {"setclock 2 2026-12-13 08:15:00", true},
        {"password 2 -1", false},
        {"down 1", true},
        {"up 1", true},
        {"clear 1", true},
    };
    // The line itself goes into the failure message, so a failing case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(sim.command(QString::fromLatin1(c.line)).ok, c.ok) << c.line;

    // Only the one accepted log line shows up in the listing. The rejected log lines left no
    // record.
    EXPECT_EQ(sim.commandLines(QStringLiteral("logs 2")).lines, (QStringList{"42 1 2026-12-13 08:15:00 1"}));
    EXPECT_EQ(sim.commandLines(QStringLiteral("faces 3")).lines, (QStringList{"12 2010-05-23 08:15:00 2 0"}));
    // The entries come from the accepted template line (index 0) and credential line (11). The
    // credential value 4294967295 is the largest accepted: 4294967296 was refused above.
    EXPECT_EQ(sim.commandLines(QStringLiteral("userinfo 2 100")).lines,
              (QStringList{"name Ali Veli", "entry 0 1 1 template", "entry 11 0 1 4294967295"}));
    // Only the date and the hour and minute prefix are compared, because the clock keeps running
    // after setclock.
    EXPECT_TRUE(sim.command(QStringLiteral("clock 2")).text.startsWith(QStringLiteral("2026-12-13 08:15:")));
    // One line per terminal started by the fixture.
    EXPECT_EQ(sim.commandLines(QStringLiteral("terminals")).lines.size(), 3);
    EXPECT_FALSE(sim.commandLines(QStringLiteral("help")).lines.isEmpty());
}

// Each kind of malformed input must make every terminal port close that one connection. A
// separate, well-behaved client must go on being served.
TEST_F(SimulatorTest, GarbageOnATerminalPortDropsOnlyThatConnection) {
    TcpOnlineTerminal good;
    ASSERT_TRUE(good.Connect_Net(kHost, sim.port(1)));

    // The fixed seed 7 gives the same random bytes on every run.
    std::mt19937 rng(7);
    QByteArray random(4096, '\0');
    for (char& c : random)
        c = char(rng());
    const std::string huge = std::string("\xA5\x5A\x7F\xFF\xFF\xFF", 6);
    const std::string reply = terminals::encodeFrame({"R", "1", "OK"}); // a reply is no request
    // Its second field is "x", where the other frames carry a number there.
    const std::string noId = terminals::encodeFrame({"Q", "x", "probe"});
    const QByteArray cases[] = {random, "hello\r\n", QByteArray::fromStdString(huge),
                                QByteArray::fromStdString(reply), QByteArray::fromStdString(noId)};
    // Every case goes to all three terminals, each on a fresh connection.
    for (const QByteArray& bytes : cases)
        for (quint16 port : {sim.port(1), sim.port(2), sim.port(3)})
            EXPECT_TRUE(terminalDropsConnectionAfter(port, bytes)) << port;

    // A truncated frame is waited for, not answered; the terminal still serves everyone else.
    QTcpSocket partial;
    partial.connectToHost(kHost, sim.port(1));
    ASSERT_TRUE(partial.waitForConnected(3000));
    const std::string frame = terminals::encodeFrame({"Q", "1", "probe", "1", "13"});
    // The request is written 3 bytes short, so the terminal must hold it unanswered.
    partial.write(frame.data(), qint64(frame.size() - 3));
    partial.flush();
    // While the partial frame is pending, the good client's status query is still answered, so the
    // partial frame blocks nobody else.
    int value = 0;
    EXPECT_TRUE(good.GetDeviceStatus(1, 13, value));
    EXPECT_EQ(value, 1);
    // The last 3 bytes complete the frame, and only then does an answer come.
    partial.write(frame.data() + frame.size() - 3, 3);
    partial.flush();
    // waitUntil repeats the 50 ms read wait. bytesAvailable also catches data that an earlier wait
    // already buffered.
    ASSERT_TRUE(waitUntil([&] { return partial.waitForReadyRead(50) || partial.bytesAvailable() > 0; }));
    terminals::FrameDecoder decoder;
    decoder.feed(partial.readAll().toStdString());
    terminals::Fields answer;
    ASSERT_EQ(decoder.next(answer), terminals::FrameDecoder::Status::Frame);
    // The reply carries the request's "1" and the value 1.
    EXPECT_EQ(answer, (terminals::Fields{"R", "1", "OK", "1"}));
    // After all the garbage, the control port still answers ok for terminal 1.
    EXPECT_TRUE(sim.command(QStringLiteral("status 1")).ok);
}

// A fake terminal on a plain socket (its own thread): answers every connection with fixed bytes.
class FakeTerminal {
public:
    // Binds to port 0 on loopback, because the zero-initialized address leaves sin_port 0, so the
    // kernel picks a free port. getsockname then reads that port back before the serving thread
    // starts.
    explicit FakeTerminal(std::string answer) : m_answer(std::move(answer)) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_fd, 8);
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // The stop flag is set before join, and serve() sees it within one 50 ms poll. The listening
    // socket is closed only after the thread is gone.
    ~FakeTerminal() {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    quint16 port() const { return m_port; }

private:
    // Handles one connection at a time. It waits up to 2 s for the client's first bytes and writes
    // m_answer only if something was read. It then drains the connection until the peer closes,
    // poll fails or stop is set.
    void serve() {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0) continue;
            char buf[4096];
            pollfd in{c, POLLIN, 0};
            if (::poll(&in, 1, 2000) > 0 && ::read(c, buf, sizeof buf) > 0) [[maybe_unused]]
                auto n = ::write(c, m_answer.data(), m_answer.size());
            // Keep the line open until the client goes, so only the bytes can fail it.
            while (!m_stop && ::poll(&in, 1, 50) >= 0 && !(in.revents && ::read(c, buf, sizeof buf) <= 0)) {
            }
            ::close(c);
        }
    }

    std::string m_answer;
    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// For each nonsense answer, both clients must fail to open and must report not connected. The 500
// ms timeout keeps the truncated case short.
TEST(ClientRefusesGarbage, FromATerminalThatAnswersNonsense) {
    const std::string cases[] = {
        "HTTP/1.1 200 OK\r\n\r\n",
        std::string("\xA5\x5A\x7F\xFF\xFF\xFF", 6),                  // length far too large
        terminals::encodeFrame({"Q", "1", "connect"}),               // a request is no reply
        terminals::encodeFrame({"R"}),                               // a reply without id
        std::string("\xA5\x5A\x00\x00\x00\x08\x00\x00\x00\x09", 10), // field runs past the frame
        terminals::encodeFrame({"R", "1", "OK"}).substr(0, 9),       // truncated reply: times out
    };
    for (const std::string& answer : cases) {
        // A fresh fake per case, so each client sees only that case's bytes.
        FakeTerminal fake(answer);
        TcpOnlineTerminal t;
        t.setTimeoutMs(500);
        EXPECT_FALSE(t.Connect_Net(kHost, fake.port()));
        EXPECT_FALSE(t.isConnected());
        TcpCardTerminal c;
        c.setTimeoutMs(500);
        EXPECT_FALSE(c.OpenTcp(1, kHost, fake.port(), 0));
        EXPECT_FALSE(c.isConnected());
    }
}

// Records, a user with a credential and a template, a face record and a clock setting are written
// to one simulator. A second simulator started on the same state file must list them identically.
TEST(SimulatorState, DataSurvivesARestart) {
    // QTemporaryDir removes the directory, and the state file with it, when it goes out of scope.
    QTemporaryDir dir;
    const QString state = dir.filePath(QStringLiteral("sim.json"));
    {
        SimProcess sim;
        ASSERT_TRUE(sim.start({{2, "card"}, {3, "face"}}, {"--state", state}))
            << sim.lastError().toStdString();
        ASSERT_TRUE(sim.command(QStringLiteral("log 2 42 1281 2026-12-13 08:15:42")).ok);
        ASSERT_TRUE(sim.command(QStringLiteral("user 2 100 Şule Ağaoğlu")).ok);
        ASSERT_TRUE(sim.command(QStringLiteral("credential 2 100 11 4000000000 3")).ok);
        ASSERT_TRUE(sim.command(QStringLiteral("template 2 100 4 1 5,-6,7")).ok);
        ASSERT_TRUE(sim.command(QStringLiteral("face 3 12 2010-05-23 08:15:00 2 0")).ok);
        ASSERT_TRUE(sim.command(QStringLiteral("setclock 2 2030-01-01 00:00:00")).ok);
        TcpCardTerminal t;
        ASSERT_TRUE(t.OpenTcp(1, QStringLiteral("127.0.0.1"), sim.port(2), 0));
        // The one record is fetched with setNewOnly. After the restart, its listing ends in 0,
        // where the unfetched record in the control-command test ends in 1.
        t.setNewOnly(true);
        ASSERT_TRUE(t.LoadLogs(1));
        int a, e, b, v, y, mo, d, h, mi, s;
        ASSERT_TRUE(t.FetchLog(1, a, e, b, v, y, mo, d, h, mi, s));
        EXPECT_FALSE(t.FetchLog(1, a, e, b, v, y, mo, d, h, mi, s)); // the end confirms the record
        sim.stop(); // SIGTERM: the last state is written on the way out
    }
    // A new process on the same --state path, started after the first has stopped, so the saved
    // file is what it reads.
    SimProcess again;
    ASSERT_TRUE(again.start({{2, "card"}, {3, "face"}}, {"--state", state}))
        << again.lastError().toStdString();
    EXPECT_EQ(again.commandLines(QStringLiteral("logs 2")).lines,
              (QStringList{"42 1281 2026-12-13 08:15:42 0"}));
    EXPECT_EQ(again.commandLines(QStringLiteral("userinfo 2 100")).lines,
              (QStringList{"name Şule Ağaoğlu", "entry 4 1 1 template", "entry 11 3 1 4000000000"}));
    // The template was given as three values. The stored form goes on with zeros, so only the
    // prefix is compared.
    EXPECT_TRUE(
        again.command(QStringLiteral("gettemplate 2 100 4")).text.startsWith(QStringLiteral("5,-6,7,0,")));
    EXPECT_EQ(again.commandLines(QStringLiteral("faces 3")).lines,
              (QStringList{"12 2010-05-23 08:15:00 2 0"}));
    // The clock set in the first run is checked by its date only, since it keeps running.
    const QString clock = again.command(QStringLiteral("clock 2")).text;
    EXPECT_TRUE(clock.startsWith(QStringLiteral("2030-01-01"))) << clock.toStdString();
}

// The slow line and refused operations are set from the command line or the control port.
TEST(SimulatorSlowLine, RateFromCommandLineAndRefusals) {
    SimProcess sim;
    // "2:1200" throttles terminal 2 to 1200 bytes per second, and the control port reads that
    // value back.
    ASSERT_TRUE(sim.start({{2, "card"}}, {"--rate", "2:1200"})) << sim.lastError().toStdString();
    EXPECT_EQ(sim.command(QStringLiteral("rate 2")).text, QStringLiteral("1200"));
    ASSERT_TRUE(sim.command(QStringLiteral("genlogs 2 60")).ok);
    TcpCardTerminal t;
    t.setTimeoutMs(300); // ~3.7 KB at 1200 B/s: three seconds, far beyond the timeout, yet it arrives
    ASSERT_TRUE(t.OpenTcp(1, QStringLiteral("127.0.0.1"), sim.port(2), 0));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(t.LoadLogs(1));
    int n = 0, a, e, b, v, y, mo, d, h, mi, s;
    while (t.FetchLog(1, a, e, b, v, y, mo, d, h, mi, s))
        ++n;
    EXPECT_EQ(n, 60);
    // Data that is slow but steady must not count as a fetch failure, even though the whole
    // transfer outlasts the 300 ms timeout.
    EXPECT_FALSE(t.fetchFailed());
    // The 2000 ms bound stays below the roughly three seconds the transfer needs, leaving a
    // margin.
    EXPECT_GT(clock.elapsed(), 2000); // the line really was slow
    EXPECT_FALSE(sim.command(QStringLiteral("rate 2 x")).ok);

    // Rate 0 is accepted. refuse then toggles EraseLogs on the same connection: with flag 1 the
    // client's erase fails, and with 0 it succeeds again.
    ASSERT_TRUE(sim.command(QStringLiteral("rate 2 0")).ok);
    ASSERT_TRUE(sim.command(QStringLiteral("refuse 2 EraseLogs 1")).ok);
    EXPECT_FALSE(t.EraseLogs(1));
    ASSERT_TRUE(sim.command(QStringLiteral("refuse 2 EraseLogs 0")).ok);
    EXPECT_TRUE(t.EraseLogs(1));
}
