#pragma once
#include <QObject>
#include <QString>

// An online terminal as Gatekeeper drives it: one object per terminal.
//
// Threads
// - The object belongs to the thread that created it (its "owner thread", in Gatekeeper the
//   terminal's channel thread). Every call below may be made from ANY thread, also at the same
//   time (the channel probes while a feedback thread unlocks the door); calls are serialised on
//   the connection and each one is matched to its own reply.
// - Every call blocks its caller until the terminal answers or the call timeout passes
//   (timeoutMs(), default 3000 ms). A dead, silent or unreachable terminal makes the call return
//   failure within that time; no call hangs.
// - OnAttTransactionEx is emitted on the owner thread only, through that thread's event queue,
//   in the order the terminal sent the events. The owner thread must therefore run an event loop
//   (QThread::exec) or pump its queue regularly (QCoreApplication::processEvents() in a polling
//   loop, e.g. in each 50 ms wait slice). To hand events on to another thread, connect the signal
//   to a receiver living in that thread: the default (auto) connection is then queued and keeps
//   the order, e.g.
//       connect(terminal, &OnlineTerminal::OnAttTransactionEx, panel, &Panel::AttTransactionEx);
//   done in the channel thread with `panel` living on the main thread.
// - Delete the object on its owner thread. Events still queued for a deleted object are dropped.
//
// Results: bool true = success (the terminal answered and accepted the call).
class OnlineTerminal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~OnlineTerminal() override = default;

    // Network connect. Closes a previous connection first (reconnect-safe).
    virtual bool Connect_Net(const QString& address, int port) = 0;
    // Serial connect: port number (1 = first port), machine number, baud rate (0 = leave as is).
    virtual bool Connect_Com(int port, int machineNumber, int baudRate) = 0;
    // Asks the terminal to push identification events to this connection (mask 32767 = all).
    virtual bool RegEvent(int machineNumber, int eventMask) = 0;
    // Status probe. value receives the terminal's answer; 0 when the connection is lost or the
    // call fails (then the result is false as well).
    virtual bool GetDeviceStatus(int machineNumber, int statusCode, int& value) = 0;
    virtual void Disconnect() = 0;
    virtual bool PowerOffDevice(int machineNumber) = 0;
    // Opens the door relay for `duration` (terminal units).
    virtual bool ACUnlock(int machineNumber, int duration) = 0;
    virtual bool PlayVoiceByIndex(int index) = 0;
    virtual bool ClearDisplay() = 0;
    // Writes one display line: row 0..3, column, text.
    virtual bool WriteDisplay(int row, int column, const QString& text) = 0;
    // Switches the terminal to showing the written lines. Returns 0 when it does so, non-zero
    // (-1) on failure.
    virtual int TestDisplay(int machineNumber) = 0;
    // Returns the terminal to its own screen.
    virtual bool RestoreDisplay(int machineNumber) = 0;

    virtual bool isConnected() const = 0;
    virtual int timeoutMs() const = 0;
    virtual void setTimeoutMs(int ms) = 0;

signals:
    // An identification at the terminal. EnrollNumber is the text the terminal reports.
    void OnAttTransactionEx(const QString& EnrollNumber, int IsInValid, int AttState, int VerifyMethod,
                            int Year, int Month, int Day, int Hour, int Minute, int Second, int WorkCode);
    // The same identification, emitted as it comes off the line on the connection's own reader
    // thread, before OnAttTransactionEx is queued to the owner thread. A receiver on another
    // thread (connected with the default or a queued connection) gets the events in order even
    // while the owner thread sits in a blocking call; a direct connection runs on the reader
    // thread and must be quick and thread-safe.
    void attTransactionArrived(const QString& EnrollNumber, int IsInValid, int AttState, int VerifyMethod,
                               int Year, int Month, int Day, int Hour, int Minute, int Second, int WorkCode);
    // The connection dropped (terminal gone, reset, or garbage on the line). Emitted on the owner
    // thread; the next call or probe fails as well.
    void connectionLost();
};
