#pragma once
#include "OnlineTerminal.h"

#include <memory>

namespace terminals {
class Link;
}

// OnlineTerminal over our terminal protocol (see terminals/PROTOCOL.md), on TCP or on a serial
// device. Thread rules: see OnlineTerminal.h.
class TcpOnlineTerminal : public OnlineTerminal {
    Q_OBJECT
public:
    explicit TcpOnlineTerminal(QObject* parent = nullptr);
    ~TcpOnlineTerminal() override;

    bool Connect_Net(const QString& address, int port) override;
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

    // Serial device for a port number: "%1" in the pattern becomes port - 1.
    // Default "/dev/ttyS%1" (port 1 -> /dev/ttyS0).
    void setSerialDevicePattern(const QString& pattern);
    static QString serialDevicePath(const QString& pattern, int port);

private:
    struct State;
    std::shared_ptr<State> d;
};
