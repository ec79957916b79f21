/*
 * Maps the CardTerminal calls onto a zk::Client, holding all working state in State. Log
 * collection runs LoadLogs to read raw records, then repeated FetchLog calls that decode them in
 * batches. logMark gives a "count:hex" resume point, and setLogMark with NewOnly makes the next
 * read start after it. Users and templates are read from the terminal once and cached;
 * LoadUserList rereads both and flattens them into rows for FetchUser. Every user change edits the
 * cached User and then writes the whole user record. OpenTcp drops all caches.
 */
#include "ZkCardTerminal.h"

#include "ZkClient.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

using namespace zk;

namespace {

// A FetchUser row holds the enrolment number and the terminal's uid in x. backup is a finger 0–9,
// 10 for a password or 11 for a card.
struct UserEntry {
    int enroll, x, backup, privilege, enable;
};

// Parses the user id as decimal. It returns -1 when the id is not a number, so "42" gives 42 and
// "abc" gives -1.
int enrollOf(const Bytes& userId) {
    bool ok = false;
    const int v = QString::fromLatin1(userId.c_str()).toInt(&ok);
    return ok ? v : -1;
}

// Hex text of a log record, stored in the mark and compared with the record found at that place
// later.
QString hex(const Bytes& b) {
    return QString::fromLatin1(QByteArray(b.data(), qsizetype(b.size())).toHex());
}

} // namespace

struct ZkCardTerminal::State {
    ZkTransport transport;
    Client client;
    bool newOnly = false;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // Records of the last LoadLogs: raw entries, their size, and where they start in the log.
    Bytes records;
    // Bytes per log record from the last read. It is 0 for an empty log or after setLogMark.
    std::size_t recordSize = 0;
    std::size_t knownRecordSize = 0; // the terminal's record size, once seen
    std::size_t firstIndex = 0; // log index of records[0]
    std::size_t handed = 0;     // records handed out by FetchLog
    // Records of the current batch of kFetchBatch not yet handed out; heldLogCount reports it.
    int batchLeft = 0;
    bool logsLoaded = false;
    QString mark;               // as set, until records are handed out

    // The terminal's users and templates, read by LoadUserList or on first need.
    std::optional<std::vector<User>> users;
    std::size_t userLayout = 0; // 28 or 72; 0 unknown
    std::optional<std::vector<StoredTemplate>> templates;
    std::vector<UserEntry> userList;
    std::size_t userPos = 0;
    bool userListLoaded = false;
    bool lastFetchFailed = false;
    QString error;

    bool fail(const QString& why) {
        error = why;
        return false;
    }
    bool clientFail() { return fail(QString::fromStdString(client.lastError())); }

