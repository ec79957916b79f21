// The zk terminal's side of the terminals' own protocol (terminals/ZK.md), over TCP and UDP.
#include "SimTerminal.h"

using namespace zk;

namespace sim {

namespace {

// These are the only fault names setZkFault accepts. Checksum, session, reply and length are
// consumed by the next zkSend of any kind; short and stall only by a chunk reply; size only by a
// table preparation.
const QStringList kFaults{QStringLiteral("checksum"), QStringLiteral("session"), QStringLiteral("reply"),
                          QStringLiteral("size"),     QStringLiteral("short"),   QStringLiteral("stall"),
                          QStringLiteral("length")};

// Journal words: those of `online` for its operations, those of `card` where one protocol
// command is one card operation, the protocol's command name otherwise.
QString journalWord(std::uint16_t c) {
    switch (c) {
    case CMD_CONNECT: return QStringLiteral("connect");
    case CMD_REG_EVENT: return QStringLiteral("register");
    case CMD_EXIT: return QStringLiteral("disconnect");
    case CMD_POWEROFF: return QStringLiteral("poweroff");
    case CMD_UNLOCK: return QStringLiteral("unlock");
    case CMD_TESTVOICE: return QStringLiteral("voice");
    case CMD_WRITE_LCD: return QStringLiteral("display");
    case CMD_CLEAR_LCD: return QStringLiteral("display-clear");
    // Both commands share one word, so refusing SetTerminalActive refuses enabling and disabling
    // alike.
    case CMD_ENABLEDEVICE:
    case CMD_DISABLEDEVICE: return QStringLiteral("SetTerminalActive");
    case CMD_CLEAR_ATTLOG: return QStringLiteral("EraseLogs");
    case CMD_AUTH: return QStringLiteral("CMD_AUTH");
    case CMD_GET_TIME: return QStringLiteral("CMD_GET_TIME");
    case CMD_SET_TIME: return QStringLiteral("CMD_SET_TIME");
    case CMD_GET_FREE_SIZES: return QStringLiteral("CMD_GET_FREE_SIZES");
    case CMD_DATA_WRRQ: return QStringLiteral("CMD_DATA_WRRQ");
    case CMD_DATA_RDY: return QStringLiteral("CMD_DATA_RDY");
    case CMD_FREE_DATA: return QStringLiteral("CMD_FREE_DATA");
    case CMD_PREPARE_DATA: return QStringLiteral("CMD_PREPARE_DATA");
    case CMD_DATA: return QStringLiteral("CMD_DATA");
    case CMD_USER_WRQ: return QStringLiteral("CMD_USER_WRQ");
    case CMD_TMP_WRITE: return QStringLiteral("CMD_TMP_WRITE");
    case CMD_DELETE_USER: return QStringLiteral("CMD_DELETE_USER");
    case CMD_DELETE_USERTEMP: return QStringLiteral("CMD_DELETE_USERTEMP");
    // Unlisted commands journal as their number, e.g. "command 1234", and that same text is what a
    // refusal must name.
    default: return QStringLiteral("command ") + QString::number(c);
    }
}

Time toTime(const QDateTime& t) {
    // Copies the calendar fields one to one; no time zone conversion is done.
    return Time{t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
                t.time().second()};
}

// Template bytes of a kept template: its byte form, or all 354 integers when it has none.
Bytes templateBytes(const Template& t) {
    if (auto b = templateFromInts(t)) return *b;
    Bytes raw;
    for (int v : t)
        putU32(raw, std::uint32_t(v));
    return raw;
}

} // namespace

bool SimTerminal::setZkFault(const QString& fault) {
    // An unknown name leaves any pending fault in place.
    if (!kFaults.contains(fault)) return false;
    m_zkFault = fault;
    return true;
}

int SimTerminal::zkEnroll(int uid) const {
    // Without a mapping written by a client, the uid and the enrolment number are the same, e.g.
    // uid 42 gives enrolment 42.
    const auto it = m_zkUids.find(uid);
    return it != m_zkUids.end() ? it->second : uid;
}

int SimTerminal::zkUid(int enroll) const {
    // Reverse lookup by linear scan, where the first uid mapped to the enrolment wins. Unmapped
    // enrolment numbers keep only their low 16 bits, e.g. 70000 gives uid 4464.
    for (const auto& [uid, e] : m_zkUids)
        if (e == enroll) return uid;
    return enroll & 0xffff;
}

void SimTerminal::zkReceive(Client* client, const QByteArray& bytes) {
    // The deframer buffers TCP bytes, so one read may hold several requests or only part of one.
    client->zkDeframer.feed(bytes.constData(), std::size_t(bytes.size()));
    for (;;) {
        Packet p;
        std::string error;
        // Requests' checksums are not checked: widespread clients compute them over a reply number
        // other than the one they send, and terminals answer them all the same.
        const auto st = client->zkDeframer.next(p, false, &error);
        // NeedMore keeps the partial request for the next read.
        if (st == TcpDeframer::Status::NeedMore) return;
        if (st == TcpDeframer::Status::Error) {
            // A framing error is journalled and the connection dropped; nothing is answered.
            journalLine(QStringLiteral("garbage ") + QString::fromStdString(error));
            dropClient(client);
            return;
        }
        // Once a close is pending, further requests are left unanswered.
        if (client->closing) return;
        zkHandle(client, p);
        // zkHandle may drop the client, after which the pointer must not be used, so the loop
        // stops once the client is gone from m_clients.
        if (std::none_of(m_clients.begin(), m_clients.end(), [&](const auto& c) { return c.get() == client; }))
            return; // the request closed the connection
    }
}

void SimTerminal::onUdpReadyRead() {
    // UDP has no connections: each peer address and port pair is one Client, created on its first
    // valid packet and found again by that pair.
    while (m_udp.hasPendingDatagrams()) {
        QHostAddress peer;
        quint16 port = 0;
        QByteArray datagram(int(m_udp.pendingDatagramSize()), '\0');
        const qint64 n = m_udp.readDatagram(datagram.data(), datagram.size(), &peer, &port);
        // Datagrams are still read while the terminal is not up, so they are discarded instead of
        // piling up for later.
        if (n < 0 || m_mode != Mode::Up) continue;
        datagram.resize(n);
        // Checksums are not checked here either; a datagram that does not parse is ignored without
        // a journal line.
        auto p = parsePacket(datagram.toStdString(), false, nullptr);
        if (!p) continue;
        std::shared_ptr<Client> client;
        for (const auto& c : m_clients)
            if (!c->socket && c->udpPort == port && c->udpPeer == peer) client = c;
        if (!client) {
            client = std::make_shared<Client>();
            client->udpPeer = peer;
            client->udpPort = port;
            m_clients.push_back(client);
        }
        zkHandle(client.get(), *p);
    }
}

void SimTerminal::zkSend(Client* client, std::uint16_t command, std::uint16_t reply, const Bytes& data) {
    std::uint16_t session = client->zkSession;
    Bytes packet;
    // The session and reply faults shift those values by 1 and 7, so the reply no longer matches
    // the request.
    if (m_zkFault == QLatin1String("session")) session = std::uint16_t(session + 1);
    if (m_zkFault == QLatin1String("reply")) reply = std::uint16_t(reply + 7);
    packet = encodePacket(command, session, reply, data);
    if (m_zkFault == QLatin1String("checksum")) packet[2] = char(packet[2] ^ 0x5a);
    // TCP replies are wrapped by tcpFrame; UDP replies are the bare packet.
    Bytes wire = client->socket ? tcpFrame(packet) : packet;
    // The length fault changes bytes only over TCP, but a UDP send still consumes it below.
    if (m_zkFault == QLatin1String("length") && client->socket) {
        wire[4] = wire[5] = wire[6] = '\x7f'; // a length far beyond any packet
    }
    if (m_zkFault == QLatin1String("session") || m_zkFault == QLatin1String("reply") ||
        m_zkFault == QLatin1String("checksum") || m_zkFault == QLatin1String("length"))
        m_zkFault.clear();
    sendBytes(client, QByteArray::fromStdString(wire));
}

void SimTerminal::zkSendChunk(Client* client, std::uint16_t reply, std::uint32_t start, std::uint32_t size) {
    const Bytes& table = client->zkPrepared;
    // The requested range must lie inside the prepared table. The comparison is written so that
    // start + size cannot overflow: start 10 with size 0xFFFFFFF8 fails the second test instead of
    // wrapping.
    if (start > table.size() || size > table.size() - start) {
        zkSend(client, CMD_ACK_ERROR, reply);
        return;
    }
    Bytes chunk = table.substr(start, size);
    Bytes announce;
    // The announcement carries the size that was asked for, even when the short fault halves the
    // data actually sent.
    putU32(announce, size);
    putU32(announce, 0);
    const bool stall = m_zkFault == QLatin1String("stall");
    if (m_zkFault == QLatin1String("short")) chunk.resize(chunk.size() / 2);
    if (stall || m_zkFault == QLatin1String("short")) m_zkFault.clear();
    zkSend(client, CMD_PREPARE_DATA, reply, announce);
    // Over UDP a terminal sends at most 1024 bytes of data per datagram.
    const std::size_t piece = client->socket ? chunk.size() + 1 : 1024;
    for (std::size_t at = 0; at < chunk.size(); at += piece) {
        zkSend(client, CMD_DATA, reply, chunk.substr(at, piece));
        if (stall) return; // the rest never comes
    }
    // An empty chunk under the stall fault still stops before the final ACK_OK.
    if (chunk.empty() && stall) return;
    zkSend(client, CMD_ACK_OK, reply);
}

Bytes SimTerminal::zkTable(std::uint16_t command, std::uint32_t fct, QString& what) {
    // Every table is a 32-bit byte count of the entries followed by the entries, so an empty table
    // is four bytes holding zero.
    Bytes entries;
    // The command is checked first, so an attendance read is served whatever fct holds.
    if (command == CMD_ATTLOG_RRQ) {
        what = QStringLiteral("ATTLOG");
        const std::size_t layout = m_zkOld ? 16 : 40;
        entries.reserve(m_data.logs.size() * layout);
        for (const LogRecord& r : m_data.logs) {
            Record rec;
            rec.uid = std::uint16_t(zkUid(r.enroll));
            rec.userId = std::to_string(r.enroll);
            rec.verify = std::uint8_t(r.verifyMode & 0xff);
            // verifyMode packs the verify method in its low byte and the state in the next byte,
            // e.g. 0x0203 gives verify 3 and state 2.
            rec.state = std::uint8_t((r.verifyMode >> 8) & 0xff);
            rec.time = toTime(r.time);
            entries += encodeRecord(rec, layout);
        }
    } else if (fct == FCT_USER) {
        what = QStringLiteral("USER");
        for (const auto& [enroll, user] : m_data.users) {
            zk::User u;
            u.uid = std::uint16_t(zkUid(enroll));
            u.userId = std::to_string(enroll);
            u.name = user.name.toUtf8().toStdString();
            int privilege = 0;
            bool enabled = true;
            for (const auto& [b, e] : user.entries) {
                // The user's privilege is the highest among its entries, and the user is enabled
                // only if every entry is. Backup 10 holds the password, left out when zero, and
                // backup 11 holds the card number.
                privilege = std::max(privilege, e.privilege);
                enabled = enabled && e.enabled;
                if (b == 10 && e.value) u.password = std::to_string(e.value);
                if (b == 11) u.card = e.value;
            }
            // A user with no entries falls back to the privilege byte a client last wrote, if one
            // was kept. Otherwise the byte is the privilege shifted left once, with bit 0 set when
            // disabled, e.g. privilege 3 disabled gives 7.
            u.privilege = user.entries.empty() && m_zkPrivileges.count(enroll)
                              ? std::uint8_t(m_zkPrivileges.at(enroll))
                              : std::uint8_t((privilege << 1) | (enabled ? 0 : 1));
            entries += encodeUser(u, m_zkOld ? 28 : 72);
        }
    } else if (fct == FCT_FINGERTMP) {
        what = QStringLiteral("FINGERTMP");
        // Only backups 0 to 9 with a stored template count as fingers, here and in
        // CMD_GET_FREE_SIZES.
        for (const auto& [enroll, user] : m_data.users)
            for (const auto& [b, e] : user.entries)
                if (b <= 9 && e.fingerprint)
                    entries += encodeTemplateEntry(
                        {std::uint16_t(zkUid(enroll)), std::uint8_t(b), 1, templateBytes(*e.fingerprint)});
    } else {
        // Any other table comes back empty and is journalled as "unknown".
        what = QStringLiteral("unknown");
    }
    Bytes table;
    putU32(table, std::uint32_t(entries.size()));
    return table + entries;
}

void SimTerminal::zkHandle(Client* client, const Packet& p) {
    const std::uint16_t c = p.command;
    // Acknowledgements from the client are neither answered nor journalled.
    if (c == CMD_ACK_OK) return; // a client acknowledging an event
    const QString word = journalWord(c);
    if (c == CMD_CONNECT) {
        // Each CONNECT starts a new session on the same Client. Session numbers count up and skip
        // 0 when they wrap, and with password 0 the session is authenticated at once.
        client->zkSession = m_zkNextSession++;
        if (m_zkNextSession == 0) m_zkNextSession = 1;
        client->zkAuthed = m_data.password == 0;
    }
    // Refusals are checked after the session is set up, so even a refused CONNECT uses up a
    // session number and resets authentication.
    if (m_refused.contains(word)) {
        journalLine(word + QStringLiteral(" refused"));
        zkSend(client, CMD_ACK_ERROR, p.reply);
        return;
    }
    if (c == CMD_CONNECT) {
        journalLine(word);
        zkSend(client, client->zkAuthed ? CMD_ACK_OK : CMD_ACK_UNAUTH, p.reply);
        return;
    }
    if (c == CMD_AUTH) {
        journalLine(word); // never the key
        // The key is compared with commKey of the password and this session, so a key from another
        // session fails, and a wrong key withdraws any earlier authentication.
        client->zkAuthed = p.data == commKey(m_data.password, client->zkSession);
        zkSend(client, client->zkAuthed ? CMD_ACK_OK : CMD_ACK_UNAUTH, p.reply);
        return;
    }
    // Every command other than CONNECT and AUTH needs an authenticated session.
    if (!client->zkAuthed) {
        journalLine(word + QStringLiteral(" unauthenticated"));
        zkSend(client, CMD_ACK_UNAUTH, p.reply);
        return;
    }
    // Argument bytes missing from the request read as 0 instead of past the end of the data.
    auto u32 = [&](std::size_t at) { return p.data.size() >= at + 4 ? getU32(p.data.data() + at) : 0u; };
    auto u16 = [&](std::size_t at) { return p.data.size() >= at + 2 ? getU16(p.data.data() + at) : 0u; };
    auto ack = [&] { zkSend(client, CMD_ACK_OK, p.reply); };
    auto refuse = [&] { zkSend(client, CMD_ACK_ERROR, p.reply); };
    switch (c) {
    case CMD_EXIT:
    case CMD_POWEROFF:
        journalLine(word);
        ack();
        // If bytes still wait for the slow line, the close is deferred until the ACK has left, and
        // later requests on this connection go unanswered.
        if (client->socket && !client->outgoing.isEmpty())
            client->closing = client->closeWhenSent = true;
        else
            closeGracefully(client);
        return;
    case CMD_REG_EVENT:
        journalLine(word);
        // Only the attendance-log flag in the mask registers the client; a mask without it
        // unregisters it.
        client->registered = (u32(0) & EF_ATTLOG) != 0;
        return ack();
    case CMD_GET_TIME: {
        journalLine(word);
        Bytes data;
        putU32(data, encodeTime(toTime(clock())));
        return zkSend(client, CMD_ACK_OK, p.reply, data);
    }
    case CMD_SET_TIME: {
        const Time t = decodeTime(u32(0));
        // An impossible date or time in the request yields an invalid QDateTime, which is
        // journalled and then refused.
        const QDateTime to(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
        journalLine(word + QLatin1Char(' ') + formatDateTime(to));
        if (!to.isValid()) return refuse();
        // Only an offset from the host clock is kept, so the terminal's clock keeps running from
        // the time set.
        m_data.clockOffsetMs = QDateTime::currentDateTime().msecsTo(to);
        emit dataChanged();
        return ack();
    }
    case CMD_UNLOCK:
        journalLine(QStringLiteral("unlock 1 %1").arg(u32(0)));
        return ack();
    case CMD_TESTVOICE:
        journalLine(QStringLiteral("voice %1").arg(u32(0)));
        return ack();
    case CMD_WRITE_LCD: {
        // The data holds the row in bytes 0 to 1, read as signed so that 0xFFFF is -1 and refused,
        // the column in byte 2, and the text from byte 4 on; byte 3 is not read.
        const int row = int(std::int16_t(u16(0)));
        const int column = p.data.size() > 2 ? std::uint8_t(p.data[2]) : 0;
        if (row < 0 || row > 3 || p.data.size() < 4) {
            journalLine(word + QStringLiteral(" bad row"));
            return refuse();
        }
        const QString line = QString::fromUtf8(p.data.data() + 4, qsizetype(p.data.size() - 4));
        m_display[row] = line;
        m_displayShown = true; // written lines show at once
        journalLine(QStringLiteral("display %1 %2 ").arg(row).arg(column) + line);
        return ack();
    }
    case CMD_CLEAR_LCD:
        for (auto& line : m_display)
            line.clear();
        m_displayShown = false;
        journalLine(word);
        return ack();
    case CMD_ENABLEDEVICE:
    case CMD_DISABLEDEVICE:
        // Both commands set the kept active flag, journalled as "SetTerminalActive 1" followed by
        // 1 or 0.
        m_data.active = c == CMD_ENABLEDEVICE;
        journalLine(word + QStringLiteral(" 1 ") + QString::number(m_data.active ? 1 : 0));
        emit dataChanged();
        return ack();
    case CMD_GET_FREE_SIZES: {
        journalLine(word);
        Sizes s;
        s.users = std::uint32_t(m_data.users.size());
        for (const auto& [enroll, user] : m_data.users)
            for (const auto& [b, e] : user.entries)
                s.fingers += (b <= 9 && e.fingerprint) ? 1 : 0;
        s.records = std::uint32_t(m_data.logs.size());
        s.userCapacity = 10000;
        s.fingerCapacity = 10000;
        // The record capacity is raised to the record count if needed, so it never falls below the
        // stored records.
        s.recordCapacity = std::max<std::uint32_t>(200000, s.records);
        return zkSend(client, CMD_ACK_OK, p.reply, encodeSizes(s));
    }
    case CMD_DATA_WRRQ: {
        const auto request = parseBufferedReadRequest(p.data);
        if (!request) {
            journalLine(word + QStringLiteral(" bad request"));
            return refuse();
        }
        QString what;
        // The table is built once per request and kept on the Client for the CMD_DATA_RDY chunk
        // reads that follow; the size in the reply covers the whole table, including its 4-byte
        // count.
        client->zkPrepared = zkTable(request->command, request->fct, what);
        journalLine(word + QLatin1Char(' ') + what);
        Bytes data(1, '\0');
        std::uint32_t size = std::uint32_t(client->zkPrepared.size());
        // The size fault announces a size beyond kMaxTable, while the prepared table itself is
        // unchanged.
        if (m_zkFault == QLatin1String("size")) {
            size = kMaxTable + 100;
            m_zkFault.clear();
        }
        putU32(data, size);
        putU32(data, 0);
        return zkSend(client, CMD_ACK_OK, p.reply, data);
    }
    case CMD_DATA_RDY:
        // Journalled once per table read, not per chunk.
        return zkSendChunk(client, p.reply, u32(0), u32(4));
    case CMD_FREE_DATA:
        client->zkPrepared.clear();
        return ack();
    case CMD_PREPARE_DATA:
        client->zkIncoming.clear();
        // An upload is announced with its total size, at most kMaxPacket; CMD_DATA pieces are then
        // appended until one would push the total past that size.
        client->zkIncomingSize = u32(0);
        return client->zkIncomingSize <= kMaxPacket ? ack() : refuse();
    case CMD_DATA:
        if (client->zkIncoming.size() + p.data.size() > client->zkIncomingSize) return refuse();
        client->zkIncoming += p.data;
        return ack();
    case CMD_USER_WRQ: {
        // The layout is chosen by length: 72 bytes or more is the current user layout, 28 to 71
        // the older one, and shorter data is refused.
        const std::size_t layout = p.data.size() >= 72 ? 72 : 28;
        const auto u = p.data.size() >= 28 ? decodeUser(p.data.data(), layout) : std::nullopt;
        bool numeric = false;
        const int enroll = u ? QString::fromStdString(u->userId).toInt(&numeric) : 0;
        journalLine(word + QLatin1Char(' ') + QString::number(enroll));
        if (!u || !numeric || enroll <= 0) return refuse();
        // Any uid previously mapped to this enrolment number is removed first, so one enrolment
        // keeps a single uid.
        m_zkUids.erase(zkUid(enroll));
        m_zkUids[u->uid] = enroll;
        sim::User& user = m_data.users[enroll];
        user.name = QString::fromUtf8(u->name.c_str());
        // The privilege byte carries the privilege above bit 0 and the disabled flag in bit 0, the
        // reverse of zkTable's encoding. It is applied to every entry and also kept for users with
        // no entries.
        const int privilege = u->privilege >> 1;
        const bool enabled = !(u->privilege & 1);
        if (!u->password.empty())
            user.entries[10].value = std::uint32_t(std::stoul("0" + u->password.substr(0, 9)));
        else
            user.entries.erase(10);
        if (u->card)
            user.entries[11].value = u->card;
        else
            user.entries.erase(11);
        for (auto& [b, e] : user.entries) {
            e.privilege = privilege;
            e.enabled = enabled;
        }
        m_zkPrivileges[enroll] = u->privilege;
        emit dataChanged();
        return ack();
    }
    case CMD_TMP_WRITE: {
        // The data holds the uid in bytes 0 to 1, the finger in byte 2 and the template size in
        // bytes 4 to 5; the uid is mapped to an enrolment number first.
        const int enroll = zkEnroll(int(u16(0)));
        const int finger = p.data.size() > 2 ? std::uint8_t(p.data[2]) : -1;
        const std::size_t size = u16(4);
        journalLine(QStringLiteral("%1 %2 %3").arg(word).arg(enroll).arg(finger));
        Template t{};
        // The uploaded bytes must match the stated size, the user must already exist, and the
        // bytes must convert to a template.
        if (finger < 0 || finger > 9 || size != client->zkIncoming.size() || !m_data.users.count(enroll) ||
            !templateToInts(client->zkIncoming, t))
            return refuse();
        Entry& entry = m_data.users[enroll].entries[finger];
        entry.fingerprint = t;
        // A finger entry takes the privilege byte last written for this user, if one was kept.
        if (m_zkPrivileges.count(enroll)) {
            entry.privilege = m_zkPrivileges[enroll] >> 1;
            entry.enabled = !(m_zkPrivileges[enroll] & 1);
        }
        // The upload buffer is cleared only on success; a refused write leaves it in place.
        client->zkIncoming.clear();
        emit dataChanged();
        return ack();
    }
    case CMD_DELETE_USER: {
        const int enroll = zkEnroll(int(u16(0)));
        journalLine(word + QLatin1Char(' ') + QString::number(enroll));
        // The user goes with all its entries, while its uid mapping and kept privilege byte
        // remain.
        if (!m_data.users.erase(enroll)) return refuse();
        emit dataChanged();
        return ack();
    }
    case CMD_DELETE_USERTEMP: {
        const int enroll = zkEnroll(int(u16(0)));
        const int finger = p.data.size() > 2 ? std::uint8_t(p.data[2]) : -1;
        journalLine(QStringLiteral("%1 %2 %3").arg(word).arg(enroll).arg(finger));
        auto user = m_data.users.find(enroll);
        // An existing backup numbered up to 9 is removed; a backup that does not exist is refused.
        if (user == m_data.users.end() || finger > 9 || !user->second.entries.erase(finger)) return refuse();
        emit dataChanged();
        return ack();
    }
    case CMD_CLEAR_ATTLOG:
        journalLine(word + QStringLiteral(" 1"));
        m_data.logs.clear();
        ++m_logEpoch;
        emit dataChanged();
        return ack();
    default:
        journalLine(word);
        // Unknown commands are journalled and answered with CMD_ACK_UNKNOWN.
        return zkSend(client, CMD_ACK_UNKNOWN, p.reply);
    }
}

} // namespace sim
