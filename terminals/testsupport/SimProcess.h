#pragma once
// Runs terminal-sim for a test or benchmark: starts it on free ports, talks to its control port,
// stops it. Use from one thread, with a QCoreApplication in the process. The binary is
// $SUITE_BIN_DIR/terminal-sim (suite_add_test sets SUITE_BIN_DIR), else terminal-sim beside the running
// executable's ../bin or in its folder.
//
//   SimProcess sim;
//   ASSERT_TRUE(sim.start({{1, "online"}, {2, "card"}})) << sim.lastError();
//   terminal.Connect_Net("127.0.0.1", sim.port(1));
//   sim.command("event 1 42 1 0");                 // -> {ok, "T"}
//   sim.waitForJournal(1, "unlock");                 // bounded wait for an entry
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

#include <map>
#include <optional>

class SimProcess {
public:
    struct Reply {
        bool ok = false;
        QString text;      // after "OK " / "ERR "
        QStringList lines; // multi-line replies (commandLines)
    };
    struct JournalEntry {
        qint64 micros = 0;
        QString op;
        QString args; // the rest of the line, blanks kept
    };

    SimProcess() = default;
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // terminals: (number, kind) pairs; extraArgs e.g. {"--state", path}. Waits until ready.
    bool start(const QList<QPair<int, QString>>& terminals, const QStringList& extraArgs = {});
    void stop();
    bool running() const;
    QString lastError() const { return m_error; }

    quint16 port(int number) const;
    quint16 controlPort() const { return m_controlPort; }

    // Single-line command ("OK …" / "ERR …").
    Reply command(const QString& line, int timeoutMs = 5000);
    // Command with a multi-line reply (journal, logs, users, …).
    Reply commandLines(const QString& line, int timeoutMs = 5000);

    QList<JournalEntry> journal(int number);
    // Polls the journal until an entry with this op appears (up to timeoutMs); the first one.
    std::optional<JournalEntry> waitForJournal(int number, const QString& op, int timeoutMs = 5000);
    // Raises an event on an online terminal; the monotonic send time in µs, or -1.
    qint64 event(int number, const QString& enroll, int verify, int state, const QString& dateTime = {});

    static QString binaryPath();
    static JournalEntry parseJournalLine(const QString& line);

private:
    bool readLine(QString& line, int timeoutMs);

    QProcess m_process;
    QTcpSocket m_control;
    quint16 m_controlPort = 0;
    std::map<int, quint16> m_ports;
    QString m_error;
};