    // Reads the table only while users is empty, and keeps the result until users is reset.
    // tableLayout picks the entry size, 72 or 28, from the table's byte count and the user count
    // in sizes.
    bool loadUsers() {
        if (users) return true;
        Sizes s;
        Bytes entries;
        if (!client.sizes(s) || !client.readTable(CMD_USERTEMP_RRQ, FCT_USER, entries)) return clientFail();
        std::vector<User> list;
        if (!entries.empty()) {
            const auto layout = tableLayout(std::uint32_t(entries.size()), s.users, {72, 28});
            if (!layout) return fail(QStringLiteral("user table of %1 bytes for %2 users").arg(entries.size()).arg(s.users));
            userLayout = *layout;
            for (std::size_t at = 0; at < entries.size(); at += *layout)
                list.push_back(*decodeUser(entries.data() + at, *layout));
        }
        users = std::move(list);
        return true;
    }
    bool loadTemplates() {
        if (templates) return true;
        Bytes entries;
        if (!client.readTable(CMD_DB_RRQ, FCT_FINGERTMP, entries)) return clientFail();
        auto list = decodeTemplateEntries(entries);
        if (!list) return fail(QStringLiteral("template table does not hold whole entries"));
        templates = std::move(*list);
        return true;
    }
    // A linear search by parsed enrolment number. A load failure keeps the client's error; a miss
    // sets "no user".
    User* findUser(int enroll) {
        if (!loadUsers()) return nullptr;
        for (User& u : *users)
            if (enrollOf(u.userId) == enroll) return &u;
        fail(QStringLiteral("no user %1").arg(enroll));
        return nullptr;
    }
    // The user, created (not yet written) when the terminal has none.
    User* findOrCreate(int enroll) {
        // A non-positive enrolment number is refused before any table is read, and the error then
        // reads "bad enrolment number".
        if (enroll <= 0 || !loadUsers()) return enroll <= 0 ? (fail(QStringLiteral("bad enrolment number")), nullptr) : nullptr;
        for (User& u : *users)
            if (enrollOf(u.userId) == enroll) return &u;
        User u;
        std::uint16_t uid = 0;
        // The new uid is one past the largest held; uids 1, 2 and 7 give 8. If 0xffff is already
        // taken, creation is refused because +1 would wrap to 0.
        for (const User& other : *users)
            uid = std::max(uid, other.uid);
        if (uid == 0xffff) return fail(QStringLiteral("the terminal holds no more users")), nullptr;
        u.uid = std::uint16_t(uid + 1);
        u.userId = std::to_string(enroll);
        // The new user exists only in the cache until writeUser sends it. The returned pointer
        // stays valid only until the vector grows again.
        users->push_back(u);
        return &users->back();
    }
    bool writeUser(const User& u) {
        // A terminal that has never listed a user is taken for current firmware.
        const std::size_t layout = userLayout ? userLayout : 72;
        if (!client.command(CMD_USER_WRQ, encodeUser(u, layout))) {
            // Dropping the cache makes the next lookup reread the terminal, so an edit that was
            // not written is not kept.
            users.reset(); // the terminal's list is what counts
            return clientFail();
        }
        return true;
    }
    StoredTemplate* findTemplate(std::uint16_t uid, int finger) {
        if (!loadTemplates()) return nullptr;
        for (StoredTemplate& t : *templates)
            if (t.uid == uid && t.finger == finger) return &t;
        return nullptr;
    }

    // The mark's record count and the hex of its last record; nullopt for no or a malformed mark.
    static std::optional<std::pair<std::size_t, QString>> parseMark(const QString& markText) {
        // The mark "125:abcd" yields (125, "abcd"). A count of 0, a missing part or an extra ':'
        // all give nullopt.
        const QStringList parts = markText.split(QLatin1Char(':'));
        bool ok = false;
        const qulonglong index = parts.value(0).toULongLong(&ok);
        if (!ok || parts.size() != 2 || index == 0) return std::nullopt;
        return std::make_pair(std::size_t(index), parts[1]);
    }
    // Record size of the log: its bytes over the record count. A record that arrived between the
    // count and the table read is allowed for by asking for the count again.
    std::optional<std::size_t> recordLayout(std::uint32_t entriesSize, std::uint32_t count) {
        // An empty log gives size 0, which callers treat as holding no records.
        if (entriesSize == 0) return std::size_t(0);
        // The assignment records the size, so a later read can fall back on it.
        if (auto layout = tableLayout(entriesSize, count, {40, 16, 8})) return knownRecordSize = *layout;
        Sizes again;
        if (client.sizes(again))
            if (auto layout = tableLayout(entriesSize, again.records, {40, 16, 8})) return knownRecordSize = *layout;
        // The last resort is a size seen before that still divides the table evenly.
        if (knownRecordSize && entriesSize % knownRecordSize == 0) return knownRecordSize;
        fail(QStringLiteral("record table of %1 bytes for %2 records").arg(entriesSize).arg(count));
        return std::nullopt;
    }
    // The log's records from the mark on into `out` (all of them when the mark does not fit);
    // the log index of the first one into `start`.
    // countOnly: when the mark fits, only its record is read (out stays empty).
    bool readFromMark(Bytes& out, std::size_t& start, std::uint32_t* total = nullptr, bool countOnly = false) {
        start = 0;
        Sizes s;
        if (!client.sizes(s)) return clientFail();
        // The mark is used only in NewOnly mode; otherwise the whole log is read.
        const auto mark = newOnly ? parseMark(this->mark) : std::nullopt;
        std::uint32_t entriesSize = 0;
        if (!mark) {
            if (!client.readTable(CMD_ATTLOG_RRQ, 0, out, 0, &entriesSize)) return clientFail();
            const auto size = recordLayout(entriesSize, s.records);
            if (!size) return false;
            recordSize = *size;
            if (total) *total = *size ? std::uint32_t(entriesSize / *size) : 0;
            return true;
        }
        // The size first; then from the mark's last record on, which must be the same record.
        Bytes none;
        // Starting past any table size makes readTable fetch no records. It only learns the
        // table's byte count in entriesSize.
        if (!client.readTable(CMD_ATTLOG_RRQ, 0, none, 0xffffffffu, &entriesSize)) return clientFail();
        const auto size = recordLayout(entriesSize, s.records);
        if (!size) return false;
        recordSize = *size;
        if (total) *total = *size ? std::uint32_t(entriesSize / *size) : 0;
        if (*size == 0) return out.clear(), true;
        const std::size_t count = entriesSize / *size;
        // The mark's count is the log index just after the last record handed out, so its record
        // sits at index first − 1. For example, mark 3 with 40-byte records reads from offset 80,
        // and countOnly reads just those 40 bytes.
        if (mark->first <= count) {
            if (!client.readTable(CMD_ATTLOG_RRQ, 0, out, std::uint32_t((mark->first - 1) * *size), nullptr,
                                  countOnly ? std::uint32_t(*size) : 0xffffffffu))
                return clientFail();
            // When the record matches, it is dropped and start becomes the mark's count, which is
            // the index of the first new record.
            if (out.size() >= *size && hex(out.substr(0, *size)) == mark->second) {
                out.erase(0, *size);
                start = mark->first;
                return true;
            }
        }
        // Erased or replaced since: from the first record.
        if (countOnly) return out.clear(), true;
        // The mark no longer fits, so the whole log is read again and entriesSize is refreshed for
        // the check below.
        if (!client.readTable(CMD_ATTLOG_RRQ, 0, out, 0, &entriesSize)) return clientFail();
        return entriesSize % *size == 0 || fail(QStringLiteral("record table changed while read"));
    }
};

