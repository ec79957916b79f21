#include "ZkCardTerminal.h"

struct ZkCardTerminal::State {
    ZkTransport transport;
    bool newOnly = false;
    int timeoutMs = 3000;
    QString mark;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

ZkCardTerminal::ZkCardTerminal(ZkTransport transport) : d(std::make_unique<State>()) {
    d->transport = transport;
}
ZkCardTerminal::~ZkCardTerminal() = default;

bool ZkCardTerminal::OpenTcp(int, const QString&, int, int) { return false; }
bool ZkCardTerminal::OpenSerial(int, int, int) { return false; }
void ZkCardTerminal::CloseLink() {}
bool ZkCardTerminal::SetTerminalActive(int, int) { return false; }
bool ZkCardTerminal::QueryLogCount(int, int, int& count) {
    count = 0;
    return false;
}
bool ZkCardTerminal::LoadLogs(int) { return false; }
bool ZkCardTerminal::FetchLog(int, int&, int&, int&, int&, int&, int&, int&, int&, int&, int&) { return false; }
bool ZkCardTerminal::EraseLogs(int) { return false; }
int ZkCardTerminal::heldLogCount() const { return 0; }
bool ZkCardTerminal::fetchFailed() const { return true; }
bool ZkCardTerminal::ReadClock(int, int&, int&, int&, int&, int&, int&, int&) { return false; }
bool ZkCardTerminal::SyncClock(int) { return false; }
bool ZkCardTerminal::LoadUserList(int) { return false; }
bool ZkCardTerminal::FetchUser(int, int&, int&, int&, int&, int&) { return false; }
bool ZkCardTerminal::ChangePrivilege(int, int, int, int, int) { return false; }
bool ZkCardTerminal::ReadUserName(int, int, QString&) { return false; }
bool ZkCardTerminal::WriteUserName(int, int, const QString&) { return false; }
bool ZkCardTerminal::ReadTemplate(int, int, int, int, int&, FingerTemplate&, int&) { return false; }
bool ZkCardTerminal::WriteTemplate(int, int, int, int, int, const FingerTemplate&, int) { return false; }
bool ZkCardTerminal::ReadCredential(int, int, int, int&, int&, int&) { return false; }
bool ZkCardTerminal::WriteCredential(int, int, int, int, int&, int) { return false; }
bool ZkCardTerminal::RemoveEnrollment(int, int, int, int) { return false; }
bool ZkCardTerminal::SetUserActive(int, int, int, int, int) { return false; }
bool ZkCardTerminal::NewOnly() const { return d->newOnly; }
void ZkCardTerminal::setNewOnly(bool newOnly) { d->newOnly = newOnly; }
int ZkCardTerminal::timeoutMs() const { return d->timeoutMs; }
void ZkCardTerminal::setTimeoutMs(int ms) { d->timeoutMs = ms > 0 ? ms : 1; }
QString ZkCardTerminal::logMark() const { return d->mark; }
void ZkCardTerminal::setLogMark(const QString& mark) { d->mark = mark; }
bool ZkCardTerminal::isConnected() const { return false; }
QString ZkCardTerminal::lastError() const { return QStringLiteral("not implemented yet"); }
void ZkCardTerminal::setClock(std::function<QDateTime()> now) { d->now = std::move(now); }
