/*
 * Tests drive TcpCardTerminal against a simulator process that plays card terminal 5, started
 * fresh in SetUp for each test. Test data goes into the terminal through the simulator's control
 * commands (log, genlogs, credential, password, silent, down, up, rate). Results are read back
 * through the client, then checked again through control queries and the terminal's journal. Log
 * and user listings follow a load-then-fetch order: LoadLogs or LoadUserList first, then FetchLog
 * or FetchUser until it returns false. fetchFailed tells a failed fetch apart from the end of a
 * listing.
 */
#include "QtAppEnvironment.h"
#include "SimProcess.h"
#include "TcpCardTerminal.h"

#include <gtest/gtest.h>

namespace {

const QString kHost = QStringLiteral("127.0.0.1");
// Machine number passed to every client call; the journal shows it as the first argument.
constexpr int m = 1;

// One fetched log, without the two values fetchAll drops (tm and em).
struct Log {
    int enroll, verify, year, month, day, hour, minute, second;
    bool operator==(const Log&) const = default;
};

class CardTerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own simulator with one card terminal, number 5, and a client opened
        // on it with password 0.
        ASSERT_TRUE(sim.start({{5, "card"}})) << sim.lastError().toStdString();
        ASSERT_TRUE(t.OpenTcp(m, kHost, sim.port(5), 0));
    }

    void addLog(const QString& args) { ASSERT_TRUE(sim.command("log 5 " + args).ok) << args.toStdString(); }

    // Loads the listing and drains it. NewOnly on the client decides whether only unread records
    // come back and whether they then stop being new.
    std::vector<Log> fetchAll() {
        std::vector<Log> out;
        EXPECT_TRUE(t.LoadLogs(m));
        int tm, e, em, v, y, mo, d, h, mi, s;
        while (t.FetchLog(m, tm, e, em, v, y, mo, d, h, mi, s))
            out.push_back({e, v, y, mo, d, h, mi, s});
        return out;
    }

    // Journal entries as "op args", or just "op" when there are no arguments, so whole sequences
    // can be compared.
    QStringList ops() {
        QStringList out;
        for (const auto& e : sim.journal(5))
            out << (e.args.isEmpty() ? e.op : e.op + ' ' + e.args);
        return out;
    }

    SimProcess sim;
    TcpCardTerminal t;
};

} // namespace