ZkCardTerminal::ZkCardTerminal(ZkTransport transport) : d(std::make_unique<State>()) {
    d->transport = transport;
    // The timeout comes from defaultTimeoutMs until setTimeoutMs changes it.
    d->client.setTimeoutMs(defaultTimeoutMs());
}
ZkCardTerminal::~ZkCardTerminal() = default;

bool ZkCardTerminal::OpenTcp(int, const QString& ip, int port, int password) {
    // Every cache is dropped, since the new connection may reach a different terminal. The
    // constructor's transport chooses UDP or TCP.
    d->logsLoaded = d->userListLoaded = false;
    d->users.reset();
    d->templates.reset();
    d->userLayout = 0;
    if (d->client.connect(d->transport == ZkTransport::Udp, ip.trimmed().toStdString(), port,
                          std::uint32_t(password), {}, {}))
        return true;
    return d->clientFail();
}

bool ZkCardTerminal::OpenSerial(int, int, int) {
    return d->fail(QStringLiteral("this terminal protocol has no serial connection"));
}

void ZkCardTerminal::CloseLink() {
    // Sends CMD_EXIT on a live link before closing. The user caches survive until the next
    // OpenTcp.
    d->client.close(CMD_EXIT);
    d->logsLoaded = d->userListLoaded = false;
}

bool ZkCardTerminal::SetTerminalActive(int, int active) {
    return d->client.command(active ? CMD_ENABLEDEVICE : CMD_DISABLEDEVICE) || d->clientFail();
}

bool ZkCardTerminal::QueryLogCount(int, int which, int& count) {
    count = 0;
    // Log kind 6 in NewOnly mode with a mark counts only the records after the mark. Any other
    // case returns the terminal's total record count.
    if (which != 6 || !d->newOnly || d->mark.isEmpty()) {
        Sizes s;
        if (!d->client.sizes(s)) return d->clientFail();
        count = int(s.records);
        return true;
    }
    // Only the mark's record is read to see whether the mark still fits.
    Bytes none;
    std::size_t start = 0;
    std::uint32_t total = 0;
    if (!d->readFromMark(none, start, &total, true)) return false;
    // With 150 records and a matching mark of 120, the count is 30. A mark that does not fit gives
    // start 0, so the count is 150.
    count = int(total - std::min<std::size_t>(start, total));
    return true;
}

