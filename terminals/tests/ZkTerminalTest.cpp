// Our clients of the terminals' own protocol against terminal-sim's zk terminals, over TCP and UDP.
#include "QtAppEnvironment.h"
#include "SimProcess.h"
#include "TerminalFactory.h"
#include "ZkCardTerminal.h"
#include "ZkOnlineTerminal.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

const QString kHost = QStringLiteral("127.0.0.1");
constexpr int m = 1;

// Each test runs once per Line. The layout is sent to the simulator as zklayout before any client
// connects.
struct Line {
    ZkTransport transport;
    const char* layout; // the terminal's firmware layouts: "new" (72/40) or "old" (28/16)
};

// Yields test names such as Tcpnew, Udpold and Udpnew.
std::string lineName(const ::testing::TestParamInfo<Line>& info) {
    return std::string(info.param.transport == ZkTransport::Tcp ? "Tcp" : "Udp") + info.param.layout;
}

class ZkTest : public ::testing::TestWithParam<Line> {
protected:
    // Every test gets its own terminal-sim with terminal 7 of kind zk. A failed ASSERT here skips
    // the test body.
    void SetUp() override {
        ASSERT_TRUE(sim.start({{7, "zk"}})) << sim.lastError().toStdString();
        ASSERT_TRUE(sim.command(QStringLiteral("zklayout 7 ") + GetParam().layout).ok);
    }
    bool ok(const QString& command) { return sim.command(command).ok; }
    QStringList simLines(const QString& command) { return sim.commandLines(command).lines; }
    // Turns the journal into op-plus-arguments strings such as "unlock 1 30", the form the
    // expected lists use.
    QStringList journalOps() {
        QStringList out;
        for (const auto& e : sim.journal(7))
            out << (e.args.isEmpty() ? e.op : e.op + ' ' + e.args);
        return out;
    }
    // Fetches until the list ends or `limit` records were handed out; the enrolment numbers.
    std::vector<int> fetch(ZkCardTerminal& t, std::size_t limit = SIZE_MAX) {
        std::vector<int> out;
        int tm, e, em, v, y, mo, d, h, mi, s;
        // The size check comes before FetchLog, so with limit 1 exactly one record is taken and
        // the next one stays unconsumed.
        while (out.size() < limit && t.FetchLog(m, tm, e, em, v, y, mo, d, h, mi, s))
            out.push_back(e);
        return out;
    }

    // Its destructor stops terminal-sim when the fixture is torn down.
    SimProcess sim;
};

} // namespace

