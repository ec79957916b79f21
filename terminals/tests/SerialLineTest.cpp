// The serial path end to end: the client opens a pseudo-terminal as its serial device; a bridge
// carries the line's bytes to a simulated terminal's TCP port.
#include "QtAppEnvironment.h"
#include "SimProcess.h"
#include "TcpCardTerminal.h"
#include "TcpOnlineTerminal.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

class PtyBridge {
public:
    explicit PtyBridge(quint16 tcpPort) {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) return;
        m_slave = QString::fromLocal8Bit(ptsname(m_master));
        m_tcp = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(tcpPort);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_tcp, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
        m_thread = std::thread([this] { run(); });
    }
    ~PtyBridge() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        for (int fd : {m_master, m_tcp})
            if (fd >= 0) ::close(fd);
    }
    bool ok() const { return m_thread.joinable(); }
    QString slavePath() const { return m_slave; }

private:
    void run() {
        char buf[65536];
        while (!m_stop) {
            pollfd fds[2] = {{m_master, POLLIN, 0}, {m_tcp, POLLIN, 0}};
            if (::poll(fds, 2, 50) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
                if (n > 0) {
                    [[maybe_unused]] auto w = ::write(fds[1 - i].fd, buf, std::size_t(n));
                }
            }
            // A closed slave side (EIO/hang-up) is not an error: the client may reopen it.
            if (fds[0].revents & (POLLHUP | POLLERR))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    int m_master = -1;
    int m_tcp = -1;
    QString m_slave;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

TEST(SerialLine, OnlineTerminalOverASerialDevice) {
    SimProcess sim;
    ASSERT_TRUE(sim.start({{1, "online"}})) << sim.lastError().toStdString();
    PtyBridge bridge(sim.port(1));
    ASSERT_TRUE(bridge.ok());

    TcpOnlineTerminal t;
    t.setSerialDevicePattern(bridge.slavePath()); // no %1: every port number maps to this device
    ASSERT_TRUE(t.Connect_Com(3, 7, 115200));
    ASSERT_TRUE(t.RegEvent(7, 32767));
    QString got;
    QObject::connect(
        &t, &OnlineTerminal::OnAttTransactionEx, &t,
        [&](const QString& enroll, int, int, int, int, int, int, int, int, int, int) { got = enroll; });
    ASSERT_GE(sim.event(1, QStringLiteral("99"), 1, 0), 0);
    ASSERT_TRUE(waitUntil([&] { return !got.isEmpty(); }));
    EXPECT_EQ(got, QStringLiteral("99"));
    int value = 0;
    EXPECT_TRUE(t.GetDeviceStatus(1, 14, value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(t.ACUnlock(1, 4));
    EXPECT_EQ(sim.journal(1).last().args, QStringLiteral("1 4"));
}

TEST(SerialLine, CardTerminalOverASerialDevice) {
    SimProcess sim;
    ASSERT_TRUE(sim.start({{2, "card"}})) << sim.lastError().toStdString();
    ASSERT_TRUE(sim.command(QStringLiteral("genlogs 2 2500")).ok);
    PtyBridge bridge(sim.port(2));
    ASSERT_TRUE(bridge.ok());

    TcpCardTerminal t;
    t.setSerialDevicePattern(bridge.slavePath(), bridge.slavePath());
    ASSERT_TRUE(t.OpenSerial(1, 0, 115200));
    ASSERT_TRUE(t.LoadLogs(1));
    int n = 0, tm, e, em, v, y, mo, d, h, mi, s;
    while (t.FetchLog(1, tm, e, em, v, y, mo, d, h, mi, s))
        ++n;
    EXPECT_EQ(n, 2500);
    EXPECT_EQ(sim.journal(2).first().op + ' ' + sim.journal(2).first().args,
              QStringLiteral("OpenSerial 1 0 115200"));
}