bool ZkCardTerminal::LoadLogs(int) {
    d->logsLoaded = false;
    d->records.clear();
    std::size_t start = 0;
    if (!d->readFromMark(d->records, start)) return false;
    // A byte count that is not a whole number of records means the log grew between the size read
    // and the data read.
    if (d->recordSize && d->records.size() % d->recordSize) return d->fail(QStringLiteral("record table changed while read"));
    d->firstIndex = start;
    d->handed = 0;
    d->batchLeft = 0;
    // Starting from record 0 discards the old mark, so logMark returns empty until a record is
    // handed out.
    if (start == 0) d->mark.clear(); // the log is collected from its first record
    d->logsLoaded = true;
    return true;
}

bool ZkCardTerminal::FetchLog(int m, int& terminalMachine, int& enrollNumber, int& enrollMachine, int& verifyMode,
                              int& year, int& month, int& day, int& hour, int& minute, int& second) {
    d->lastFetchFailed = false;
    if (!d->logsLoaded) {
        d->lastFetchFailed = true;
        return d->fail(QStringLiteral("no record list loaded"));
    }
    const std::size_t count = d->recordSize ? d->records.size() / d->recordSize : 0;
    // At the end of the list this returns false with fetchFailed false, and the list must be
    // loaded again.
    if (d->handed >= count) {
        d->logsLoaded = false;
        return false;
    }
    // A new batch starts every kFetchBatch records. For example, 1200 records give batches of 500,
    // 500 and 200.
    if (d->batchLeft == 0) d->batchLeft = int(std::min<std::size_t>(kFetchBatch, count - d->handed));
    const auto r = decodeRecord(d->records.data() + d->handed * d->recordSize, d->recordSize);
    ++d->handed;
    --d->batchLeft;
    terminalMachine = enrollMachine = m;
    enrollNumber = enrollOf(r->userId);
    // verify goes in the low byte and state from bit 8 up; verify 1 with state 2 gives 513.
    verifyMode = r->verify | (r->state << 8);
    year = r->time.year;
    month = r->time.month;
    day = r->time.day;
    hour = r->time.hour;
    minute = r->time.minute;
    second = r->time.second;
    return true;
}

bool ZkCardTerminal::EraseLogs(int) {
    return d->client.command(CMD_CLEAR_ATTLOG) || d->clientFail();
}

int ZkCardTerminal::heldLogCount() const {
    return d->logsLoaded ? d->batchLeft : 0;
}

bool ZkCardTerminal::fetchFailed() const {
    return d->lastFetchFailed;
}

QString ZkCardTerminal::logMark() const {
    // With no record handed out since loading or setLogMark, the mark passed in is returned
    // unchanged.
    if (d->handed == 0 || d->recordSize == 0) return d->mark;
    const Bytes last = d->records.substr((d->handed - 1) * d->recordSize, d->recordSize);
    // The count is the log index after the last handed record, and the hex is that record. For
    // example, firstIndex 120 with 5 handed gives "125:" plus the hex of record 124, which
    // readFromMark later checks at offset 124 × size.
    return QString::number(qulonglong(d->firstIndex + d->handed)) + QLatin1Char(':') + hex(last);
}

void ZkCardTerminal::setLogMark(const QString& mark) {
    d->mark = mark;
    // Resetting handed and recordSize makes logMark return this mark until records are handed out
    // again.
    d->handed = 0;
    d->recordSize = 0;
}

bool ZkCardTerminal::ReadClock(int, int& year, int& month, int& day, int& hour, int& minute, int& second,
                               int& weekday) {
    Bytes data;
    if (!d->client.command(CMD_GET_TIME, {}, &data)) return d->clientFail();
    if (data.size() < 4) return d->fail(QStringLiteral("clock reply without a time"));
    const Time t = decodeTime(getU32(data.data()));
    year = t.year;
    month = t.month;
    day = t.day;
    hour = t.hour;
    minute = t.minute;
    second = t.second;
    const QDate date(year, month, day);
    // Qt numbers Monday 1 through Sunday 7, so % 7 + 1 maps Sunday to 1, Monday to 2 and Saturday
    // to 7. An invalid date gives 0.
    weekday = date.isValid() ? date.dayOfWeek() % 7 + 1 : 0;
    return true;
}

bool ZkCardTerminal::SyncClock(int) {
    const QDateTime now = d->now();
    const Time t{now.date().year(), now.date().month(), now.date().day(), now.time().hour(), now.time().minute(),
                 now.time().second()};
    Bytes data;
    putU32(data, encodeTime(t));
    return d->client.command(CMD_SET_TIME, data) || d->clientFail();
}

