/*
 * Starts terminal-sim with the control port and every terminal on port 0, learns the ports it
 * actually bound from the lines it prints up to "ready", then keeps one TCP connection open to the
 * control port. Each command is one line out and one line back that starts with OK or ERR;
 * commandLines then reads more lines until a lone dot. journal, waitForJournal and event are built
 * on those two calls. start and the destructor both call stop, so one object can be started again.
 */
#include "SimProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

SimProcess::~SimProcess() {
    stop();
}

// SUITE_BIN_DIR wins even if the file is missing there. Otherwise ../bin is tried, then the
// executable's own folder, and last the bare name, which QProcess looks up on PATH.
QString SimProcess::binaryPath() {
    const QString dir = qEnvironmentVariable("SUITE_BIN_DIR");
    if (!dir.isEmpty()) return QDir(dir).filePath(QStringLiteral("terminal-sim"));
    const QString appDir = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {appDir + QStringLiteral("/../bin/terminal-sim"), appDir + QStringLiteral("/terminal-sim")})
        if (QFileInfo::exists(candidate)) return QFileInfo(candidate).absoluteFilePath();
    return QStringLiteral("terminal-sim");
}

bool SimProcess::start(const QList<QPair<int, QString>>& terminals, const QStringList& extraArgs) {
    stop();
    // Port 0 asks for any free port. A pair {7, "zk"} becomes the argument 7:zk@0.
    QStringList args{QStringLiteral("--control"), QStringLiteral("0")};
    args << extraArgs;
    for (const auto& [number, kind] : terminals)
        args << QStringLiteral("%1:%2@0").arg(number).arg(kind);
    // Its diagnostics go to our stderr, where a failing test shows them.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(binaryPath(), args);
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(binaryPath(), m_process.errorString());
        return false;
    }
    // Reads "control P", "terminal NO KIND P" … "ready".
    QDeadlineTimer deadline(10000);
    for (;;) {
        while (!m_process.canReadLine()) {
            if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime()))) {
                m_error = QStringLiteral("terminal-sim did not become ready (see its messages above)");
                stop();
                return false;
            }
        }
        const QStringList words = QString::fromUtf8(m_process.readLine()).trimmed().split(QLatin1Char(' '));
        if (words.value(0) == QLatin1String("ready")) break;
        // "terminal 7 zk 40123" sets m_ports[7] to 40123. Any other line is skipped.
        if (words.value(0) == QLatin1String("control"))
            m_controlPort = quint16(words.value(1).toUInt());
        else if (words.value(0) == QLatin1String("terminal"))
            m_ports[words.value(1).toInt()] = quint16(words.value(3).toUInt());
    }
    // Command lines are tiny, so Nagle's delay would slow every round trip.
    m_control.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_control.connectToHost(QStringLiteral("127.0.0.1"), m_controlPort);
    if (!m_control.waitForConnected(5000)) {
        m_error = QStringLiteral("control port: %1").arg(m_control.errorString());
        stop();
        return false;
    }
    return true;
}

// The control socket is dropped first. terminate gets 5 s before kill. The ports are cleared so
// that port() returns 0 until the next start.
void SimProcess::stop() {
    m_control.abort();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    m_ports.clear();
    m_controlPort = 0;
}

bool SimProcess::running() const {
    return m_process.state() == QProcess::Running;
}

quint16 SimProcess::port(int number) const {
    auto it = m_ports.find(number);
    return it == m_ports.end() ? 0 : it->second;
}

// On timeout this returns false and leaves any partial line buffered for the next read. The
// trailing newline is removed.
bool SimProcess::readLine(QString& line, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!m_control.canReadLine()) {
        if (deadline.hasExpired() || !m_control.waitForReadyRead(int(deadline.remainingTime()))) return false;
    }
    line = QString::fromUtf8(m_control.readLine());
    if (line.endsWith(QLatin1Char('\n'))) line.chop(1);
    return true;
}

SimProcess::Reply SimProcess::command(const QString& line, int timeoutMs) {
    Reply reply;
    m_control.write(line.toUtf8() + '\n');
    m_control.flush();
    QString first;
    if (!readLine(first, timeoutMs)) {
        reply.text = QStringLiteral("no reply from terminal-sim");
        return reply;
    }
    // Only a first word of exactly OK counts. "OK 100000" gives text "100000"; "ERR x" gives ok
    // false and text "x".
    reply.ok = first == QLatin1String("OK") || first.startsWith(QLatin1String("OK "));
    reply.text = first.section(QLatin1Char(' '), 1);
    return reply;
}

// Extra lines are read only after OK. Each line gets the full timeout, and a timeout before "."
// fails the whole reply.
SimProcess::Reply SimProcess::commandLines(const QString& line, int timeoutMs) {
    Reply reply = command(line, timeoutMs);
    if (!reply.ok) return reply;
    QString next;
    while (readLine(next, timeoutMs)) {
        if (next == QLatin1String(".")) return reply;
        reply.lines << next;
    }
    reply.ok = false;
    reply.text = QStringLiteral("multi-line reply not finished");
    return reply;
}

// From "1200 unlock 1 30" come micros 1200, op unlock and args "1 30". A line with no blank is
// read whole as micros, and op stays empty.
SimProcess::JournalEntry SimProcess::parseJournalLine(const QString& line) {
    JournalEntry e;
    const int first = line.indexOf(QLatin1Char(' '));
    e.micros = line.left(first).toLongLong();
    const QString rest = first < 0 ? QString() : line.mid(first + 1);
    const int second = rest.indexOf(QLatin1Char(' '));
    e.op = second < 0 ? rest : rest.left(second);
    e.args = second < 0 ? QString() : rest.mid(second + 1);
    return e;
}

QList<SimProcess::JournalEntry> SimProcess::journal(int number) {
    QList<JournalEntry> out;
    // A failed journal command gives an empty list.
    for (const QString& line : commandLines(QStringLiteral("journal %1").arg(number)).lines)
        out << parseJournalLine(line);
    return out;
}

std::optional<SimProcess::JournalEntry> SimProcess::waitForJournal(int number, const QString& op,
                                                                   int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The do-while polls at least once, even with a zero timeout. processEvents lets the test's
    // own Qt objects run between polls, which are 5 ms apart.
    do {
        for (const JournalEntry& e : journal(number))
            if (e.op == op) return e;
        QCoreApplication::processEvents();
        QThread::msleep(5);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

qint64 SimProcess::event(int number, const QString& enroll, int verify, int state, const QString& dateTime) {
    const Reply r = command(
        QStringLiteral("event %1 %2 %3 %4 %5").arg(number).arg(enroll).arg(verify).arg(state).arg(dateTime));
    // The number the simulator returns after OK, or -1 on ERR or no reply.
    return r.ok ? r.text.toLongLong() : -1;
}
