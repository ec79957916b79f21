/*
 * Implements the card terminal on the frame protocol through one Connection held in a private
 * State: each operation sends one named request, machine number first, and reads integer fields
 * back from the reply. Logs and users are read as listings: LoadLogs or LoadUserList asks the
 * terminal to prepare a list and resets a Listing, then each FetchLog or FetchUser takes one entry
 * from a local queue and asks the terminal for another batch only when less than one entry is
 * left. Opening or closing the link discards both listings, so fetching must follow a fresh Load.
 */
#include "TcpCardTerminal.h"

#include "Connection.h"
#include "QtWire.h"

#include <deque>

using namespace terminals;

namespace {

// Values per log or user entry; FetchLog and FetchUser copy exactly this many values out of each
// entry, in the order listed.
constexpr int kLogFields = 10; // tm enroll em verify year month day hour minute second
constexpr int kUserFields = 5; // enroll x backup privilege enable

// Entries of one listing (logs or users), fetched from the terminal in batches.
struct Listing {
    // op is the request sent for each further batch, width the number of values per entry, and
    // values a flat queue of whole entries.
    std::string op;
    std::size_t width = 0;
    std::deque<int> values;
    bool loaded = false;
    bool failed = false; // the last next() ended on a failure, not at the end of the list

    // Called only after the terminal accepted the Load request; anything left from an earlier
    // listing is thrown away.
    void reset(std::string fetchOp, std::size_t entryWidth) {
        op = std::move(fetchOp);
        width = entryWidth;
        values.clear();
        loaded = true;
        failed = false;
    }
    void drop() {
        loaded = false;
        values.clear();
    }
    // Whole entries still queued, e.g. 25 queued values at width 10 gives 2; a zero width, before
    // any reset, gives 0.
    int held() const { return width ? static_cast<int>(values.size() / width) : 0; }

    // Next entry into out (width values); false at the end or on failure (see failed).
    bool next(const Connection& c, int m, int* out) {
        // A listing that was never loaded, or was already dropped at its end or after a failure,
        // counts as a failure, so FetchLog before LoadLogs makes fetchFailed true.
        if (!loaded) {
            failed = true;
            return false;
        }
        if (values.size() < width) {
            // Asking for more also tells the terminal that what it sent before was taken.
            const auto reply = c.call(op, {num(m), num(TcpCardTerminal::kFetchBatch)});
            // Only complete entries are kept: a reply of 25 values at width 10 adds 20 and ignores
            // the last 5, and a field that is not a number becomes 0.
            if (reply.ok)
                for (std::size_t i = 0; i + width <= reply.values.size(); i += width)
                    for (std::size_t k = 0; k < width; ++k)
                        values.push_back(intAt(reply.values, i + k));
            // A refused request ends the listing as a failure; an accepted reply holding no
            // complete entry is the normal end of the list.
            if (!reply.ok || values.size() < width) {
                failed = !reply.ok;
                drop();
                return false;
            }
        }
        for (std::size_t k = 0; k < width; ++k) {
            out[k] = values.front();
            values.pop_front();
        }
        return true;
    }
};

} // namespace

struct TcpCardTerminal::State {
    Connection connection;
    bool newOnly = false;
    QString serialPattern = QStringLiteral("/dev/ttyS%1");
    QString usbDevice = QStringLiteral("/dev/ttyUSB0");
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    Listing logs;
    Listing users;
    // Lets fetchFailed report on whichever listing was read last; while it is null, fetchFailed is
    // false.
    const Listing* lastFetch = nullptr; // the listing of the last FetchLog / FetchUser

    bool ok(const char* op, const Fields& args) const { return connection.call(op, args).ok; }
};

// Batches of kFetchBatch entries make long replies, so every call on this connection waits by
// progress rather than for a fixed time.
TcpCardTerminal::TcpCardTerminal() : d(std::make_unique<State>()) {
    d->connection.setWaitFollowsProgress(true);
}
TcpCardTerminal::~TcpCardTerminal() = default;

bool TcpCardTerminal::OpenTcp(int m, const QString& ip, int port, int password) {
    // Clearing first means a failed open also leaves nothing from the previous link to fetch.
    d->logs.loaded = d->users.loaded = false;
    std::string error;
    // No event or loss handlers are given. The line is opened first and the OpenTcp request then
    // carries the password; a refusal closes the line again.
    if (!d->connection.openTcp(field(ip.trimmed()), port, {}, {}, &error)) return false;
    if (d->ok("OpenTcp", {num(m), field(ip.trimmed()), num(port), num(password)})) return true;
    d->connection.close();
    return false;
}

