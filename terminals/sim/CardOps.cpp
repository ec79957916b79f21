// The card and fingerprint terminal's side of the protocol.
#include "SimTerminal.h"

#include "QtWire.h"

using namespace terminals;

namespace sim {

namespace {

// Shows at most count arguments joined by single spaces; when fewer arguments arrived, only those
// present appear, so count 3 with two arguments gives two words.
QString joinArgs(const Fields& args, std::size_t count) {
    QStringList parts;
    for (std::size_t i = 0; i < std::min(count, args.size()); ++i)
        parts << text(args[i]);
    return parts.join(QLatin1Char(' '));
}

// Backup numbers 0 to 11 are accepted: WriteTemplate stores fingers 0 to 9, and the credential
// operations use only 10 and 11.
bool validBackup(int b) {
    return b >= 0 && b <= 11;
}

} // namespace

// Runs one card terminal operation, chosen by name, for one client. Arguments come in args and
// answer values are appended to out; a refusal puts a reason in error and returns false. Each
// branch journals the name with a fixed number of leading arguments. Branches that change stored
// data emit dataChanged, and the log reading state lives in the client, so several clients can
// read the logs independently.
bool SimTerminal::cardOp(Client* client, const std::string& op, const Fields& args, Fields& out,
                         QString& error) {
    const QString name = QString::fromStdString(op);
    // With 0 the bare operation name is journalled.
    auto journal = [&](std::size_t shownArgs) {
        journalLine(shownArgs ? name + QLatin1Char(' ') + joinArgs(args, shownArgs) : name);
    };
    auto fail = [&](const char* why) {
        error = QString::fromLatin1(why);
        return false;
    };
    // Argument 1 is the enrolment number for every user operation below.
    const int enroll = intAt(args, 1);

    if (op == "OpenTcp" || op == "OpenSerial") {
        journal(3); // the password is not journalled
        // The password is checked only for OpenTcp and only when one is set; argument 3 is
        // compared as 32 unsigned bits, so -1 matches 0xFFFFFFFF.
        if (op == "OpenTcp" && m_data.password != 0 &&
            static_cast<std::uint32_t>(intAt(args, 3)) != m_data.password)
            return fail("wrong password");
        return true;
    }
    if (op == "CloseLink") {
        journal(0);
        return true;
    }
    if (op == "SetTerminalActive") {
        journal(2);
        m_data.active = intAt(args, 1) != 0;
        return true;
    }
    if (op == "QueryLogCount") {
        journal(2);
        // Argument 1 equal to 6 counts only records still new; any other value counts all of them.
        const bool onlyNew = intAt(args, 1) == 6;
        out.push_back(num(std::count_if(m_data.logs.begin(), m_data.logs.end(),
                                        [&](const LogRecord& r) { return !onlyNew || r.isNew; })));
        return true;
    }
    if (op == "LoadLogs") {
        journal(2);
        client->newOnly = intAt(args, 1) != 0;
        client->logList.clear();
        client->logPos = 0;
        client->unconfirmed.clear(); // records sent but never confirmed stay new
        // The epoch ties this client's list of indices to the current log store: once EraseLogs
        // bumps m_logEpoch, FetchLog sends nothing from the stale list and confirms nothing.
        client->logEpoch = m_logEpoch;
        for (std::size_t i = 0; i < m_data.logs.size(); ++i)
            if (!client->newOnly || m_data.logs[i].isNew) client->logList.push_back(i);
        out.push_back(num(static_cast<long long>(client->logList.size())));
        return true;
    }
    if (op == "FetchLog") {
        journal(2);
        // The batch defaults to 1 and is clamped to 1..10000. Each record is 10 values, so out
        // stops at batch*10 values: a batch of 3 gives at most 30 values.
        const std::size_t batch = static_cast<std::size_t>(std::clamp(intAt(args, 1, 1), 1, 10000));
        // The machine number from argument 0 is echoed twice in every record.
        const int m = intAt(args, 0);
        bool changed = false;
        // Asking for more confirms that the records sent before were taken: only now do they leave
        // the set of new records, so a client that dies with a batch in flight finds it again.
        if (client->logEpoch == m_logEpoch)
            for (const std::size_t index : client->unconfirmed)
                if (index < m_data.logs.size() && m_data.logs[index].isNew) {
                    m_data.logs[index].isNew = false;
                    changed = true;
                }
        client->unconfirmed.clear();
        while (client->logEpoch == m_logEpoch && client->logPos < client->logList.size() &&
               out.size() < batch * 10) {
            const std::size_t index = client->logList[client->logPos++];
            // An index past the end of the store ends the batch.
            if (index >= m_data.logs.size()) break;
            LogRecord& r = m_data.logs[index];
            const QDate d = r.time.date();
            const QTime t = r.time.time();
            for (long long v : {m, r.enroll, m, r.verifyMode, d.year(), d.month(), d.day(), t.hour(),
                                t.minute(), t.second()})
                out.push_back(num(v));
            // Only records sent in new-only mode wait for confirmation; reading all records leaves
            // every isNew flag as it is.
            if (client->newOnly && r.isNew) client->unconfirmed.push_back(index);
        }
        if (changed) emit dataChanged();
        return true;
    }
    if (op == "EraseLogs") {
        journal(1);
        m_data.logs.clear();
        // The indices held by clients point into the cleared vector, so bumping the epoch stops
        // them from being used.
        ++m_logEpoch;
        emit dataChanged();
        return true;
    }
    if (op == "ReadClock") {
        journal(1);
        const QDateTime now = clock();
        // Seven values, the last the weekday counted from Sunday.
        for (int v : {now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                      now.time().minute(), now.time().second(), weekdaySundayFirst(now.date())})
            out.push_back(num(v));
        return true;
    }
    if (op == "SyncClock") {
        journal(7);
        // Arguments 1..6 are year, month, day, hour, minute and second; an impossible value such
        // as month 13 makes the time invalid and is refused.
        const QDateTime to(QDate(intAt(args, 1), intAt(args, 2), intAt(args, 3)),
                           QTime(intAt(args, 4), intAt(args, 5), intAt(args, 6)));
        if (!to.isValid()) return fail("bad time");
        // Only the difference from the host clock is stored.
        m_data.clockOffsetMs = QDateTime::currentDateTime().msecsTo(to);
        emit dataChanged();
        return true;
    }
    if (op == "LoadUserList") {
        journal(1);
        client->userList.clear();
        client->userPos = 0;
        // One row of five values per user entry: enrolment number, 1, backup number, privilege and
        // enabled flag; a user with three entries gives three rows.
        for (const auto& [e, user] : m_data.users)
            for (const auto& [b, entry] : user.entries)
                client->userList.push_back({e, 1, b, entry.privilege, entry.enabled ? 1 : 0});
        return true;
    }
    if (op == "FetchUser") {
        journal(2);
        // The batch counts rows of five values, clamped like FetchLog's.
        const std::size_t batch = static_cast<std::size_t>(std::clamp(intAt(args, 1, 1), 1, 10000));
        for (std::size_t n = 0; n < batch && client->userPos < client->userList.size(); ++n)
            for (int v : client->userList[client->userPos++])
                out.push_back(num(v));
        return true;
    }
    if (op == "ChangePrivilege") {
        journal(5);
        auto user = m_data.users.find(enroll);
        // Both the user and the entry under the backup number in argument 3 must exist.
        if (user == m_data.users.end() || !user->second.entries.count(intAt(args, 3)))
            return fail("no such user entry");
        user->second.entries[intAt(args, 3)].privilege = intAt(args, 4);
        emit dataChanged();
        return true;
    }
    if (op == "ReadUserName") {
        journal(2);
        auto user = m_data.users.find(enroll);
        if (user == m_data.users.end()) return fail("no such user");
        out.push_back(field(user->second.name));
        return true;
    }
    if (op == "WriteUserName") {
        journal(3);
        // An unknown positive enrolment number creates the user.
        if (enroll <= 0 || args.size() < 3) return fail("bad user");
        m_data.users[enroll].name = text(args[2]);
        emit dataChanged();
        return true;
    }
    if (op == "ReadTemplate") {
        journal(4);
        auto user = m_data.users.find(enroll);
        const int finger = intAt(args, 3, -1);
        if (user == m_data.users.end() || !user->second.entries.count(finger) ||
            !user->second.entries.at(finger).fingerprint)
            return fail("no such template");
        const Entry& entry = user->second.entries.at(finger);
        out.push_back(num(entry.privilege));
        // The answer is the privilege followed by every template value.
        for (int v : *entry.fingerprint)
            out.push_back(num(v));
        return true;
    }
    if (op == "WriteTemplate") {
        journal(5); // without template and password
        const int finger = intAt(args, 3, -1);
        // Template values are read from argument 6 onward, one per template slot; the finger must
        // be 0..9. An unknown user or finger is created.
        if (enroll <= 0 || finger < 0 || finger > 9 || args.size() < 6 + 354) return fail("bad template");
        Entry& entry = m_data.users[enroll].entries[finger];
        entry.privilege = intAt(args, 4);
        Template t{};
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = intAt(args, 6 + i);
        entry.fingerprint = t;
        emit dataChanged();
        return true;
    }
    if (op == "ReadCredential") {
        journal(3);
        auto user = m_data.users.find(enroll);
        const int b = intAt(args, 2);
        // Only backups 10 and 11 hold a credential value.
        if ((b != 10 && b != 11) || user == m_data.users.end() || !user->second.entries.count(b))
            return fail("no such credential");
        const Entry& entry = user->second.entries.at(b);
        out.push_back(num(entry.privilege));
        out.push_back(num(entry.value));
        return true;
    }
    if (op == "WriteCredential") {
        const int b = intAt(args, 2);
        journal(b == 11 ? 5 : 4); // a password value is not journalled
        // The value argument must parse as a number; it is stored as 32 unsigned bits.
        const auto value = args.size() > 4 ? toInt(args[4]) : std::nullopt;
        if (enroll <= 0 || (b != 10 && b != 11) || !value) return fail("bad credential");
        Entry& entry = m_data.users[enroll].entries[b];
        entry.privilege = intAt(args, 3);
        entry.value = static_cast<std::uint32_t>(*value);
        emit dataChanged();
        return true;
    }
    if (op == "RemoveEnrollment") {
        journal(4);
        auto user = m_data.users.find(enroll);
        // erase returns 0 when the backup number has no entry, which is refused.
        if (user == m_data.users.end() || !user->second.entries.erase(intAt(args, 3)))
            return fail("no such user entry");
        // Removing a user's last entry removes the user as well.
        if (user->second.entries.empty()) m_data.users.erase(user);
        emit dataChanged();
        return true;
    }
    if (op == "SetUserActive") {
        journal(5);
        auto user = m_data.users.find(enroll);
        const int b = intAt(args, 3, -1);
        // The backup number must be in range even when the user has no entry under it, because
        // that case selects the whole user.
        if (!validBackup(b) || user == m_data.users.end()) return fail("no such user");
        // Without that backup number the flag applies to the whole user.
        const bool enabled = intAt(args, 4) != 0;
        if (auto entry = user->second.entries.find(b); entry != user->second.entries.end())
            entry->second.enabled = enabled;
        else
            for (auto& [number, other] : user->second.entries)
                other.enabled = enabled;
        emit dataChanged();
        return true;
    }
    // An unknown operation is still journalled by its name.
    journal(0);
    return fail("unknown operation");
}

} // namespace sim
