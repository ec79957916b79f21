#pragma once
#include "OnlineTerminal.h"
#include "ZkTransport.h"

#include <memory>

// OnlineTerminal over the terminals' own protocol (see terminals/ZK.md), on TCP or UDP.
// Thread rules: see OnlineTerminal.h.
class ZkOnlineTerminal : public OnlineTerminal {
    Q_OBJECT
public:
    // commKey: the terminal's communication key, 0 when it has none.
    explicit ZkOnlineTerminal(ZkTransport transport, int commKey = 0, QObject* parent = nullptr);
    ~ZkOnlineTerminal() override;

    bool Connect_Net(const QString& address, int port) override;
    // Refused: the protocol has no serial form here.
    bool Connect_Com(int port, int machineNumber, int baudRate) override;
    bool RegEvent(int machineNumber, int eventMask) override;
    bool GetDeviceStatus(int machineNumber, int statusCode, int& value) override;
    void Disconnect() override;
    bool PowerOffDevice(int machineNumber) override;
    bool ACUnlock(int machineNumber, int duration) override;
    bool PlayVoiceByIndex(int index) override;
    bool ClearDisplay() override;
    bool WriteDisplay(int row, int column, const QString& text) override;
    int TestDisplay(int machineNumber) override;
    bool RestoreDisplay(int machineNumber) override;

    bool isConnected() const override;
    int timeoutMs() const override;
    void setTimeoutMs(int ms) override;

    // Why the last call failed (for logs).
    QString lastError() const;

private:
    struct State;
    std::shared_ptr<State> d;
};