bool TcpCardTerminal::OpenSerial(int m, int port, int baudRate) {
    d->logs.loaded = d->users.loaded = false;
    // Port 0 selects the USB device and any other port goes through the pattern; a negative port
    // is refused before a device is opened.
    const std::string path =
        port == 0 ? field(d->usbDevice) : serialDevicePath(field(d->serialPattern), port);
    std::string error;
    if (port < 0 || !d->connection.openDevice(path, baudRate, {}, {}, &error)) return false;
    if (d->ok("OpenSerial", {num(m), num(port), num(baudRate)})) return true;
    d->connection.close();
    return false;
}

void TcpCardTerminal::CloseLink() {
    d->connection.callAndClose("CloseLink", {});
    d->logs.loaded = d->users.loaded = false;
}

bool TcpCardTerminal::SetTerminalActive(int m, int active) {
    return d->ok("SetTerminalActive", {num(m), num(active)});
}

bool TcpCardTerminal::QueryLogCount(int m, int which, int& count) {
    const auto reply = d->connection.call("QueryLogCount", {num(m), num(which)});
    // On failure count is 0; an accepted reply without a numeric first field also gives 0 but
    // returns true.
    count = reply.ok ? intAt(reply.values, 0) : 0;
    return reply.ok;
}

bool TcpCardTerminal::LoadLogs(int m) {
    if (!d->ok("LoadLogs", {num(m), num(d->newOnly ? 1 : 0)})) return false;
    d->logs.reset("FetchLog", kLogFields);
    return true;
}

bool TcpCardTerminal::FetchLog(int m, int& terminalMachine, int& enrollNumber, int& enrollMachine,
                               int& verifyMode, int& year, int& month, int& day, int& hour, int& minute,
                               int& second) {
    int v[kLogFields];
    d->lastFetch = &d->logs;
    if (!d->logs.next(d->connection, m, v)) return false;
    terminalMachine = v[0];
    enrollNumber = v[1];
    enrollMachine = v[2];
    verifyMode = v[3];
    year = v[4];
    month = v[5];
    day = v[6];
    hour = v[7];
    minute = v[8];
    second = v[9];
    return true;
}

int TcpCardTerminal::heldLogCount() const {
    return d->logs.loaded ? d->logs.held() : 0;
}

bool TcpCardTerminal::fetchFailed() const {
    return d->lastFetch && d->lastFetch->failed;
}

bool TcpCardTerminal::EraseLogs(int m) {
    return d->ok("EraseLogs", {num(m)});
}

bool TcpCardTerminal::ReadClock(int m, int& year, int& month, int& day, int& hour, int& minute, int& second,
                                int& weekday) {
    const auto reply = d->connection.call("ReadClock", {num(m)});
    // All seven outputs are written every time, zero on failure; missing fields become 0 as well
    // but make the result false, e.g. six fields give year to second, weekday 0, and false.
    int* outs[] = {&year, &month, &day, &hour, &minute, &second, &weekday};
    for (std::size_t i = 0; i < std::size(outs); ++i)
        *outs[i] = reply.ok ? intAt(reply.values, i) : 0;
    return reply.ok && reply.values.size() >= std::size(outs);
}

bool TcpCardTerminal::SyncClock(int m) {
    // The time comes from the clock source set by setClock, local system time by default; it is
    // sent without a weekday.
    const QDateTime now = d->now();
    const QDate date = now.date();
    const QTime time = now.time();
    return d->ok("SyncClock", {num(m), num(date.year()), num(date.month()), num(date.day()), num(time.hour()),
                               num(time.minute()), num(time.second())});
}

bool TcpCardTerminal::LoadUserList(int m) {
    if (!d->ok("LoadUserList", {num(m)})) return false;
    d->users.reset("FetchUser", kUserFields);
    return true;
}

bool TcpCardTerminal::FetchUser(int m, int& enrollNumber, int& x, int& backupNumber, int& privilege,
                                int& enable) {
    int v[kUserFields];
    d->lastFetch = &d->users;
    if (!d->users.next(d->connection, m, v)) return false;
    enrollNumber = v[0];
    x = v[1];
    backupNumber = v[2];
    privilege = v[3];
    enable = v[4];
    return true;
}

bool TcpCardTerminal::ChangePrivilege(int m, int enrollNumber, int x, int backupNumber, int privilege) {
    return d->ok("ChangePrivilege", {num(m), num(enrollNumber), num(x), num(backupNumber), num(privilege)});
}

