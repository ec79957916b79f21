#pragma once
// One simulated terminal: listens on 127.0.0.1:port, answers our terminal protocol as a terminal
// of its kind would, and journals every call it receives.
#include "SimModel.h"
#include "Wire.h"
#include "ZkCodec.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>

#include <memory>

#include <QTcpSocket>
#include <QUdpSocket>

#include <deque>

namespace sim {

// Microseconds of the monotonic clock (comparable between processes on this machine).
qint64 monotonicMicros();

class SimTerminal : public QObject {
    Q_OBJECT
public:
    SimTerminal(int number, Kind kind, quint16 port, QObject* parent = nullptr);
    ~SimTerminal() override;

    bool start(QString* error);
    int number() const { return m_number; }
    Kind kind() const { return m_kind; }
    quint16 port() const { return m_port; }
    Mode mode() const { return m_mode; }
    // False when the port cannot be taken again (coming back up).
    bool setMode(Mode mode);
    int clientCount() const;
    int registeredCount() const;

    TerminalData& data() { return m_data; }
    const TerminalData& data() const { return m_data; }
    QDateTime clock() const;

    // Slow line: at most this many bytes per second leave the terminal on each connection
    // (0: as fast as the socket takes them).
    void setRate(int bytesPerSecond);
    int rate() const { return m_rate; }
    // Operations the terminal answers with ERR "refused" (tests of refusals after a connect).
    void setRefused(const QString& op, bool refused);

    // zk: records, users and events in the older firmware's layouts (16-byte records, 28-byte
    // users, 10-byte events) instead of the current ones (40, 72, 52).
    void setZkOldLayout(bool old) { m_zkOld = old; }
    // zk: spoils the next reply of its kind (see README); false for an unknown fault.
    bool setZkFault(const QString& fault);
    // zk over TCP: pause between the parts of a chunk reply and before the next request's answer,
    // as a terminal's slow processor makes (0: none).
    void setZkPauseMs(int ms) { m_zkPauseMs = std::max(0, ms); }

    const QStringList& journal() const { return m_journal; }
    void clearJournal() { m_journal.clear(); }

    // Online: raises an identification event on every registered connection. Returns the
    // monotonic time it was sent, or -1 when no registered client is connected.
    qint64 raiseEvent(const QString& enroll, int verify, int state, const QDateTime& time);
    // Online display state.
    bool displayShown() const { return m_displayShown; }
    QString displayLine(int row) const { return m_display.value(row); }

signals:
    // The kept data changed (for --state).
    void dataChanged();

private:
    // One connection to this terminal.
    struct Client {
        QTcpSocket* socket = nullptr;
        terminals::FrameDecoder decoder;
        bool registered = false;
        bool closing = false;
        // Listings started by LoadLogs / LoadUserList.
        std::vector<std::size_t> logList;
        std::size_t logPos = 0;
        quint64 logEpoch = 0;
        bool newOnly = false;
        std::vector<std::size_t> unconfirmed; // new records sent in the last FetchLog reply
        std::vector<std::array<int, 5>> userList;
        std::size_t userPos = 0;
        QByteArray outgoing;     // bytes waiting for the slow line
        bool closeWhenSent = false;
        // zk: the line (a TCP socket above, or a UDP peer), session and buffers.
        zk::TcpDeframer zkDeframer;
        QHostAddress udpPeer;
        quint16 udpPort = 0;
        std::deque<QByteArray> datagrams; // waiting for the slow line
        double udpCredit = 0;             // bytes the slow line may carry to this peer
        std::uint16_t zkSession = 0;
        bool zkAuthed = false;
        zk::Bytes zkPrepared;   // table prepared for chunk reads
        zk::Bytes zkIncoming;   // bytes handed over for a write
        std::uint32_t zkIncomingSize = 0;
        std::deque<zk::Packet> zkQueue; // TCP requests waiting while a chunk reply goes out
        bool zkBusy = false;
    };

    void onNewConnection();
    void onReadyRead(Client* client);
    void dropClient(Client* client);
    void handleRequest(Client* client, const terminals::Fields& frame);
    void send(Client* client, const terminals::Fields& fields);
    void sendBytes(Client* client, const QByteArray& bytes);
    // zk side (ZkOps.cpp).
    void zkReceive(Client* client, const QByteArray& bytes);
    void onUdpReadyRead();
    void zkHandle(Client* client, const zk::Packet& p);
    void zkPump(Client* client);
    void zkSend(Client* client, std::uint16_t command, std::uint16_t reply, const zk::Bytes& data = {});
    void zkSendChunk(Client* client, std::uint16_t reply, std::uint32_t start, std::uint32_t size);
    zk::Bytes zkTable(std::uint16_t command, std::uint32_t fct, QString& what);
    int zkEnroll(int uid) const;
    int zkUid(int enroll) const;
    void pace(); // writes what the slow line carries since the last tick
    void closeGracefully(Client* client);
    void journalLine(const QString& opAndArgs);

    // Per kind: fills reply values; returns false with an error text to answer ERR.
    bool onlineOp(Client* client, const std::string& op, const terminals::Fields& args,
                  terminals::Fields& out, QString& error);
    bool cardOp(Client* client, const std::string& op, const terminals::Fields& args, terminals::Fields& out,
                QString& error);
    bool faceOp(const std::string& op, const terminals::Fields& args, terminals::Fields& out, QString& error);
    QString faceExecute(const QString& command);

    int m_number;
    Kind m_kind;
    quint16 m_port;
    Mode m_mode = Mode::Up;
    QTcpServer m_server;
    QUdpSocket m_udp; // zk only
    bool m_zkOld = false;
    int m_zkPauseMs = 0;
    QString m_zkFault;
    std::uint16_t m_zkNextSession = 1;
    std::map<int, int> m_zkUids;        // uid -> enrolment number, as clients wrote them
    std::map<int, int> m_zkPrivileges;  // privilege byte of users without entries
    std::vector<std::shared_ptr<Client>> m_clients; // shared: a handler keeps its client alive
    TerminalData m_data;
    QStringList m_journal;
    QStringList m_display{QString(), QString(), QString(), QString()};
    bool m_displayShown = false;
    quint64 m_logEpoch = 0; // bumped when the stored records are erased
    int m_rate = 0;
    QSet<QString> m_refused;
    QTimer m_paceTimer;
    QElapsedTimer m_paceClock;
    double m_paceCredit = 0; // bytes each connection may still send
};

} // namespace sim
