#pragma once
#include "CardTerminal.h"
#include "ZkTransport.h"

#include <QDateTime>
#include <functional>
#include <memory>

// CardTerminal over the terminals' own protocol (see terminals/ZK.md), on TCP or UDP. These
// terminals keep no "delivered" flag: NewOnly works from the caller's log mark (CardTerminal.h).
// OpenTcp's password is the terminal's communication key.
class ZkCardTerminal : public CardTerminal {
public:
    static constexpr int kFetchBatch = 500; // records FetchLog hands out between two mark points

    explicit ZkCardTerminal(ZkTransport transport);
    ~ZkCardTerminal() override;

    bool OpenTcp(int m, const QString& ip, int port, int password) override;
    // Refused: the protocol has no serial form here.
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

    bool keepsDeliveredFlag() const override { return false; }
    QString logMark() const override;
    void setLogMark(const QString& mark) override;

    bool isConnected() const;
    // Why the last call failed (for logs).
    QString lastError() const;
    // Source of "this computer's clock" for SyncClock (default: the local system time).
    void setClock(std::function<QDateTime()> now);

private:
    struct State;
    std::unique_ptr<State> d;
};