bool TcpCardTerminal::ReadUserName(int m, int enrollNumber, QString& name) {
    const auto reply = d->connection.call("ReadUserName", {num(m), num(enrollNumber)});
    if (!reply.ok || reply.values.empty()) return false;
    name = text(reply.values[0]);
    return true;
}

bool TcpCardTerminal::WriteUserName(int m, int enrollNumber, const QString& name) {
    return d->ok("WriteUserName", {num(m), num(enrollNumber), field(name)});
}

bool TcpCardTerminal::ReadTemplate(int m, int enrollNumber, int enrollMachine, int finger, int& privilege,
                                   FingerTemplate& fingerTemplate, int& size) {
    const auto reply =
        d->connection.call("ReadTemplate", {num(m), num(enrollNumber), num(enrollMachine), num(finger)});
    // The reply must hold the privilege plus one value per template element; a shorter one leaves
    // every output untouched.
    if (!reply.ok || reply.values.size() < 1 + fingerTemplate.size()) return false;
    privilege = intAt(reply.values, 0);
    for (std::size_t i = 0; i < fingerTemplate.size(); ++i)
        fingerTemplate[i] = intAt(reply.values, 1 + i);
    size = static_cast<int>(fingerTemplate.size());
    return true;
}

bool TcpCardTerminal::WriteTemplate(int m, int enrollNumber, int enrollMachine, int finger, int privilege,
                                    const FingerTemplate& fingerTemplate, int password) {
    // Order on the wire: the six scalars, password included, then every template element.
    Fields args{num(m), num(enrollNumber), num(enrollMachine), num(finger), num(privilege), num(password)};
    for (const int v : fingerTemplate)
        args.push_back(num(v));
    return d->ok("WriteTemplate", args);
}

bool TcpCardTerminal::ReadCredential(int m, int enrollNumber, int backupNumber, int& privilege, int& unused,
                                     int& value) {
    const auto reply = d->connection.call("ReadCredential", {num(m), num(enrollNumber), num(backupNumber)});
    unused = 0;
    if (!reply.ok || reply.values.size() < 2) return false;
    privilege = intAt(reply.values, 0);
    // The value travels as the unsigned 32-bit number; it comes back as the same 32 bits.
    const auto v = toInt(reply.values[1]);
    // E.g. a reply of 4294967295 keeps its low 32 bits and comes back as -1; a field that is not a
    // number gives 0.
    value = v ? static_cast<int>(static_cast<std::uint32_t>(*v)) : 0;
    return true;
}

bool TcpCardTerminal::WriteCredential(int m, int enrollNumber, int backupNumber, int privilege, int& unused,
                                      int value) {
    unused = 0;
    // The reverse of ReadCredential: -1 goes out as 4294967295.
    return d->ok("WriteCredential", {num(m), num(enrollNumber), num(backupNumber), num(privilege),
                                     num(static_cast<std::uint32_t>(value))});
}

bool TcpCardTerminal::RemoveEnrollment(int m, int enrollNumber, int enrollMachine, int backupNumber) {
    return d->ok("RemoveEnrollment", {num(m), num(enrollNumber), num(enrollMachine), num(backupNumber)});
}

bool TcpCardTerminal::SetUserActive(int m, int enrollNumber, int enrollMachine, int backupNumber,
                                    int active) {
    return d->ok("SetUserActive",
                 {num(m), num(enrollNumber), num(enrollMachine), num(backupNumber), num(active)});
}

bool TcpCardTerminal::NewOnly() const {
    return d->newOnly;
}
void TcpCardTerminal::setNewOnly(bool newOnly) {
    d->newOnly = newOnly;
}
int TcpCardTerminal::timeoutMs() const {
    return d->connection.timeoutMs();
}
void TcpCardTerminal::setTimeoutMs(int ms) {
    d->connection.setTimeoutMs(ms);
}
bool TcpCardTerminal::isConnected() const {
    return d->connection.alive();
}

void TcpCardTerminal::setSerialDevicePattern(const QString& pattern, const QString& usbDevice) {
    d->serialPattern = pattern;
    d->usbDevice = usbDevice;
}

void TcpCardTerminal::setClock(std::function<QDateTime()> now) {
    // An empty function puts the local system time back, so SyncClock always has a clock to call.
    d->now = now ? std::move(now) : [] { return QDateTime::currentDateTime(); };
}