bool ZkCardTerminal::LoadUserList(int) {
    d->userListLoaded = false;
    // Both tables are dropped and read fresh, so the list reflects the terminal now.
    d->users.reset();
    d->templates.reset();
    if (!d->loadUsers() || !d->loadTemplates()) return false;
    d->userList.clear();
    d->userPos = 0;
    for (const User& u : *d->users) {
        const int enroll = enrollOf(u.userId);
        if (enroll < 0) continue; // a user id that is no number cannot be an enrolment number here
        // Bit 0 of the privilege byte marks the user disabled, and bits 1–7 hold the level. For
        // example, 0x07 gives privilege 3 and enable 0.
        const int privilege = u.privilege >> 1;
        const int enable = (u.privilege & 1) ? 0 : 1;
        std::vector<int> fingers;
        for (const StoredTemplate& t : *d->templates)
            if (t.uid == u.uid && t.finger <= 9) fingers.push_back(t.finger);
        std::sort(fingers.begin(), fingers.end());
        for (int f : fingers)
            d->userList.push_back({enroll, u.uid, f, privilege, enable});
        if (!u.password.empty()) d->userList.push_back({enroll, u.uid, 10, privilege, enable});
        if (u.card != 0) d->userList.push_back({enroll, u.uid, 11, privilege, enable});
    }
    d->userListLoaded = true;
    return true;
}

bool ZkCardTerminal::FetchUser(int, int& enrollNumber, int& x, int& backupNumber, int& privilege, int& enable) {
    // Only calling without a loaded list counts as a failure. Reaching the end returns false, is
    // not a failure, and unloads the list.
    d->lastFetchFailed = !d->userListLoaded;
    if (!d->userListLoaded || d->userPos >= d->userList.size()) {
        d->userListLoaded = false;
        return false;
    }
    const UserEntry& e = d->userList[d->userPos++];
    enrollNumber = e.enroll;
    x = e.x;
    backupNumber = e.backup;
    privilege = e.privilege;
    enable = e.enable;
    return true;
}

bool ZkCardTerminal::ChangePrivilege(int, int enrollNumber, int, int, int privilege) {
    User* u = d->findUser(enrollNumber);
    if (!u) return false;
    // The level is shifted into bits 1–7 and the disabled bit 0 is kept. For example, privilege 3
    // on a disabled user gives 0x07.
    u->privilege = std::uint8_t(((privilege & 0x7f) << 1) | (u->privilege & 1));
    return d->writeUser(*u);
}

bool ZkCardTerminal::ReadUserName(int, int enrollNumber, QString& name) {
    const User* u = d->findUser(enrollNumber);
    if (!u) return false;
    name = QString::fromUtf8(u->name.c_str());
    return true;
}

bool ZkCardTerminal::WriteUserName(int, int enrollNumber, const QString& name) {
    User* u = d->findOrCreate(enrollNumber);
    if (!u) return false;
    u->name = name.toUtf8().toStdString();
    return d->writeUser(*u);
}

bool ZkCardTerminal::ReadTemplate(int, int enrollNumber, int, int finger, int& privilege,
                                  FingerTemplate& fingerTemplate, int& size) {
    const User* u = d->findUser(enrollNumber);
    if (!u) return false;
    const StoredTemplate* t = d->findTemplate(u->uid, finger);
    // If the template table failed to load, its error is kept. Otherwise the template is reported
    // missing.
    if (!t) return d->error.isEmpty() ? d->fail(QStringLiteral("no template")) : false;
    if (!templateToInts(t->data, fingerTemplate))
        return d->fail(QStringLiteral("template of %1 bytes does not fit the %2 bytes the transfer keeps")
                           .arg(t->data.size())
                           .arg(kMaxTemplateBytes));
    privilege = u->privilege >> 1;
    size = int(t->data.size());
    return true;
}

