#pragma once
#include <QString>
#include <array>
#include <cstdint>

// A card and fingerprint terminal as Warden and Harvester drive it, one operation per method,
// under the operation names the transfer code uses. Numbers are 32-bit; out arguments by
// reference; every operation but CloseLink returns true on success. `m` is the machine number.
//
// Backup numbers: 0..9 the fingerprint of that finger, 10 password, 11 card.
// Calls block until the terminal answers or the call timeout passes (default 3000 ms) without a
// byte arriving: a long reply on a slow line is waited for while it keeps coming; a dead or silent
// terminal makes them return false, never hang. One object is used by one thread at a
// time (Warden's and Harvester's user-interface thread).
using FingerTemplate = std::array<std::int32_t, 354>;

class CardTerminal {
public:
    virtual ~CardTerminal() = default;

    // Connect over TCP/IP; a connection already open is closed first.
    virtual bool OpenTcp(int m, const QString& ip, int port, int password) = 0;
    // Connect over a serial port (port number, 0 for USB) at the given baud rate.
    virtual bool OpenSerial(int m, int port, int baudRate) = 0;
    virtual void CloseLink() = 0;
    // 0 disables the terminal's keypad and readers during user and clock work, 1 enables again.
    virtual bool SetTerminalActive(int m, int active) = 0;

    // which: 6 = new records (not delivered before), 8 = all records.
    virtual bool QueryLogCount(int m, int which, int& count) = 0;
    // Prepares the record list for FetchLog, honouring NewOnly.
    virtual bool LoadLogs(int m) = 0;
    // One stored record per call; false at the end (or on failure). terminalMachine and
    // enrollMachine are terminal values nobody reads. verifyMode is the whole value: low byte the
    // identification kind, second byte the entry/exit state.
    virtual bool FetchLog(int m, int& terminalMachine, int& enrollNumber, int& enrollMachine, int& verifyMode,
                          int& year, int& month, int& day, int& hour, int& minute, int& second) = 0;
    virtual bool EraseLogs(int m) = 0;
    // Records FetchLog hands out before it asks the terminal for more. Asking for more tells the
    // terminal that the records handed out so far were taken: with NewOnly they leave its set of
    // new records then (and at the end of the list), not when they are sent. A caller that must
    // not lose records writes them away while this is 0, before its next FetchLog.
    virtual int heldLogCount() const = 0;
    // Why the last FetchLog or FetchUser returned false: true when the terminal did not deliver
    // (no answer, the link broke, a refusal, no list loaded), false when the list simply ended.
    virtual bool fetchFailed() const = 0;

    // weekday: 1 = Sunday .. 7 = Saturday.
    virtual bool ReadClock(int m, int& year, int& month, int& day, int& hour, int& minute, int& second,
                           int& weekday) = 0;
    // Sets the terminal clock to this computer's clock.
    virtual bool SyncClock(int m) = 0;

    virtual bool LoadUserList(int m) = 0;
    // One entry per user and backup number; false at the end. x is a terminal value that is only
    // passed back (ChangePrivilege). enable: bit 0 set = enabled.
    virtual bool FetchUser(int m, int& enrollNumber, int& x, int& backupNumber, int& privilege,
                           int& enable) = 0;
    virtual bool ChangePrivilege(int m, int enrollNumber, int x, int backupNumber, int privilege) = 0;
    virtual bool ReadUserName(int m, int enrollNumber, QString& name) = 0;
    virtual bool WriteUserName(int m, int enrollNumber, const QString& name) = 0;

    // finger 0..9. privilege and size are terminal values nobody reads.
    virtual bool ReadTemplate(int m, int enrollNumber, int enrollMachine, int finger, int& privilege,
                              FingerTemplate& fingerTemplate, int& size) = 0;
    virtual bool WriteTemplate(int m, int enrollNumber, int enrollMachine, int finger, int privilege,
                               const FingerTemplate& fingerTemplate, int password) = 0;
    // backupNumber 10: value = password; 11: value = card number (read it as unsigned 32-bit).
    virtual bool ReadCredential(int m, int enrollNumber, int backupNumber, int& privilege, int& unused,
                                int& value) = 0;
    virtual bool WriteCredential(int m, int enrollNumber, int backupNumber, int privilege, int& unused,
                                 int value) = 0;
    virtual bool RemoveEnrollment(int m, int enrollNumber, int enrollMachine, int backupNumber) = 0;
    virtual bool SetUserActive(int m, int enrollNumber, int enrollMachine, int backupNumber, int active) = 0;

    // Property: true = LoadLogs/FetchLog deliver only records not delivered before, and the
    // records delivered leave the terminal's set of new records (see heldLogCount).
    virtual bool NewOnly() const = 0;
    virtual void setNewOnly(bool newOnly) = 0;

    virtual int timeoutMs() const = 0;
    virtual void setTimeoutMs(int ms) = 0;

    // Terminals that keep no "delivered" flag of their own: "new only" then works from a mark the
    // caller keeps durably per terminal.
    //
    // Before LoadLogs the caller calls setLogMark with the mark it saved (empty: nothing collected
    // yet). With NewOnly, LoadLogs/FetchLog then deliver only the records after the mark and
    // QueryLogCount(6) counts them. Whenever heldLogCount() is 0, and at the end of the list,
    // logMark() is the mark just after the last record handed out; the caller stores it durably
    // after it has stored those records. A mark that no longer fits the terminal's log (the log was
    // erased or replaced) means "start from the first record". Nothing here erases the log.
    // Terminals that keep the flag themselves ignore the mark and return an empty one.
    virtual bool keepsDeliveredFlag() const { return true; }
    virtual QString logMark() const { return {}; } // opaque text
    virtual void setLogMark(const QString& mark) { (void)mark; }
};
