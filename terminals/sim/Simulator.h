#pragma once
// The simulator process: its terminals, the control port and the state file.
#include "SimTerminal.h"

#include <QObject>
#include <QTcpServer>
#include <QTimer>

#include <map>

namespace sim {

struct ControlReply {
    bool ok = true;
    QString text;      // single line after "OK " or "ERR "
    QStringList lines; // multi-line reply when multiLine
    bool multiLine = false;
    bool quit = false;
};

class Simulator : public QObject {
    Q_OBJECT
public:
    explicit Simulator(QObject* parent = nullptr);

    bool addTerminal(int number, Kind kind, quint16 port, QString* error);
    bool listenControl(quint16 port, QString* error);
    quint16 controlPort() const { return m_control.serverPort(); }
    const std::map<int, SimTerminal*>& terminals() const { return m_terminals; }

    // --state: loads what the file holds for the terminals given, and keeps it up to date.
    bool useStateFile(const QString& path, QString* error);
    bool saveState(QString* error = nullptr) const;

    // One control command line -> reply.
    ControlReply execute(const QString& line);

private:
    void onControlConnection();
    void scheduleSave();

    std::map<int, SimTerminal*> m_terminals;
    QTcpServer m_control;
    QString m_statePath;
    QTimer m_saveTimer;
};

// The reply as sent on the control port (ends with "\n").
QByteArray renderReply(const ControlReply& reply);

} // namespace sim
