#include "ZkOnlineTerminal.h"

#include <atomic>

struct ZkOnlineTerminal::State {
    ZkTransport transport;
    int commKey = 0;
    std::atomic<int> timeoutMs{3000};
};

ZkOnlineTerminal::ZkOnlineTerminal(ZkTransport transport, int commKey, QObject* parent)
    : OnlineTerminal(parent), d(std::make_shared<State>()) {
    d->transport = transport;
    d->commKey = commKey;
}
ZkOnlineTerminal::~ZkOnlineTerminal() = default;

bool ZkOnlineTerminal::Connect_Net(const QString&, int) { return false; }
bool ZkOnlineTerminal::Connect_Com(int, int, int) { return false; }
bool ZkOnlineTerminal::RegEvent(int, int) { return false; }
bool ZkOnlineTerminal::GetDeviceStatus(int, int, int& value) {
    value = 0;
    return false;
}
void ZkOnlineTerminal::Disconnect() {}
bool ZkOnlineTerminal::PowerOffDevice(int) { return false; }
bool ZkOnlineTerminal::ACUnlock(int, int) { return false; }
bool ZkOnlineTerminal::PlayVoiceByIndex(int) { return false; }
bool ZkOnlineTerminal::ClearDisplay() { return false; }
bool ZkOnlineTerminal::WriteDisplay(int, int, const QString&) { return false; }
int ZkOnlineTerminal::TestDisplay(int) { return -1; }
bool ZkOnlineTerminal::RestoreDisplay(int) { return false; }
bool ZkOnlineTerminal::isConnected() const { return false; }
int ZkOnlineTerminal::timeoutMs() const { return d->timeoutMs; }
void ZkOnlineTerminal::setTimeoutMs(int ms) { d->timeoutMs = ms > 0 ? ms : 1; }
QString ZkOnlineTerminal::lastError() const { return QStringLiteral("not implemented yet"); }