bool ZkCardTerminal::WriteTemplate(int, int enrollNumber, int, int finger, int privilege,
                                   const FingerTemplate& fingerTemplate, int) {
    // The finger and the template bytes are checked before any user is created, so a refused call
    // changes nothing.
    if (finger < 0 || finger > 9) return d->fail(QStringLiteral("bad finger"));
    const auto bytes = templateFromInts(fingerTemplate);
    if (!bytes) return d->fail(QStringLiteral("not a template read from a terminal of this protocol"));
    User* u = d->findOrCreate(enrollNumber);
    if (!u) return false;
    u->privilege = std::uint8_t(((privilege & 0x7f) << 1) | (u->privilege & 1));
    // The user is written before the template so the terminal already holds the uid the template
    // refers to.
    if (!d->writeUser(*u)) return false;
    const std::uint16_t uid = u->uid;
    Bytes head;
    putU16(head, uid);
    head.push_back(char(finger));
    head.push_back('\x01');
    putU16(head, std::uint16_t(bytes->size()));
    // The bytes go up through sendBuffer, then CMD_TMP_WRITE stores them under head. On failure
    // the template cache is dropped because the terminal's state is unknown.
    if (!d->client.sendBuffer(*bytes) || !d->client.command(CMD_TMP_WRITE, head)) {
        d->templates.reset();
        return d->clientFail();
    }
    // The cache is patched only when it is loaded. Otherwise the next read fetches the table
    // anyway.
    if (d->templates) {
        if (StoredTemplate* t = d->findTemplate(uid, finger))
            t->data = *bytes;
        else
            d->templates->push_back({uid, std::uint8_t(finger), 1, *bytes});
    }
    return true;
}

bool ZkCardTerminal::ReadCredential(int, int enrollNumber, int backupNumber, int& privilege, int&, int& value) {
    const User* u = d->findUser(enrollNumber);
    if (!u) return false;
    if (backupNumber == 10 && !u->password.empty())
        value = std::atoi(u->password.c_str());
    else if (backupNumber == 11 && u->card != 0)
        value = int(u->card);
    else
        return d->fail(QStringLiteral("no such credential"));
    privilege = u->privilege >> 1;
    return true;
}

bool ZkCardTerminal::WriteCredential(int, int enrollNumber, int backupNumber, int privilege, int&, int value) {
    if (backupNumber != 10 && backupNumber != 11) return d->fail(QStringLiteral("bad backup number"));
    User* u = d->findOrCreate(enrollNumber);
    if (!u) return false;
    if (backupNumber == 10)
        u->password = value ? std::to_string(std::uint32_t(value)) : std::string();
    else
        u->card = std::uint32_t(value);
    u->privilege = std::uint8_t(((privilege & 0x7f) << 1) | (u->privilege & 1));
    return d->writeUser(*u);
}

bool ZkCardTerminal::RemoveEnrollment(int, int enrollNumber, int, int backupNumber) {
    User* u = d->findUser(enrollNumber);
    if (!u) return false;
    // Backup numbers 0–9 are fingers, deleted on the terminal by uid and finger. The matching
    // entries are then pruned from the cache.
    if (backupNumber >= 0 && backupNumber <= 9) {
        Bytes data;
        putU16(data, u->uid);
        data.push_back(char(backupNumber));
        if (!d->client.command(CMD_DELETE_USERTEMP, data)) return d->clientFail();
        if (d->templates)
            std::erase_if(*d->templates, [&](const StoredTemplate& t) { return t.uid == u->uid && t.finger == backupNumber; });
        return true;
    }
    if (backupNumber == 10)
        u->password.clear();
    else if (backupNumber == 11)
        u->card = 0;
    else
        return d->fail(QStringLiteral("bad backup number"));
    return d->writeUser(*u);
}

bool ZkCardTerminal::SetUserActive(int, int enrollNumber, int, int, int active) {
    // The terminal keeps one flag per user.
    User* u = d->findUser(enrollNumber);
    if (!u) return false;
    // Bit 0 set means inactive. The level in bits 1–7 is untouched.
    u->privilege = std::uint8_t((u->privilege & ~1u) | (active ? 0 : 1));
    return d->writeUser(*u);
}

bool ZkCardTerminal::NewOnly() const {
    return d->newOnly;
}
void ZkCardTerminal::setNewOnly(bool newOnly) {
    d->newOnly = newOnly;
}
int ZkCardTerminal::timeoutMs() const {
    return d->client.timeoutMs();
}
void ZkCardTerminal::setTimeoutMs(int ms) {
    d->client.setTimeoutMs(ms);
}
bool ZkCardTerminal::isConnected() const {
    return d->client.alive();
}
QString ZkCardTerminal::lastError() const {
    return d->error;
}
void ZkCardTerminal::setClock(std::function<QDateTime()> now) {
    d->now = std::move(now);
}
