// An independent client library of the terminals' own protocol (zklib-js from the npm registry,
// installed by scripts/setup into build/npm) reads a zk terminal of terminal-sim over TCP and UDP;
// our own client reads the same terminal and must agree.
#include "QtAppEnvironment.h"
#include "SimProcess.h"
#include "ZkCardTerminal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#ifndef ZK_PEER_SCRIPT
#error "ZK_PEER_SCRIPT must name zk-peer.js"
#endif

namespace {

constexpr int m = 1;

// The peer's output lines as JSON objects; waits until `key` appears (or the peer ends).
class Peer {
public:
    bool start(const QString& transport, quint16 port) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NODE_PATH", QStringLiteral(ZK_NODE_MODULES));
        m_process.setProcessEnvironment(env);
        m_process.start("node", {QStringLiteral(ZK_PEER_SCRIPT), transport, QString::number(port)});
        return m_process.waitForStarted(5000);
    }
    QJsonObject waitFor(const QString& key, int timeoutMs = 30000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            while (m_process.canReadLine()) {
                const QJsonObject o = QJsonDocument::fromJson(m_process.readLine()).object();
                m_seen.append(o);
                if (o.contains("error")) ADD_FAILURE() << "peer: " << o.value("error").toString().toStdString();
                if (o.contains(key)) return o;
            }
            if (m_process.state() == QProcess::NotRunning && !m_process.canReadLine()) break;
            m_process.waitForReadyRead(100);
        }
        ADD_FAILURE() << "peer gave no " << key.toStdString() << "; stderr: "
                      << m_process.readAllStandardError().toStdString();
        return {};
    }
    bool finish() { return m_process.waitForFinished(10000) && m_process.exitCode() == 0; }
    ~Peer() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

private:
    QProcess m_process;
    QList<QJsonObject> m_seen;
};

QString stamp(int y, int mo, int d, int h, int mi, int s) {
    return QStringLiteral("%1-%2-%3 %4:%5:%6").arg(y).arg(mo).arg(d).arg(h).arg(mi).arg(s);
}
QString stamp(const QJsonObject& t) {
    return stamp(t["y"].toInt(), t["mo"].toInt(), t["d"].toInt(), t["h"].toInt(), t["mi"].toInt(), t["s"].toInt());
}

struct Case {
    const char* transport;
    const char* layout; // what the library expects on that transport
};

class ZkIndependentClientTest : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(ZkIndependentClientTest, BothClientsReadTheSameTerminal) {
    const bool tcp = std::string(GetParam().transport) == "tcp";
    SimProcess sim;
    ASSERT_TRUE(sim.start({{7, "zk"}})) << sim.lastError().toStdString();
    ASSERT_TRUE(sim.command(QStringLiteral("zklayout 7 ") + GetParam().layout).ok);
    // The library reads one packet per arrival: it needs the pauses of a real terminal.
    ASSERT_TRUE(sim.command(QStringLiteral("zkpause 7 20")).ok);
    for (const char* c : {"user 7 4711 Ayse Yilmaz", "credential 7 4711 11 3000000001", "user 7 12 Veli",
                          "credential 7 12 11 77", "genlogs 7 5000", "setclock 7 2030-02-03 04:05:06"})
        ASSERT_TRUE(sim.command(c).ok) << c;

    Peer peer;
    ASSERT_TRUE(peer.start(GetParam().transport, sim.port(7)));
    const QJsonArray users = peer.waitFor("users")["users"].toArray();
    const QJsonObject records = peer.waitFor("records");
    const QJsonObject time = peer.waitFor("time");
    if (tcp) EXPECT_TRUE(peer.waitFor("setUser")["setUser"].toBool());
    ASSERT_FALSE(peer.waitFor("registered").isEmpty());
    ASSERT_TRUE(sim.waitForJournal(7, "register")); // the library does not wait for the answer
    // The library looks only at the first packet of what arrives at once: an event glued to the
    // acknowledgement of its registration would be lost, so it goes out a little later.
    QThread::msleep(300);
    ASSERT_GE(sim.event(7, "201", 1, 0, "2026-12-13 08:15:42"), 0);
    const QJsonObject event = peer.waitFor("event")["event"].toObject();
    EXPECT_TRUE(peer.finish());

    ZkCardTerminal ours(tcp ? ZkTransport::Tcp : ZkTransport::Udp);
    ASSERT_TRUE(ours.OpenTcp(m, "127.0.0.1", sim.port(7), 0)) << ours.lastError().toStdString();

    // Users: names (and card numbers where the library reads them) agree.
    ASSERT_TRUE(ours.LoadUserList(m));
    std::map<int, int> cards;
    int e, x, b, p, en;
    while (ours.FetchUser(m, e, x, b, p, en))
        if (b == 11) {
            int privilege, unused, value;
            ASSERT_TRUE(ours.ReadCredential(m, e, 11, privilege, unused, value));
            cards[e] = value;
        }
    std::map<int, QString> theirs;
    for (const auto& v : users) {
        const QJsonObject u = v.toObject();
        theirs[u["userId"].toString().toInt()] = u["name"].toString();
        if (u.contains("cardno")) EXPECT_EQ(std::uint32_t(cards[u["userId"].toString().toInt()]), std::uint32_t(u["cardno"].toDouble()));
    }
    std::map<int, QString> mine;
    for (int enroll : {12, 4711, 5005}) {
        QString name;
        if (ours.ReadUserName(m, enroll, name)) mine[enroll] = name;
    }
    std::map<int, QString> before = mine;
    before.erase(5005); // written by the library after it read the users
    EXPECT_EQ(theirs, before);
    if (tcp) EXPECT_EQ(mine[5005], "Node Peer"); // the user the library wrote
    EXPECT_EQ(std::uint32_t(cards[4711]), 3000000001u);

    // Records: more than one buffered read holds; count, first and last agree; the event is stored.
    ASSERT_TRUE(ours.LoadLogs(m));
    std::vector<std::pair<int, QString>> mineRecords;
    int tm, em, v, y, mo, d, h, mi, s;
    while (ours.FetchLog(m, tm, e, em, v, y, mo, d, h, mi, s))
        mineRecords.push_back({e, stamp(y, mo, d, h, mi, s)});
    ASSERT_EQ(records["records"].toInt(), 5000);
    ASSERT_EQ(mineRecords.size(), 5001u);
    const QJsonObject first = records["first"].toObject(), last = records["last"].toObject();
    EXPECT_EQ(mineRecords.front(), std::make_pair(first["userId"].toString().toInt(), stamp(first["time"].toObject())));
    EXPECT_EQ(mineRecords[4999], std::make_pair(last["userId"].toString().toInt(), stamp(last["time"].toObject())));
    EXPECT_EQ(mineRecords.back(), std::make_pair(201, QStringLiteral("2026-12-13 8:15:42")));

    // The clock and the realtime event.
    int wd;
    ASSERT_TRUE(ours.ReadClock(m, y, mo, d, h, mi, s, wd));
    EXPECT_EQ(stamp(time["time"].toObject()).left(13), stamp(y, mo, d, h, mi, s).left(13));
    EXPECT_EQ(event["userId"].toString(), "201"); // the library reads one byte of a UDP event's user id
    EXPECT_EQ(stamp(event["time"].toObject()), "2026-12-13 8:15:42");
}

INSTANTIATE_TEST_SUITE_P(Lines, ZkIndependentClientTest,
                         ::testing::Values(Case{"tcp", "new"}, Case{"udp", "old"}),
                         [](const auto& info) { return std::string(info.param.transport); });
