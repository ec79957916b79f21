#include "ZkOnlineTerminal.h"

#include "ZkClient.h"

#include <QMetaObject>

using namespace zk;

struct ZkOnlineTerminal::State {
    ZkTransport transport;
    std::uint32_t commKey = 0;
    Client client;
    mutable std::mutex errorMutex;
    QString error;

    bool ok(std::uint16_t command, const Bytes& data = {}) {
        if (client.command(command, data)) return true;
        std::lock_guard lock(errorMutex);
        error = QString::fromStdString(client.lastError());
        return false;
    }
};

ZkOnlineTerminal::ZkOnlineTerminal(ZkTransport transport, int commKey, QObject* parent)
    : OnlineTerminal(parent), d(std::make_shared<State>()) {
    d->transport = transport;
    d->commKey = std::uint32_t(commKey);
    d->client.setTimeoutMs(defaultTimeoutMs());
}

ZkOnlineTerminal::~ZkOnlineTerminal() {
    // Stops the reader thread before the object goes, so nothing is posted to a dead object.
    d->client.close();
}

bool ZkOnlineTerminal::Connect_Net(const QString& address, int port) {
    auto onEvent = [this](const Packet& p) {
        if (p.session != EF_ATTLOG) return; // other events are not used
        const auto e = decodeAttEvent(p.data);
        if (!e) {
            logRefused("identification event of " + std::to_string(p.data.size()) + " bytes ignored");
            return;
        }
        const QString enroll = QString::fromLatin1(e->userId.c_str());
        const Time t = e->time;
        emit attTransactionArrived(enroll, 0, e->state, e->verify, t.year, t.month, t.day, t.hour, t.minute,
                                   t.second, 0);
        QMetaObject::invokeMethod(
            this,
            [this, enroll, e = *e] {
                const Time& t = e.time;
                emit OnAttTransactionEx(enroll, 0, e.state, e.verify, t.year, t.month, t.day, t.hour, t.minute,
                                        t.second, 0);
            },
            Qt::QueuedConnection);
    };
    auto onLost = [this](const std::string&) {
        QMetaObject::invokeMethod(this, [this] { emit connectionLost(); }, Qt::QueuedConnection);
    };
    if (d->client.connect(d->transport == ZkTransport::Udp, address.trimmed().toStdString(), port, d->commKey,
                          onEvent, onLost))
        return true;
    std::lock_guard lock(d->errorMutex);
    d->error = QString::fromStdString(d->client.lastError());
    return false;
}

bool ZkOnlineTerminal::Connect_Com(int, int, int) {
    std::lock_guard lock(d->errorMutex);
    d->error = QStringLiteral("this terminal protocol has no serial connection");
    return false;
}

bool ZkOnlineTerminal::RegEvent(int, int eventMask) {
    // The mask's bits are the protocol's event flags (32767: all of them).
    Bytes data;
    putU32(data, std::uint32_t(eventMask));
    return d->ok(CMD_REG_EVENT, data);
}

bool ZkOnlineTerminal::GetDeviceStatus(int, int, int& value) {
    // Any cheap request shows whether the terminal answers; the clock is the cheapest.
    value = d->ok(CMD_GET_TIME) ? 1 : 0;
    return value == 1;
}

void ZkOnlineTerminal::Disconnect() {
    d->client.close(CMD_EXIT);
}

bool ZkOnlineTerminal::PowerOffDevice(int) {
    return d->client.close(CMD_POWEROFF);
}

bool ZkOnlineTerminal::ACUnlock(int, int duration) {
    // The duration goes unchanged: the protocol counts in tenths of a second (30 = 3 s).
    Bytes data;
    putU32(data, std::uint32_t(std::max(duration, 0)));
    return d->ok(CMD_UNLOCK, data);
}

bool ZkOnlineTerminal::PlayVoiceByIndex(int index) {
    Bytes data;
    putU32(data, std::uint32_t(std::max(index, 0)));
    return d->ok(CMD_TESTVOICE, data);
}

bool ZkOnlineTerminal::ClearDisplay() {
    return d->ok(CMD_CLEAR_LCD);
}

bool ZkOnlineTerminal::WriteDisplay(int row, int column, const QString& text) {
    Bytes data;
    putU16(data, std::uint16_t(row));
    data.push_back(char(std::clamp(column, 0, 255)));
    data.push_back(' ');
    data += text.toUtf8().toStdString();
    return d->ok(CMD_WRITE_LCD, data);
}

int ZkOnlineTerminal::TestDisplay(int) {
    // Written lines show as they are written; this only checks that the terminal is there.
    return d->ok(CMD_GET_TIME) ? 0 : -1;
}

bool ZkOnlineTerminal::RestoreDisplay(int) {
    // Clearing the written lines returns the terminal to its own screen.
    return d->ok(CMD_CLEAR_LCD);
}

bool ZkOnlineTerminal::isConnected() const {
    return d->client.alive();
}
int ZkOnlineTerminal::timeoutMs() const {
    return d->client.timeoutMs();
}
void ZkOnlineTerminal::setTimeoutMs(int ms) {
    d->client.setTimeoutMs(ms);
}
QString ZkOnlineTerminal::lastError() const {
    std::lock_guard lock(d->errorMutex);
    return d->error;
}
