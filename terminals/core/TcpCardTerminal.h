#pragma once
#include "CardTerminal.h"

#include <QDateTime>
#include <functional>
#include <memory>

// CardTerminal over our terminal protocol (see terminals/PROTOCOL.md), on TCP or on a serial
// device. LoadLogs/LoadUserList start a listing; FetchLog/FetchUser hand out its entries,
// fetching them from the terminal in batches of kFetchBatch. Every call waits as long as its reply
// keeps arriving (the timeout counts from the last byte), so a batch is never cut off on a slow line.
class TcpCardTerminal : public CardTerminal {
public:
    static constexpr int kFetchBatch = 500; // entries asked per FetchLog / FetchUser request

    TcpCardTerminal();
    ~TcpCardTerminal() override;

    bool OpenTcp(int m, const QString& ip, int port, int password) override;
    bool OpenSerial(int m, int port, int baudRate) override;
    void CloseLink() override;
    bool SetTerminalActive(int m, int active) override;
    bool QueryLogCount(int m, int which, int& count) override;
    bool LoadLogs(int m) override;
    bool FetchLog(int m, int& terminalMachine, int& enrollNumber, int& enrollMachine, int& verifyMode,
                  int& year, int& month, int& day, int& hour, int& minute, int& second) override;
    bool EraseLogs(int m) override;
    int heldLogCount() const override;
    bool fetchFailed() const override;
    bool ReadClock(int m, int& year, int& month, int& day, int& hour, int& minute, int& second,
                   int& weekday) override;
    bool SyncClock(int m) override;
    bool LoadUserList(int m) override;
    bool FetchUser(int m, int& enrollNumber, int& x, int& backupNumber, int& privilege, int& enable) override;
    bool ChangePrivilege(int m, int enrollNumber, int x, int backupNumber, int privilege) override;
    bool ReadUserName(int m, int enrollNumber, QString& name) override;
    bool WriteUserName(int m, int enrollNumber, const QString& name) override;
    bool ReadTemplate(int m, int enrollNumber, int enrollMachine, int finger, int& privilege,
                      FingerTemplate& fingerTemplate, int& size) override;
    bool WriteTemplate(int m, int enrollNumber, int enrollMachine, int finger, int privilege,
                       const FingerTemplate& fingerTemplate, int password) override;
    bool ReadCredential(int m, int enrollNumber, int backupNumber, int& privilege, int& unused,
                        int& value) override;
    bool WriteCredential(int m, int enrollNumber, int backupNumber, int privilege, int& unused,
                         int value) override;
    bool RemoveEnrollment(int m, int enrollNumber, int enrollMachine, int backupNumber) override;
    bool SetUserActive(int m, int enrollNumber, int enrollMachine, int backupNumber, int active) override;
    bool NewOnly() const override;
    void setNewOnly(bool newOnly) override;
    int timeoutMs() const override;
    void setTimeoutMs(int ms) override;

    bool isConnected() const;
    // Serial device for a port number: "%1" becomes port - 1; port 0 (USB) uses usbDevice.
    // Defaults "/dev/ttyS%1" and "/dev/ttyUSB0".
    void setSerialDevicePattern(const QString& pattern,
                                const QString& usbDevice = QStringLiteral("/dev/ttyUSB0"));
    // Source of "this computer's clock" for SyncClock (default: the local system time).
    void setClock(std::function<QDateTime()> now);

private:
    struct State;
    std::unique_ptr<State> d;
};