TEST_P(ZkTest, UsersCredentialsTemplatesAndClock) {
    ASSERT_TRUE(ok("user 7 4711 Ayşe"));
    ASSERT_TRUE(ok("credential 7 4711 11 4000000001 0"));
    ASSERT_TRUE(ok("credential 7 4711 10 1234 0"));
    ASSERT_TRUE(ok("user 7 12 Veli"));
    ASSERT_TRUE(ok("credential 7 12 11 77 3"));
    ZkCardTerminal t(GetParam().transport);
    ASSERT_TRUE(t.OpenTcp(m, kHost, sim.port(7), 0)) << t.lastError().toStdString();
    // The terminal is disabled for the reads and writes and enabled again before closing; the
    // simulator's active command shows the state.
    ASSERT_TRUE(t.SetTerminalActive(m, 0));
    EXPECT_EQ(sim.command("active 7").text, "0");

    ASSERT_TRUE(t.LoadUserList(m)) << t.lastError().toStdString();
    std::vector<std::array<int, 4>> entries; // enroll, backup, privilege, enable
    int e, x, b, p, en;
    while (t.FetchUser(m, e, x, b, p, en))
        entries.push_back({e, b, p, en});
    EXPECT_FALSE(t.fetchFailed());
    // One entry per credential, ordered by enrolment and then by backup number. The privilege
    // comes from the credential command's last argument, 3 for user 12.
    EXPECT_EQ(entries, (std::vector<std::array<int, 4>>{{12, 11, 3, 1}, {4711, 10, 0, 1}, {4711, 11, 0, 1}}));
    QString name;
    ASSERT_TRUE(t.ReadUserName(m, 4711, name));
    EXPECT_EQ(name, QStringLiteral("Ayşe"));
    int privilege = -1, unused = 0, value = 0;
    ASSERT_TRUE(t.ReadCredential(m, 4711, 11, privilege, unused, value));
    // 4000000001 does not fit an int, so the card number is compared through its unsigned 32-bit
    // form.
    EXPECT_EQ(std::uint32_t(value), 4000000001u);
    ASSERT_TRUE(t.ReadCredential(m, 4711, 10, privilege, unused, value));
    EXPECT_EQ(value, 1234);

    // Writing: a new user with name, card, password, a template; rights and enable flag.
    ASSERT_TRUE(t.WriteUserName(m, 300, QStringLiteral("Can")));
    ASSERT_TRUE(t.WriteCredential(m, 300, 11, 2, unused, 123456));
    ASSERT_TRUE(t.WriteCredential(m, 300, 10, 2, unused, 9876));
    FingerTemplate tmpl{};
    tmpl[0] = 600; // 600 template bytes
    // 150 ints of 4 bytes fill exactly the 600 bytes that the first element declares.
    for (int i = 1; i <= 150; ++i)
        tmpl[std::size_t(i)] = i * 1000003;
    ASSERT_TRUE(t.WriteTemplate(m, 300, m, 3, 2, tmpl, 0)) << t.lastError().toStdString();
    ASSERT_TRUE(t.SetUserActive(m, 300, m, 11, 0));
    // Each entry line lists backup, privilege, a flag and the value. The flag is 0 here after
    // SetUserActive with 0, and 1 for the untouched user 4711 below.
    EXPECT_EQ(simLines("userinfo 7 300"),
              (QStringList{"name Can", "entry 3 2 0 template", "entry 10 2 0 9876", "entry 11 2 0 123456"}));
    FingerTemplate back{};
    int size = 0;
    // The read must return the same elements and the declared size of 600.
    ASSERT_TRUE(t.ReadTemplate(m, 300, m, 3, privilege, back, size)) << t.lastError().toStdString();
    EXPECT_EQ(back, tmpl);
    EXPECT_EQ(size, 600);
    // A template that is not in the byte form is refused, not cut.
    FingerTemplate foreign{};
    // Every element is 5, including the size word in the first element.
    foreign.fill(5);
    EXPECT_FALSE(t.WriteTemplate(m, 300, m, 4, 2, foreign, 0));
    // Removes backup 3, the template. ChangePrivilege on backup 11 then moves both of 4711's
    // entries to privilege 3, as the userinfo check shows.
    ASSERT_TRUE(t.RemoveEnrollment(m, 300, m, 3));
    ASSERT_TRUE(t.ChangePrivilege(m, 4711, 0, 11, 3));
    EXPECT_EQ(simLines("userinfo 7 4711"), (QStringList{"name Ayşe", "entry 10 3 1 1234", "entry 11 3 1 4000000001"}));

    ASSERT_TRUE(ok("setclock 7 2030-02-03 04:05:06"));
    int y, mo, d, h, mi, s, wd;
    ASSERT_TRUE(t.ReadClock(m, y, mo, d, h, mi, s, wd));
    EXPECT_EQ(QDate(y, mo, d), QDate(2030, 2, 3));
    EXPECT_EQ(wd, 1); // a Sunday
    // setClock replaces the time source that SyncClock writes. Only up to the minutes is compared,
    // since the seconds can move on during the call.
    t.setClock([] { return QDateTime(QDate(2027, 5, 6), QTime(7, 8, 9)); });
    ASSERT_TRUE(t.SyncClock(m));
    EXPECT_TRUE(sim.command("clock 7").text.startsWith("2027-05-06 07:08:"));
    ASSERT_TRUE(t.SetTerminalActive(m, 1));
    // CloseLink must leave a disconnect as the last journal entry. A serial open is expected to
    // fail for these clients.
    t.CloseLink();
    EXPECT_EQ(journalOps().last(), "disconnect");
    EXPECT_FALSE(t.OpenSerial(m, 1, 9600));
}

