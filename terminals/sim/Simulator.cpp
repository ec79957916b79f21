/*
 * Runs the simulator's terminals side by side, answers a line-based control port on localhost, and
 * mirrors every terminal's kept data into an optional JSON state file. addTerminal starts each
 * terminal and connects its dataChanged signal to scheduleSave, which gathers a burst of changes
 * into one save half a second later. useStateFile only loads data for terminal numbers already
 * added, so it belongs after the terminals are set up. Control lines are executed one at a time,
 * and each answer is rendered as OK or ERR text by renderReply.
 */
#include "Simulator.h"

#include "StateFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTcpSocket>

namespace sim {

Simulator::Simulator(QObject* parent) : QObject(parent) {
    connect(&m_control, &QTcpServer::newConnection, this, &Simulator::onControlConnection);
    // Single-shot: scheduleSave starts it only when it is idle, so all changes within the 500 ms
    // window are written by one save instead of one save per change.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(500);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] {
        QString error;
        // A failed timed save is only warned about; the data in memory is unchanged, and the next
        // change schedules another attempt.
        if (!saveState(&error)) qWarning("terminal-sim: durum dosyası kaydedilemedi: %s", qPrintable(error));
    });
}

bool Simulator::addTerminal(int number, Kind kind, quint16 port, QString* error) {
    // Terminal numbers must be unique; a duplicate is refused before any port is taken.
    if (m_terminals.count(number)) {
        *error = QStringLiteral("%1 numaralı terminal iki kez verildi").arg(number);
        return false;
    }
    auto* terminal = new SimTerminal(number, kind, port, this);
    // start fills error with the reason, which is then prefixed with the terminal number and port.
    if (!terminal->start(error)) {
        *error = QStringLiteral("%1 numaralı terminal, port %2: %3").arg(number).arg(port).arg(*error);
        // The terminal never entered the map, so it is deleted here rather than left to its
        // parent.
        delete terminal;
        return false;
    }
    connect(terminal, &SimTerminal::dataChanged, this, &Simulator::scheduleSave);
    m_terminals[number] = terminal;
    return true;
}

bool Simulator::listenControl(quint16 port, QString* error) {
    if (m_control.listen(QHostAddress::LocalHost, port)) return true;
    *error = QStringLiteral("denetim portu %1: %2").arg(port).arg(m_control.errorString());
    return false;
}

bool Simulator::useStateFile(const QString& path, QString* error) {
    m_statePath = path;
    QFile file(path);
    // A missing file is not an error: the path is still kept, so the first save creates the file.
    if (!file.exists()) return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject()) {
        *error = QStringLiteral("%1: %2").arg(path, parseError.errorString());
        return false;
    }
    const QJsonObject all = doc.object();
    // Only terminals already added are loaded, and file entries for other numbers are ignored; an
    // entry whose kind differs from the terminal's kind is skipped, and that terminal keeps its
    // current data.
    for (auto& [number, terminal] : m_terminals) {
        const QJsonObject saved = all.value(QString::number(number)).toObject();
        if (saved.value("kind").toString() == kindName(terminal->kind())) terminal->data() = fromJson(saved);
    }
    return true;
}

bool Simulator::saveState(QString* error) const {
    // Without a state path, saving does nothing and reports success.
    if (m_statePath.isEmpty()) return true;
    QJsonObject all;
    for (const auto& [number, terminal] : m_terminals) {
        QJsonObject o = toJson(terminal->data());
        o.insert("kind", kindName(terminal->kind()));
        all.insert(QString::number(number), o);
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous state file intact.
    QSaveFile file(m_statePath);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(all).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

void Simulator::scheduleSave() {
    // Changes made while a save is pending do not restart the timer, so a steady stream of changes
    // is still saved at least every 500 ms.
    if (!m_statePath.isEmpty() && !m_saveTimer.isActive()) m_saveTimer.start();
}

void Simulator::onControlConnection() {
    // Drains every pending connection; each socket deletes itself once its peer disconnects.
    while (QTcpSocket* socket = m_control.nextPendingConnection()) {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // Only complete lines are handled; a partial line stays buffered until a later
            // readyRead.
            while (socket->canReadLine()) {
                const QString line = QString::fromUtf8(socket->readLine()).trimmed();
                if (line.isEmpty()) continue;
                const ControlReply reply = execute(line);
                socket->write(renderReply(reply));
                socket->flush();
                if (reply.quit) {
                    // The reply is flushed first and quit is deferred to the event loop, so this
                    // handler returns before shutdown begins.
                    QTimer::singleShot(0, this, [] { QCoreApplication::quit(); });
                    return;
                }
            }
            // A line longer than any command is garbage: refuse it and drop the connection.
            if (socket->bytesAvailable() > 65536) {
                socket->write("ERR line too long\n");
                socket->disconnectFromHost();
            }
        });
    }
}

QByteArray renderReply(const ControlReply& reply) {
    // Three shapes: "ERR text"; "OK" or "OK text" on one line; or "OK", then the lines, then a
    // closing "." line. For example, lines {a, b} render as "OK\na\nb\n.\n".
    if (!reply.ok) return ("ERR " + reply.text + "\n").toUtf8();
    if (!reply.multiLine)
        return (reply.text.isEmpty() ? QStringLiteral("OK\n") : "OK " + reply.text + "\n").toUtf8();
    QByteArray out = "OK\n";
    for (const QString& line : reply.lines)
        out += line.toUtf8() + '\n';
    out += ".\n";
    return out;
}

} // namespace sim
