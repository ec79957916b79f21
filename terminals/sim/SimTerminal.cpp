/*
 * Runs one simulated terminal. A localhost TCP server, plus a UDP socket on the same port for the
 * Zk kind, accepts clients, decodes request frames, passes each request to its kind's operation
 * handler and sends back a reply. Outgoing bytes all take one path: at rate 0 they are written at
 * once, otherwise they are queued per client and released by a 20 ms timer in proportion to the
 * bytes-per-second rate. The mode decides whether the terminal listens, answers, or only reads.
 * Clients are owned by m_clients through shared_ptr and are dropped on disconnect, on garbage
 * input, or when the mode goes down.
 */
#include "SimTerminal.h"

#include "QtWire.h"

#include <QTcpSocket>

#include <chrono>
#include <cmath>

using namespace terminals;

namespace sim {

// Steady-clock microseconds. They do not follow wall-clock changes, and they stamp both journal
// lines and raiseEvent results.
qint64 monotonicMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SimTerminal::SimTerminal(int number, Kind kind, quint16 port, QObject* parent)
    : QObject(parent), m_number(number), m_kind(kind), m_port(port) {
    connect(&m_server, &QTcpServer::newConnection, this, &SimTerminal::onNewConnection);
    m_paceTimer.setInterval(20);
    connect(&m_paceTimer, &QTimer::timeout, this, &SimTerminal::pace);
}

// A negative rate is clamped to 0, which means unlimited. Calling pace then flushes anything still
// queued.
void SimTerminal::setRate(int bytesPerSecond) {
    m_rate = std::max(0, bytesPerSecond);
    if (m_rate == 0) pace(); // what waits goes out at once
}

void SimTerminal::setRefused(const QString& op, bool refused) {
    if (refused)
        m_refused.insert(op);
    else
        m_refused.remove(op);
}

void SimTerminal::pace() {
    const double elapsed = m_paceClock.isValid() ? m_paceClock.restart() / 1000.0 : 0.0;
    if (!m_paceClock.isValid()) m_paceClock.start();
    // Credit is kept for at most a tick's worth, so an idle line does not send a burst later.
    m_paceCredit = m_rate > 0 ? std::min(m_paceCredit + elapsed * m_rate, m_rate * 0.05 + 1) : 0;
    bool waiting = false;
    // The copied shared_ptrs also keep each client alive until the loop ends.
    const auto clients = m_clients; // closing may drop one
    for (const auto& c : clients) {
        if (!c->socket) { // a UDP peer: whole datagrams while its own credit lasts
            // The UDP cap is raised by 1100 so that a datagram of up to about that size can still
            // gather enough credit. Datagrams are never split, only held back whole.
            c->udpCredit = std::min(c->udpCredit + elapsed * m_rate, m_rate * 0.05 + 1100);
            while (!c->datagrams.empty() && (m_rate <= 0 || c->udpCredit >= c->datagrams.front().size())) {
                if (m_rate > 0) c->udpCredit -= c->datagrams.front().size();
                m_udp.writeDatagram(c->datagrams.front(), c->udpPeer, c->udpPort);
                c->datagrams.pop_front();
            }
            if (!c->datagrams.empty()) waiting = true;
            continue;
        }
        if (c->outgoing.isEmpty()) continue;
        // At a limited rate, a TCP client writes at most the whole part of the credit. The credit
        // is not reduced per client, so each client gets the same allowance in a tick.
        const qsizetype n = m_rate > 0 ? std::min<qsizetype>(c->outgoing.size(), qsizetype(m_paceCredit))
                                       : c->outgoing.size();
        if (n > 0) {
            c->socket->write(c->outgoing.constData(), n);
            c->socket->flush();
            c->outgoing.remove(0, n);
        }
        if (!c->outgoing.isEmpty()) waiting = true;
        else if (c->closeWhenSent) closeGracefully(c.get());
    }
    // Only the fractional part of the credit carries over: 20.6 leaves 0.6.
    if (m_rate > 0) m_paceCredit -= std::floor(m_paceCredit);
    // Once nothing waits, the timer stops and the clock is invalidated, so the next burst starts
    // from zero credit.
    if (!waiting) {
        m_paceTimer.stop();
        m_paceClock.invalidate();
        m_paceCredit = 0;
    } else if (!m_paceTimer.isActive()) {
        m_paceTimer.start();
    }
}

void SimTerminal::closeGracefully(Client* client) {
    // The reply goes out first; `disconnected` then drops the client.
    if (!client->socket) { // a UDP peer is simply forgotten
        dropClient(client);
        return;
    }
    // The closing flag stops further requests from this client in onReadyRead. Clearing registered
    // stops events to it while the socket shuts down.
    client->closing = true;
    client->registered = false;
    client->closeWhenSent = false;
    client->socket->disconnectFromHost();
}

// Detaching the sockets' signals keeps a disconnected signal during teardown from calling
// dropClient on this object.
SimTerminal::~SimTerminal() {
    for (auto& c : m_clients)
        if (c->socket) c->socket->disconnect(this);
}

bool SimTerminal::start(QString* error) {
    if (!m_server.listen(QHostAddress::LocalHost, m_port)) {
        if (error) *error = m_server.errorString();
        return false;
    }
    // Records the port actually bound, which matters when port 0 asked for any free port. The UDP
    // bind and any later re-listen in setMode use this number.
    m_port = m_server.serverPort();
    if (m_kind == Kind::Zk) {
        connect(&m_udp, &QUdpSocket::readyRead, this, &SimTerminal::onUdpReadyRead);
        if (!m_udp.bind(QHostAddress::LocalHost, m_port)) {
            if (error) *error = m_udp.errorString();
            return false;
        }
    }
    return true;
}

// Down closes the listener and the UDP socket and drops every client. The other modes re-listen or
// rebind only when needed. On failure the method returns false and m_mode keeps its old value.
bool SimTerminal::setMode(Mode mode) {
    if (mode == Mode::Down) {
        m_server.close();
        m_udp.close();
        while (!m_clients.empty())
            dropClient(m_clients.front().get());
    } else if (!m_server.isListening() && !m_server.listen(QHostAddress::LocalHost, m_port)) {
        return false;
    } else if (m_kind == Kind::Zk && m_udp.state() != QAbstractSocket::BoundState &&
               !m_udp.bind(QHostAddress::LocalHost, m_port)) {
        return false;
    }
    m_mode = mode;
    return true;
}

int SimTerminal::clientCount() const {
    return static_cast<int>(m_clients.size());
}

int SimTerminal::registeredCount() const {
    int n = 0;
    for (const auto& c : m_clients)
        n += c->registered ? 1 : 0;
    return n;
}

QDateTime SimTerminal::clock() const {
    return QDateTime::currentDateTime().addMSecs(m_data.clockOffsetMs);
}

void SimTerminal::onNewConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Connections that were still pending when the mode went down are refused at once.
        if (m_mode == Mode::Down) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); // events go out at once
        auto client = std::make_shared<Client>();
        client->socket = socket;
        // The lambdas capture the raw pointer. dropClient disconnects them from the socket before
        // the Client is freed.
        Client* raw = client.get();
        m_clients.push_back(std::move(client));
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { onReadyRead(raw); });
        connect(socket, &QTcpSocket::disconnected, this, [this, raw] { dropClient(raw); });
    }
}