TEST_P(ZkTest, HundredThousandRecordsAndTheNewOnlyMark) {
    // genlogs answers with the number of records it made.
    ASSERT_EQ(sim.command("genlogs 7 100000").text, "100000");
    ZkCardTerminal t(GetParam().transport);
    ASSERT_TRUE(t.OpenTcp(m, kHost, sim.port(7), 0));
    int count = 0;
    // Asked with 8, the count is the whole log. Later, asked with 6 and a mark set, it is the
    // records after the mark.
    ASSERT_TRUE(t.QueryLogCount(m, 8, count));
    EXPECT_EQ(count, 100000);

    // All records, through many chunks; the first with its whole content.
    ASSERT_TRUE(t.LoadLogs(m)) << t.lastError().toStdString();
    int tm, e, em, v, y, mo, d, h, mi, s;
    ASSERT_TRUE(t.FetchLog(m, tm, e, em, v, y, mo, d, h, mi, s));
    EXPECT_EQ((std::vector<int>{e, v, y, mo, d, h, mi, s}), (std::vector<int>{1, 0x0501, 2026, 1, 1, 8, 0, 0}));
    const std::vector<int> rest = fetch(t);
    EXPECT_FALSE(t.fetchFailed());
    ASSERT_EQ(rest.size(), 99999u);
    // The expected values assume that generated enrolments cycle as 1 + i % 5000, so the last
    // record, index 99999, has 1 + 4999 = 5000.
    EXPECT_EQ(rest.back(), 1 + 99999 % 5000);

    // New only: a collection stopped after two batches goes on from its mark.
    t.setNewOnly(true);
    // An empty mark makes new-only collection start at the first record.
    t.setLogMark({});
    ASSERT_TRUE(t.LoadLogs(m));
    std::size_t handed = 0;
    QString mark;
    // 1200 records are taken one at a time. A mark is saved only at batch boundaries, where
    // nothing is held back, so the stored mark covers the first 1000 records, as the later count
    // of 100001 - 1000 shows.
    while (handed < 1200) {
        ASSERT_EQ(fetch(t, 1).size(), 1u);
        if (++handed % ZkCardTerminal::kFetchBatch == 0) {
            EXPECT_EQ(t.heldLogCount(), 0);
            mark = t.logMark(); // what a caller stores after storing the records
        }
    }
    // Records past the last boundary are held but not yet behind a mark, so a client that restarts
    // from the mark reads them again.
    EXPECT_GT(t.heldLogCount(), 0);
    // The -1 bound lets the call pass with no listener registered. The event still becomes record
    // 100001, with enrolment 42.
    ASSERT_GE(sim.event(7, "42", 1, 0, "2026-12-13 08:15:42"), -1); // stored even without listeners
    // A second client stands for a restart that resumes from the stored mark.
    ZkCardTerminal again(GetParam().transport);
    ASSERT_TRUE(again.OpenTcp(m, kHost, sim.port(7), 0));
    again.setNewOnly(true);
    again.setLogMark(mark);
    ASSERT_TRUE(again.QueryLogCount(m, 6, count));
    // 100001 records minus the 1000 behind the mark. Under the 1 + i % 5000 pattern, the first new
    // record, index 1000, has enrolment 1001, and the last is the event's 42.
    EXPECT_EQ(count, 100001 - 1000);
    ASSERT_TRUE(again.LoadLogs(m));
    const std::vector<int> fresh = fetch(again);
    ASSERT_EQ(fresh.size(), 100001u - 1000);
    EXPECT_EQ(fresh.front(), 1001);
    EXPECT_EQ(fresh.back(), 42);
    const QString end = again.logMark();
    // The mark begins with the number of records it covers, here all 100001.
    EXPECT_TRUE(end.startsWith("100001:"));

    // Nothing new since; then the log replaced: the mark no longer fits, all records count.
    again.setLogMark(end);
    ASSERT_TRUE(again.QueryLogCount(m, 6, count));
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(ok("erase 7"));
    ASSERT_TRUE(ok("genlogs 7 3"));
    // A mark covering 1000 records cannot fit a 3-record log, so all 3 records count as new.
    again.setLogMark(mark); // 1000 records back: more than the log holds
    ASSERT_TRUE(again.QueryLogCount(m, 6, count));
    EXPECT_EQ(count, 3);
    ASSERT_TRUE(ok("genlogs 7 1000"));
    // The mark is rejected, so the whole log is read rather than the 4 records after position
    // 1000.
    ASSERT_TRUE(ok("log 7 9 1 2026-12-13 08:00:00")); // 1004 records, the 1000th differs from the mark's
    again.setLogMark(mark);
    ASSERT_TRUE(again.LoadLogs(m));
    EXPECT_EQ(fetch(again).size(), 1004u);
}

