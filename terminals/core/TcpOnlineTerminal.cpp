/*
 * Implements OnlineTerminal over one Connection whose reader thread feeds identification events
 * and loss of the line back into Qt. Each event is emitted at once on the reader thread and then
 * queued to the object's own thread; a loss is only queued. Every other operation is one named
 * request with its numbers sent as text fields. The two connect calls open the line with these
 * handlers and then send a handshake, closing the line again when the terminal refuses.
 */
#include "TcpOnlineTerminal.h"

#include "Connection.h"
#include "QtWire.h"

#include <QMetaObject>
#include <QPointer>

using namespace terminals;

struct TcpOnlineTerminal::State {
    Connection connection;
    std::mutex patternMutex;
    QString serialPattern = QStringLiteral("/dev/ttyS%1");
};

TcpOnlineTerminal::TcpOnlineTerminal(QObject* parent)
    : OnlineTerminal(parent), d(std::make_shared<State>()) {}

TcpOnlineTerminal::~TcpOnlineTerminal() {
    // Stops the reader thread before the object goes, so nothing is posted to a dead object.
    d->connection.close();
}

namespace {

// Handlers for a new line: events and loss are posted to the object's own thread, in order.
Link::EventHandler eventPoster(TcpOnlineTerminal* self) {
    return [self](Fields f) {
        // Only AttTransactionEx events with at least twelve fields are passed on: the name, the
        // enroll text, then ten integers read with intAt, where a field that is not a number
        // becomes 0. Anything else is dropped without notice.
        if (f.size() < 12 || f[0] != "AttTransactionEx") return;
        emit self->attTransactionArrived(text(f[1]), intAt(f, 2), intAt(f, 3), intAt(f, 4), intAt(f, 5),
                                         intAt(f, 6), intAt(f, 7), intAt(f, 8), intAt(f, 9), intAt(f, 10),
                                         intAt(f, 11));
        // The direct emit has to come first, because f is moved into the queued lambda only
        // afterwards. With self as the context, Qt runs the lambdas on self's thread in the order
        // they were posted.
        QMetaObject::invokeMethod(
            self,
            [self, f = std::move(f)] {
                emit self->OnAttTransactionEx(text(f[1]), intAt(f, 2), intAt(f, 3), intAt(f, 4), intAt(f, 5),
                                              intAt(f, 6), intAt(f, 7), intAt(f, 8), intAt(f, 9),
                                              intAt(f, 10), intAt(f, 11));
            },
            Qt::QueuedConnection);
    };
}

Link::LostHandler lossPoster(TcpOnlineTerminal* self) {
    return [self] {
        QMetaObject::invokeMethod(
            self, [self] { emit self->connectionLost(); }, Qt::QueuedConnection);
    };
}

} // namespace

bool TcpOnlineTerminal::Connect_Net(const QString& address, int port) {
    std::string error;
    if (!d->connection.openTcp(field(address.trimmed()), port, eventPoster(this), lossPoster(this), &error))
        return false;
    if (d->connection.call("connect", {"net"}).ok) return true;
    d->connection.close();
    return false;
}

bool TcpOnlineTerminal::Connect_Com(int port, int machineNumber, int baudRate) {
    // The pattern is copied under its mutex because setSerialDevicePattern may run on another
    // thread at the same time.
    QString pattern;
    {
        std::lock_guard lock(d->patternMutex);
        pattern = d->serialPattern;
    }
    std::string error;
    // Port 0 and below are refused, so unlike the card terminal there is no USB device for port 0.
    if (port <= 0 || !d->connection.openDevice(field(serialDevicePath(pattern, port)), baudRate,
                                               eventPoster(this), lossPoster(this), &error))
        return false;
    if (d->connection.call("connect", {"com", field(machineNumber), field(baudRate)}).ok) return true;
    d->connection.close();
    return false;
}

bool TcpOnlineTerminal::RegEvent(int machineNumber, int eventMask) {
    return d->connection.call("register", {field(machineNumber), field(eventMask)}).ok;
}

bool TcpOnlineTerminal::GetDeviceStatus(int machineNumber, int statusCode, int& value) {
    // Zeroed before the call so that every failure path leaves 0.
    value = 0;
    const auto reply = d->connection.call("probe", {field(machineNumber), field(statusCode)});
    if (!reply.ok) return false;
    value = intAt(reply.values, 0);
    return true;
}

void TcpOnlineTerminal::Disconnect() {
    d->connection.callAndClose("disconnect", {});
}

bool TcpOnlineTerminal::PowerOffDevice(int machineNumber) {
    return d->connection.callAndClose("poweroff", {field(machineNumber)}).ok;
}

bool TcpOnlineTerminal::ACUnlock(int machineNumber, int duration) {
    return d->connection.call("unlock", {field(machineNumber), field(duration)}).ok;
}

bool TcpOnlineTerminal::PlayVoiceByIndex(int index) {
    return d->connection.call("voice", {field(index)}).ok;
}

bool TcpOnlineTerminal::ClearDisplay() {
    return d->connection.call("display-clear", {}).ok;
}

bool TcpOnlineTerminal::WriteDisplay(int row, int column, const QString& line) {
    return d->connection.call("display", {field(row), field(column), field(line)}).ok;
}

int TcpOnlineTerminal::TestDisplay(int machineNumber) {
    const auto reply = d->connection.call("display-test", {field(machineNumber)});
    // -1 both when the call fails and when an accepted reply has no numeric first field.
    return reply.ok ? intAt(reply.values, 0, -1) : -1;
}

bool TcpOnlineTerminal::RestoreDisplay(int machineNumber) {
    return d->connection.call("display-restore", {field(machineNumber)}).ok;
}

bool TcpOnlineTerminal::isConnected() const {
    return d->connection.alive();
}
int TcpOnlineTerminal::timeoutMs() const {
    return d->connection.timeoutMs();
}
void TcpOnlineTerminal::setTimeoutMs(int ms) {
    d->connection.setTimeoutMs(ms);
}

void TcpOnlineTerminal::setSerialDevicePattern(const QString& pattern) {
    std::lock_guard lock(d->patternMutex);
    d->serialPattern = pattern;
}

QString TcpOnlineTerminal::serialDevicePath(const QString& pattern, int port) {
    return text(terminals::serialDevicePath(field(pattern), port));
}