void SimTerminal::dropClient(Client* client) {
    auto it =
        std::find_if(m_clients.begin(), m_clients.end(), [&](const auto& c) { return c.get() == client; });
    if (it == m_clients.end()) return;
    // Moving the shared_ptr out keeps the client alive until the socket work below is done.
    std::shared_ptr<Client> owned = std::move(*it);
    m_clients.erase(it);
    if (!owned->socket) return;
    // Disconnecting first keeps abort's disconnected signal from re-entering dropClient.
    owned->socket->disconnect(this);
    owned->socket->abort();
    owned->socket->deleteLater();
}

void SimTerminal::onReadyRead(Client* client) {
    // Handling a request may drop the client (its socket disconnects at once); keep it alive here.
    auto it =
        std::find_if(m_clients.begin(), m_clients.end(), [&](const auto& c) { return c.get() == client; });
    if (it == m_clients.end()) return;
    const std::shared_ptr<Client> keep = *it;
    const QByteArray bytes = client->socket->readAll();
    // Silent mode still drains the socket, so unread bytes do not pile up.
    if (m_mode == Mode::Silent) return; // reads and never answers
    if (m_kind == Kind::Zk) {
        zkReceive(client, bytes);
        return;
    }
    client->decoder.feed(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    Fields frame;
    for (;;) {
        const auto st = client->decoder.next(frame);
        if (st == FrameDecoder::Status::NeedMore) return;
        // A valid frame is the request tag, a numeric id, and an operation name, optionally
        // followed by arguments.
        if (st == FrameDecoder::Status::Error || frame[0] != kRequest || frame.size() < 3 ||
            !toInt(frame[1])) {
            // Garbage on the line: a terminal drops such a connection.
            dropClient(client);
            return;
        }
        if (client->closing) return; // the last request closed the connection
        handleRequest(client, frame);
    }
}

void SimTerminal::send(Client* client, const Fields& fields) {
    const std::string frame = encodeFrame(fields);
    sendBytes(client, QByteArray(frame.data(), static_cast<qsizetype>(frame.size())));
}

// Writes directly only at unlimited rate and with nothing already queued. Otherwise it queues, so
// bytes never overtake earlier ones.
void SimTerminal::sendBytes(Client* client, const QByteArray& bytes) {
    if (!client->socket) { // UDP: one datagram
        if (m_rate <= 0 && client->datagrams.empty()) {
            m_udp.writeDatagram(bytes, client->udpPeer, client->udpPort);
            return;
        }
        client->datagrams.push_back(bytes);
    } else if (m_rate <= 0 && client->outgoing.isEmpty()) {
        client->socket->write(bytes);
        client->socket->flush();
        return;
    } else {
        client->outgoing.append(bytes);
    }
    // The clock restarts together with the timer, so the first tick measures time from this send.
    if (!m_paceTimer.isActive()) {
        m_paceClock.start();
        m_paceTimer.start();
    }
}

void SimTerminal::journalLine(const QString& opAndArgs) {
    // One line per call: control characters from the wire never break the journal.
    QString line = opAndArgs;
    // Control characters become spaces: "a\nb" is journaled as "a b".
    for (QChar& c : line)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
    m_journal << QString::number(monotonicMicros()) + QLatin1Char(' ') + line;
}

// Replies take the form kReply, id, then OK followed by the values, or ERR followed by the error
// text.
void SimTerminal::handleRequest(Client* client, const Fields& frame) {
    const std::string& id = frame[1];
    const std::string& op = frame[2];
    const Fields args(frame.begin() + 3, frame.end());
    Fields values;
    QString error;
    bool ok = false;
    bool closeAfter = false;
    // Operations marked through setRefused get "ERR refused" without reaching the kind's handler.
    if (m_refused.contains(QString::fromStdString(op))) {
        journalLine(QString::fromStdString(op) + QStringLiteral(" refused"));
        send(client, {std::string(kReply), id, "ERR", "refused"});
        return;
    }
    switch (m_kind) {
    case Kind::Online:
        ok = onlineOp(client, op, args, values, error);
        closeAfter = op == "disconnect" || op == "poweroff";
        break;
    case Kind::Card:
        ok = cardOp(client, op, args, values, error);
        closeAfter = op == "CloseLink";
        break;
    case Kind::Face:
        ok = faceOp(op, args, values, error);
        break;
    }
    Fields reply{std::string(kReply), id, ok ? "OK" : "ERR"};
    if (ok)
        reply.insert(reply.end(), values.begin(), values.end());
    else
        reply.push_back(field(error));
    send(client, reply);
    if (closeAfter) {
        // If the reply is still queued on a slow line, pace closes the connection once the queue
        // empties.
        if (client->outgoing.isEmpty())
            closeGracefully(client);
        else
            client->closing = client->closeWhenSent = true; // after the slow line carried the reply
    }
}

// Returns a monotonic timestamp when at least one registered client was sent the event. It returns
// -1 when the mode is not Up, when the kind is neither Zk nor Online, or when no client is
// registered.
qint64 SimTerminal::raiseEvent(const QString& enroll, int verify, int state, const QDateTime& time) {
    if (m_mode != Mode::Up) return -1;
    if (m_kind == Kind::Zk) {
        zk::AttEvent e{enroll.toStdString(), verify, state,
                       zk::Time{time.date().year(), time.date().month(), time.date().day(), time.time().hour(),
                                time.time().minute(), time.time().second()}};
        const zk::Bytes data = zk::encodeAttEvent(e, m_zkOld ? 10 : 52);
        bool sent = false;
        for (auto& c : m_clients)
            if (c->registered) {
                const zk::Bytes packet = zk::encodePacket(zk::CMD_REG_EVENT, zk::EF_ATTLOG, 0, data);
                // TCP clients get the packet wrapped by tcpFrame. UDP peers get the bare packet as
                // one datagram.
                sendBytes(c.get(), c->socket ? QByteArray::fromStdString(zk::tcpFrame(packet))
                                             : QByteArray::fromStdString(packet));
                sent = true;
            }
        return sent ? monotonicMicros() : -1;
    }
    if (m_kind != Kind::Online) return -1;
    const QDate d = time.date();
    const QTime t = time.time();
    // Field order: tag, event name, enroll, 0, state, verify, year, month, day, hour, minute,
    // second, 0. Note that state comes before verify.
    const Fields event{std::string(kEvent),
                       "AttTransactionEx",
                       field(enroll),
                       "0",
                       num(state),
                       num(verify),
                       num(d.year()),
                       num(d.month()),
                       num(d.day()),
                       num(t.hour()),
                       num(t.minute()),
                       num(t.second()),
                       "0"};
    bool sent = false;
    for (auto& c : m_clients) {
        if (c->registered) {
            send(c.get(), event);
            sent = true;
        }
    }
    return sent ? monotonicMicros() : -1;
}

} // namespace sim