TEST_P(ZkTest, OnlineTerminal) {
    auto t = makeOnlineTerminal(GetParam().transport == ZkTransport::Tcp ? TerminalProtocol::ZkTcp
                                                                         : TerminalProtocol::ZkUdp);
    std::vector<QStringList> events;
    QObject::connect(t.get(), &OnlineTerminal::OnAttTransactionEx, t.get(),
                     [&](const QString& enroll, int, int state, int verify, int y, int mo, int d, int h, int mi,
                         int s, int) {
                         // Stored as enrolment, state, verify and ISO time. sim.event takes verify
                         // before state, so event(7, "4711", 2, 1, …) gives state 1 and verify 2.
                         events.push_back({enroll, QString::number(state), QString::number(verify),
                                           QDateTime(QDate(y, mo, d), QTime(h, mi, s)).toString(Qt::ISODate)});
                     });
    ASSERT_TRUE(t->Connect_Net(kHost, sim.port(7)));
    // Events reach the client only after RegEvent. Both events are raised before the wait, and
    // waitUntil lets both signals arrive.
    ASSERT_TRUE(t->RegEvent(0, 32767));
    ASSERT_GE(sim.event(7, "4711", 2, 1, "2026-12-13 08:15:42"), 0);
    ASSERT_GE(sim.event(7, "12", 1, 0, "2026-12-13 08:15:43"), 0);
    ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events[0], (QStringList{"4711", "1", "2", "2026-12-13T08:15:42"}));
    EXPECT_EQ(events[1], (QStringList{"12", "0", "1", "2026-12-13T08:15:43"}));
    EXPECT_EQ(sim.commandLines("logs 7").lines.size(), 2); // kept as records as well

    int status = 0;
    // The probe with 13 reports 1 while the terminal is up, and 0 after it goes down below.
    EXPECT_TRUE(t->GetDeviceStatus(1, 13, status));
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(t->ACUnlock(1, 30));
    EXPECT_TRUE(t->PlayVoiceByIndex(3));
    EXPECT_TRUE(t->ClearDisplay());
    // The dotted capital İ and the double blank must reach the screen unchanged.
    EXPECT_TRUE(t->WriteDisplay(0, 0, QStringLiteral("GİRİŞ  İZNİ VAR")));
    EXPECT_EQ(t->TestDisplay(1), 0);
    EXPECT_EQ(sim.commandLines("screen 7").lines.mid(0, 2), (QStringList{"shown 1", "0 GİRİŞ  İZNİ VAR"}));
    // RestoreDisplay shows up as a second display-clear in the journal.
    EXPECT_TRUE(t->RestoreDisplay(1));
    t->Disconnect();
    EXPECT_FALSE(t->isConnected());
    QStringList ops = journalOps();
    // Clock queries are dropped so that the expected list does not depend on how often the client
    // asks for the time.
    ops.removeAll("CMD_GET_TIME");
    EXPECT_EQ(ops, (QStringList{"connect", "register", "unlock 1 30", "voice 3", "display-clear",
                                "display 0 0 GİRİŞ  İZNİ VAR", "display-clear", "disconnect"}));
    // A serial connection is refused; the net connection that follows still works.
    EXPECT_FALSE(t->Connect_Com(1, 1, 9600));
    ASSERT_TRUE(t->Connect_Net(kHost, sim.port(7)));
    // PowerOffDevice leaves the client disconnected, and poweroff must be the last journal entry.
    EXPECT_TRUE(t->PowerOffDevice(1));
    EXPECT_FALSE(t->isConnected());
    EXPECT_EQ(sim.journal(7).last().op, "poweroff");

    // A terminal that went away: the probe reports 0 within the timeout.
    ASSERT_TRUE(t->Connect_Net(kHost, sim.port(7)));
    // A 300 ms timeout keeps the failing probe short. The check allows ten times that.
    t->setTimeoutMs(300);
    ASSERT_TRUE(ok("down 7"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(t->GetDeviceStatus(1, 13, status));
    EXPECT_EQ(status, 0);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_P(ZkTest, CommunicationKey) {
    // The key is set on the terminal before any client connects.
    ASSERT_TRUE(ok("password 7 123456"));
    ZkCardTerminal wrong(GetParam().transport), right(GetParam().transport);
    // A key that is one off is refused when the connection opens.
    EXPECT_FALSE(wrong.OpenTcp(m, kHost, sim.port(7), 123457));
    EXPECT_TRUE(right.OpenTcp(m, kHost, sim.port(7), 123456)) << right.lastError().toStdString();
    int count = -1;
    // No logs were generated, so the count is 0.
    EXPECT_TRUE(right.QueryLogCount(m, 8, count));
    EXPECT_EQ(count, 0);
    // The online client receives the key as a factory argument.
    auto online = makeOnlineTerminal(GetParam().transport == ZkTransport::Tcp ? TerminalProtocol::ZkTcp
                                                                              : TerminalProtocol::ZkUdp,
                                     123456);
    EXPECT_TRUE(online->Connect_Net(kHost, sim.port(7)));
}

// Spoiled replies: the call fails within its timeout, the client stays usable or the line is closed,
// and no record is handed out of a read that did not complete.
TEST_P(ZkTest, BadRepliesFailTheCall) {
    ASSERT_TRUE(ok("genlogs 7 3000"));
    const bool tcp = GetParam().transport == ZkTransport::Tcp;
    // Each fault gets a fresh client with a 400 ms timeout. silent is set with its own command;
    // the others go through zkfault.
    for (const char* fault : {"checksum", "session", "reply", "size", "short", "stall", "length", "silent"}) {
        if (!tcp && std::string(fault) == "length") continue; // a TCP length prefix
        ZkCardTerminal t(GetParam().transport);
        ASSERT_TRUE(t.OpenTcp(m, kHost, sim.port(7), 0)) << fault;
        t.setTimeoutMs(400);
        if (std::string(fault) == "silent")
            ASSERT_TRUE(ok("silent 7"));
        else
            ASSERT_TRUE(ok(QStringLiteral("zkfault 7 ") + fault));
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(t.LoadLogs(m)) << fault;
        // The failing call must end within 5000 ms, whatever the fault.
        EXPECT_LT(clock.elapsed(), 5000) << fault;
        int tm, e, em, v, y, mo, d, h, mi, s;
        // No record from the failed read is handed out, and fetchFailed tells this case apart from
        // an empty log.
        EXPECT_FALSE(t.FetchLog(m, tm, e, em, v, y, mo, d, h, mi, s)) << fault;
        EXPECT_TRUE(t.fetchFailed()) << fault;
        // up 7 returns the terminal to normal before the next fault.
        ASSERT_TRUE(ok("up 7"));
    }
    // The terminal is fine afterwards.
    ZkCardTerminal t(GetParam().transport);
    ASSERT_TRUE(t.OpenTcp(m, kHost, sim.port(7), 0));
    ASSERT_TRUE(t.LoadLogs(m));
    // Reading all 3000 records afterwards shows that no fault outlived its iteration.
    EXPECT_EQ(fetch(t).size(), 3000u);
}

TEST_P(ZkTest, ASlowLineKeepsAReadAliveWhileItMoves) {
    ASSERT_TRUE(ok("genlogs 7 400")); // 6.4 or 16 KB
    // rate limits how fast the simulator sends, so the table arrives slowly.
    ASSERT_TRUE(ok("rate 7 8000"));
    ZkCardTerminal t(GetParam().transport);
    ASSERT_TRUE(t.OpenTcp(m, kHost, sim.port(7), 0));
    t.setTimeoutMs(400); // far below the time the table takes
    // The read can succeed only if its timeout counts from the last progress, not from the start.
    ASSERT_TRUE(t.LoadLogs(m)) << t.lastError().toStdString();
    EXPECT_EQ(fetch(t).size(), 400u);
}

// TCP runs only with the new layout; UDP runs with both layouts.
INSTANTIATE_TEST_SUITE_P(Lines, ZkTest,
                         ::testing::Values(Line{ZkTransport::Tcp, "new"}, Line{ZkTransport::Udp, "old"},
                                           Line{ZkTransport::Udp, "new"}),
                         lineName);