TEST_F(CardTerminalTest, LogsNewOnlyAndAll) {
    addLog("42 1281 2026-12-13 08:15:42"); // state 5 in the second byte
    addLog("7 1 2026-12-13 09:00:00");
    int count = -1;
    // The second argument picks what is counted. Here 6 gives the new records (2, then 0 after a
    // NewOnly read), while 8 below gives all stored records (3).
    ASSERT_TRUE(t.QueryLogCount(m, 6, count));
    EXPECT_EQ(count, 2);

    t.setNewOnly(true);
    const std::vector<Log> first = fetchAll();
    EXPECT_EQ(first, (std::vector<Log>{{42, 1281, 2026, 12, 13, 8, 15, 42}, {7, 1, 2026, 12, 13, 9, 0, 0}}));
    // Delivered with NewOnly: no longer new, still stored.
    ASSERT_TRUE(t.QueryLogCount(m, 6, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(fetchAll().empty());
    // Only the record added after the read is new, so it alone comes back from the next NewOnly
    // fetch.
    addLog("8 1 2026-12-14 07:00:00");
    EXPECT_EQ(fetchAll(), (std::vector<Log>{{8, 1, 2026, 12, 14, 7, 0, 0}}));

    t.setNewOnly(false);
    ASSERT_TRUE(t.QueryLogCount(m, 8, count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(fetchAll().size(), 3u);
    // Reading without NewOnly leaves the set of new records alone.
    addLog("9 1 2026-12-14 07:00:01");
    EXPECT_EQ(fetchAll().size(), 4u);
    t.setNewOnly(true);
    EXPECT_EQ(fetchAll().size(), 1u);

    // EraseLogs removes every stored record, so the next full listing is empty.
    EXPECT_TRUE(t.EraseLogs(m));
    t.setNewOnly(false);
    EXPECT_TRUE(fetchAll().empty());
    int tm, e, em, v, y, mo, d, h, mi, s;
    EXPECT_FALSE(t.FetchLog(m, tm, e, em, v, y, mo, d, h, mi, s)); // no listing loaded
}

TEST_F(CardTerminalTest, ManyLogsArriveInOrderAcrossBatches) {
    // 4321 records are more than one fetch batch, so the client must page through several batches
    // and keep their order.
    ASSERT_TRUE(sim.command(QStringLiteral("genlogs 5 4321")).ok);
    t.setNewOnly(true);
    const auto logs = fetchAll();
    ASSERT_EQ(logs.size(), 4321u);
    EXPECT_EQ(logs.front().enroll, 1);
    // The i-th generated record (from 0) is expected to carry enroll 1 + i % 5000, so the last
    // one, i = 4320, is 4321.
    EXPECT_EQ(logs.back().enroll, 1 + 4320 % 5000);
    // "logcount" answers total then new: all 4321 stored, none left new after the NewOnly read.
    EXPECT_EQ(sim.command(QStringLiteral("logcount 5")).text, QStringLiteral("4321 0"));
}

TEST_F(CardTerminalTest, UsersCredentialsTemplatesAndNames) {
    // i*7 - 1000 spreads negative and positive values over the template. Element 353 gets the
    // lowest 32-bit int, written as -2147483647 - 1 because 2147483648 does not fit in int, so the
    // sign bit is checked too.
    FingerTemplate tmpl{};
    for (std::size_t i = 0; i < tmpl.size(); ++i)
        tmpl[i] = int(i * 7) - 1000;
    tmpl[353] = -2147483647 - 1;

    // The writes happen with the terminal set inactive, which the simulator reports as "0", and it
    // is made active again before reading.
    ASSERT_TRUE(t.SetTerminalActive(m, 0));
    EXPECT_EQ(sim.command(QStringLiteral("active 5")).text, QStringLiteral("0"));
    EXPECT_TRUE(t.WriteTemplate(m, 100, m, 3, 0, tmpl, 1234));
    int unused = -1;
    const int bigCard = int(4000000000u); // above the signed range: travels as the same 32 bits
    // Credential kinds 11 and 10 are stored as separate backup numbers of user 100, as the user
    // list below shows.
    EXPECT_TRUE(t.WriteCredential(m, 100, 11, 0, unused, bigCard));
    EXPECT_TRUE(t.WriteCredential(m, 100, 10, 0, unused, 5678));
    // Turns backup 11 of user 100 off; the list below reports its enable bit as 0.
    EXPECT_TRUE(t.SetUserActive(m, 100, m, 11, 0));
    EXPECT_TRUE(t.WriteUserName(m, 100, QStringLiteral("Şule Ağaoğlu")));
    EXPECT_TRUE(t.WriteTemplate(m, 200, m, 0, 3, tmpl, 0));
    ASSERT_TRUE(t.SetTerminalActive(m, 1));

    QString name;
    ASSERT_TRUE(t.ReadUserName(m, 100, name));
    EXPECT_EQ(name, QStringLiteral("Şule Ağaoğlu"));
    FingerTemplate back{};
    int privilege = -1, size = 0;
    ASSERT_TRUE(t.ReadTemplate(m, 100, m, 3, privilege, back, size));
    EXPECT_EQ(back, tmpl);
    int value = 0;
    ASSERT_TRUE(t.ReadCredential(m, 100, 11, privilege, unused, value));
    EXPECT_EQ(quint32(value), 4000000000u);
    ASSERT_TRUE(t.ReadCredential(m, 100, 10, privilege, unused, value));
    EXPECT_EQ(value, 5678);
    // The simulator lists a stored template as comma-separated integers, 354 of them, index 353
    // being the last.
    EXPECT_EQ(sim.command(QStringLiteral("gettemplate 5 100 3")).text.split(',').size(), 354);

    // Absent things are refused.
    EXPECT_FALSE(t.ReadTemplate(m, 100, m, 4, privilege, back, size));
    EXPECT_FALSE(t.ReadUserName(m, 999, name));
    EXPECT_FALSE(t.ReadCredential(m, 200, 11, privilege, unused, value));

    // The user list: one entry per user and backup number; privileges changed through it.
    struct Entry {
        int enroll, backup, privilege, enable;
        bool operator==(const Entry&) const = default;
    };
    // Each pass lists every entry and sets its privilege to 0 through ChangePrivilege while
    // walking, so a second call sees user 200's privilege 3 as 0. Only the low bit of the enable
    // value is kept.
    auto list = [&] {
        std::vector<Entry> out;
        EXPECT_TRUE(t.LoadUserList(m));
        int e, x, b, p, en;
        while (t.FetchUser(m, e, x, b, p, en)) {
            out.push_back({e, b, p, en & 1});
            t.ChangePrivilege(m, e, x, b, 0);
        }
        return out;
    };
    EXPECT_EQ(list(), (std::vector<Entry>{{100, 3, 0, 1}, {100, 10, 0, 1}, {100, 11, 0, 0}, {200, 0, 3, 1}}));
    EXPECT_EQ(list()[3].privilege, 0);

    // Removing the same backup twice fails the second time, and the list then has 3 entries.
    EXPECT_TRUE(t.RemoveEnrollment(m, 100, m, 3));
    EXPECT_FALSE(t.RemoveEnrollment(m, 100, m, 3));
    EXPECT_EQ(list().size(), 3u);
    // The simulator's own view: user, backup numbers, name. User 200 has no name, hence the
    // trailing space.
    EXPECT_EQ(sim.commandLines(QStringLiteral("users 5")).lines,
              (QStringList{"100 10,11 Şule Ağaoğlu", "200 0 "}));
}

TEST_F(CardTerminalTest, ClockReadAndSyncedToThisComputer) {
    ASSERT_TRUE(sim.command(QStringLiteral("setclock 5 2010-05-23 08:05:00")).ok);
    int y, mo, d, h, mi, s, wd;
    // The weekday counts Sunday as 1: 2010-05-23 gives 1, and the Tuesday 2031-03-04 below gives
    // 3.
    ASSERT_TRUE(t.ReadClock(m, y, mo, d, h, mi, s, wd));
    EXPECT_EQ(QStringLiteral("%1-%2-%3 %4:%5").arg(y).arg(mo).arg(d).arg(h).arg(mi),
              QStringLiteral("2010-5-23 8:5"));
    EXPECT_EQ(wd, 1); // a Sunday

    // Replaces the client's clock source, so SyncClock sends this fixed time instead of the
    // computer's current time.
    t.setClock([] { return QDateTime(QDate(2031, 3, 4), QTime(10, 20, 30)); });
    ASSERT_TRUE(t.SyncClock(m));
    ASSERT_TRUE(t.ReadClock(m, y, mo, d, h, mi, s, wd));
    EXPECT_EQ(QStringLiteral("%1-%2-%3 %4:%5 %6").arg(y).arg(mo).arg(d).arg(h).arg(mi).arg(wd),
              QStringLiteral("2031-3-4 10:20 3")); // a Tuesday
}

TEST_F(CardTerminalTest, JournalNamesOperationsAndHidesSecrets) {
    int unused;
    FingerTemplate tmpl{};
    t.SetTerminalActive(m, 0);
    t.WriteCredential(m, 100, 10, 0, unused, 5678);
    t.WriteTemplate(m, 100, m, 1, 0, tmpl, 5678);
    // CloseLink ends the connection and is journalled as its own operation.
    t.CloseLink();
    EXPECT_FALSE(t.isConnected());
    const QStringList got = ops();
    EXPECT_EQ(got,
              (QStringList{QStringLiteral("OpenTcp 1 127.0.0.1 %1").arg(sim.port(5)), "SetTerminalActive 1 0",
                           "WriteCredential 1 100 10 0", "WriteTemplate 1 100 1 1 0", "CloseLink"}));
    // 5678 went in as a credential value and as the template's last argument; neither may appear
    // in the journal text.
    EXPECT_FALSE(got.join(' ').contains("5678"));
}

TEST_F(CardTerminalTest, PasswordAndDeadTerminal) {
    ASSERT_TRUE(sim.command(QStringLiteral("password 5 4321")).ok);
    TcpCardTerminal other;
    // Once the terminal has a password, a wrong one fails and leaves the client unconnected, while
    // the right one connects.
    EXPECT_FALSE(other.OpenTcp(m, kHost, sim.port(5), 1));
    EXPECT_FALSE(other.isConnected());
    EXPECT_TRUE(other.OpenTcp(m, kHost, sim.port(5), 4321));

    ASSERT_TRUE(sim.command(QStringLiteral("silent 5")).ok);
    // A silent terminal sends nothing back, so each call fails after the 300 ms timeout.
    // QueryLogCount still sets count to 0 on failure.
    other.setTimeoutMs(300);
    int count = 9;
    EXPECT_FALSE(other.QueryLogCount(m, 6, count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(other.LoadLogs(m));

    ASSERT_TRUE(sim.command(QStringLiteral("down 5")).ok);
    // Once the terminal is down, both a TCP open and a serial open with port -1 fail.
    EXPECT_FALSE(other.OpenTcp(m, kHost, sim.port(5), 4321));
    EXPECT_FALSE(other.OpenSerial(m, -1, 115200));
}

// A slow line (a serial line, a poor network path): a batch that takes far longer than the call
// timeout to arrive is waited for while it keeps coming, and none of it is lost. The user list
// shares the paging.
TEST_F(CardTerminalTest, SlowLineDeliversEveryBatchAndUser) {
    ASSERT_TRUE(sim.command(QStringLiteral("genlogs 5 700")).ok);
    for (int e = 1; e <= 300; ++e)
        ASSERT_TRUE(sim.command(QStringLiteral("credential 5 %1 11 %1").arg(e)).ok);
    ASSERT_EQ(sim.command(QStringLiteral("rate 5 15000")).text, QStringLiteral("15000"));
    t.setTimeoutMs(400); // one batch of 500 records (~30 KB) needs about 2 s on this line
    t.setNewOnly(true);
    const auto logs = fetchAll();
    EXPECT_FALSE(t.fetchFailed());
    EXPECT_EQ(logs.size(), 700u);
    EXPECT_EQ(sim.command(QStringLiteral("logcount 5")).text, QStringLiteral("700 0"));

    ASSERT_TRUE(t.LoadUserList(m));
    int users = 0, e, x, b, p, en;
    while (t.FetchUser(m, e, x, b, p, en))
        ++users;
    EXPECT_FALSE(t.fetchFailed());
    EXPECT_EQ(users, 300);
}

// A record leaves the terminal's new set only when the client asks for more after it (or reaches
// the end): a batch in flight when the terminal stops answering stays new and comes again.
TEST_F(CardTerminalTest, UnconfirmedBatchStaysNewAndFailureIsNotTheEnd) {
    // Batch size comes from the client. The "700 700" answer below means genlogs made 700 records,
    // so the batch here is 500.
    const int batch = TcpCardTerminal::kFetchBatch;
    ASSERT_TRUE(sim.command(QStringLiteral("genlogs 5 %1").arg(batch + 200)).ok);
    t.setNewOnly(true);
    t.setTimeoutMs(300);
    ASSERT_TRUE(t.LoadLogs(m));
    // Nothing is held right after LoadLogs. The first FetchLog pulls a whole batch, and each later
    // one hands out a held record, leaving batch - 1 - i after the i-th.
    EXPECT_EQ(t.heldLogCount(), 0);
    int tm, e, em, v, y, mo, d, h, mi, s;
    for (int i = 0; i < batch; ++i) {
        ASSERT_TRUE(t.FetchLog(m, tm, e, em, v, y, mo, d, h, mi, s)) << i;
        EXPECT_EQ(t.heldLogCount(), batch - 1 - i);
    }
    // All of the first batch is in the caller's hands, none confirmed yet.
    EXPECT_EQ(sim.command(QStringLiteral("logcount 5")).text, QStringLiteral("700 700"));
    ASSERT_TRUE(sim.command(QStringLiteral("silent 5")).ok);
    // This fetch would ask for the second batch, which is what confirms the first. With the
    // terminal silent it fails, fetchFailed is set, and all 700 records stay new.
    EXPECT_FALSE(t.FetchLog(m, tm, e, em, v, y, mo, d, h, mi, s));
    EXPECT_TRUE(t.fetchFailed());
    EXPECT_EQ(sim.command(QStringLiteral("logcount 5")).text, QStringLiteral("700 700"));

    ASSERT_TRUE(sim.command(QStringLiteral("up 5")).ok);
    // After "up", a fresh client gets the unconfirmed batch again together with the rest, 700 in
    // all, and reading to the end leaves none new.
    TcpCardTerminal again;
    ASSERT_TRUE(again.OpenTcp(m, kHost, sim.port(5), 0));
    again.setNewOnly(true);
    ASSERT_TRUE(again.LoadLogs(m));
    int n = 0;
    while (again.FetchLog(m, tm, e, em, v, y, mo, d, h, mi, s))
        ++n;
    EXPECT_FALSE(again.fetchFailed());
    EXPECT_EQ(n, 700);
    EXPECT_EQ(sim.command(QStringLiteral("logcount 5")).text, QStringLiteral("700 0"));
}
