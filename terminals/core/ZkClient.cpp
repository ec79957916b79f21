/*
 * Wraps one shared Link to a terminal, held behind m_mutex. connect opens the link, runs the
 * connect handshake and, when asked, authentication, and publishes the link only on success.
 * command, sizes, readTable and sendBuffer each take a copy of the current link and run
 * request/reply exchanges on it. A failure is recorded in m_lastError and returns false. readTable
 * runs the terminal's buffered read: it asks for the table, fetches the 4-byte count and the
 * requested range in chunks, then frees the terminal's buffer.
 */
#include "ZkClient.h"

#include <cstdlib>

namespace zk {

int defaultTimeoutMs() {
    const char* v = std::getenv("TERMINAL_TIMEOUT_MS");
    // An unset, non-numeric or non-positive value falls back to 3000 ms.
    const int ms = v ? std::atoi(v) : 0;
    return ms > 0 ? ms : 3000;
}

namespace {

std::string commandName(std::uint16_t c) {
    switch (c) {
    case CMD_ACK_ERROR: return "refused (CMD_ACK_ERROR)";
    case CMD_ACK_UNAUTH: return "refused: not authenticated (comm key)";
    case CMD_ACK_UNKNOWN: return "refused: unknown command";
    default: return "unexpected reply " + std::to_string(c);
    }
}

} // namespace

std::shared_ptr<Link> Client::current() const {
    std::lock_guard lock(m_mutex);
    // Callers get their own shared_ptr, so a concurrent close cannot free a link in the middle of
    // a call.
    return m_link;
}

bool Client::fail(const std::string& why) {
    std::lock_guard lock(m_mutex);
    m_lastError = why;
    return false;
}

std::string Client::lastError() const {
    std::lock_guard lock(m_mutex);
    return m_lastError;
}

bool Client::alive() const {
    auto link = current();
    return link && link->alive();
}

bool Client::connect(bool udp, const std::string& host, int port, std::uint32_t key, Link::EventHandler onEvent,
                     Link::LostHandler onLost) {
    // Any previous link is closed first, with no command sent.
    close();
    std::string error;
    std::shared_ptr<Link> link = Link::open(udp, host, port, m_timeoutMs, &error);
    if (!link) return fail("cannot reach " + host + ":" + std::to_string(port) + ": " + error);
    link->start(std::move(onEvent), std::move(onLost));
    auto reply = link->call(CMD_CONNECT, {}, m_timeoutMs);
    if (!reply.ok) {
        link->close();
        return fail("connect: " + reply.error);
    }
    // The session from the connect reply is set on the link before any further call, including
    // authentication.
    link->setSession(reply.packet.session);
    if (reply.packet.command == CMD_ACK_UNAUTH) {
        // CMD_ACK_UNAUTH asks for the communication key, sent as commKey of the key and this
        // session.
        reply = link->call(CMD_AUTH, commKey(key, reply.packet.session), m_timeoutMs);
        if (!reply.ok || reply.packet.command != CMD_ACK_OK) {
            link->close();
            return fail(reply.ok ? "the terminal refused the communication key" : "auth: " + reply.error);
        }
    } else if (reply.packet.command != CMD_ACK_OK) {
        link->close();
        return fail("connect: " + commandName(reply.packet.command));
    }
    std::lock_guard lock(m_mutex);
    // The link is stored only after the handshake succeeds, so alive and command never see a
    // half-open link.
    m_link = std::move(link);
    return true;
}

bool Client::close(std::uint16_t command) {
    std::shared_ptr<Link> link;
    {
        std::lock_guard lock(m_mutex);
        // The link is taken out under the lock, so a second close finds nothing and returns false.
        link = std::move(m_link);
    }
    if (!link) return false;
    bool acknowledged = false;
    // The farewell command is sent only on a live link. expectClose comes first, and the result
    // reports whether the terminal acknowledged it.
    if (command && link->alive()) {
        link->expectClose();
        const auto reply = link->call(command, {}, m_timeoutMs);
        acknowledged = reply.ok && reply.packet.command == CMD_ACK_OK;
    }
    link->close();
    return acknowledged;
}

bool Client::command(std::uint16_t cmd, const Bytes& data, Bytes* out) {
    auto link = current();
    if (!link) return fail("not connected");
    const auto reply = link->call(cmd, data, m_timeoutMs);
    if (!reply.ok) return fail(reply.error);
    const auto c = reply.packet.command;
    // Plain acknowledgement and both data replies count as success; any other command becomes the
    // error text.
    if (c != CMD_ACK_OK && c != CMD_DATA && c != CMD_ACK_DATA) return fail(commandName(c));
    if (out) *out = reply.packet.data;
    return true;
}

bool Client::sizes(Sizes& out) {
    Bytes data;
    if (!command(CMD_GET_FREE_SIZES, {}, &data)) return false;
    auto s = decodeSizes(data);
    if (!s) return fail("size reply of " + std::to_string(data.size()) + " bytes");
    out = *s;
    return true;
}

bool Client::readChunk(Link& link, std::uint32_t start, std::uint32_t size, Bytes& out) {
    // One request gathers several reply packets. CMD_PREPARE_DATA announces the size, CMD_DATA
    // carries the bytes, and both must equal size exactly. out grows only on success.
    const auto reply = link.call(CMD_DATA_RDY, chunkRequest(start, size), m_timeoutMs, true);
    if (!reply.ok) return fail("chunk read: " + reply.error);
    Bytes chunk;
    std::uint32_t announced = size;
    for (const Packet& p : reply.packets) {
        if (p.command == CMD_PREPARE_DATA) {
            if (p.data.size() < 4) return fail("chunk announcement without a size");
            announced = getU32(p.data.data());
        } else if (p.command == CMD_DATA) {
            chunk += p.data;
            if (chunk.size() > size) return fail("chunk longer than asked");
        } else if (p.command != CMD_ACK_OK) {
            return fail("chunk read: " + commandName(p.command));
        }
    }
    if (announced != size || chunk.size() != size)
        return fail("chunk of " + std::to_string(chunk.size()) + " bytes where " + std::to_string(size) +
                    " were asked");
    out += chunk;
    return true;
}

bool Client::readTable(std::uint16_t cmd, std::uint32_t fct, Bytes& entries, std::uint32_t from,
                       std::uint32_t* entriesSize, std::uint32_t length) {
    entries.clear();
    auto link = current();
    if (!link) return fail("not connected");
    const auto reply = link->call(CMD_DATA_WRRQ, bufferedReadRequest(cmd, fct), m_timeoutMs);
    if (!reply.ok) return fail("buffered read: " + reply.error);
    Bytes table;
    if (reply.packet.command == CMD_DATA) {
        // With CMD_DATA the whole table, count prefix included, comes in this one reply.
        table = reply.packet.data; // small tables come at once
    } else if (reply.packet.command == CMD_ACK_OK && reply.packet.data.size() >= 5) {
        // The announced size at bytes 1–4 includes the table's 4-byte count prefix.
        const std::uint32_t size = getU32(reply.packet.data.data() + 1);
        if (size < 4 || size > kMaxTable + 4) {
            // CMD_FREE_DATA releases the terminal's buffer on every exit after a buffered read
            // began.
            command(CMD_FREE_DATA);
            return fail("table of " + std::to_string(size) + " bytes announced");
        }
        // The leading byte count first, then only the part asked for.
        const bool udp = link->udp();
        const std::uint32_t maxChunk = udp ? 16 * 1024 : 0xffc0;
        if (!readChunk(*link, 0, 4, table)) return command(CMD_FREE_DATA), false;
        const std::uint32_t total = getU32(table.data());
        if (total != size - 4) {
            command(CMD_FREE_DATA);
            return fail("table count " + std::to_string(total) + " does not match its size");
        }
        // For example, total 400, from 80 and length 40 give start 84 and end 124, so 40 bytes are
        // read after 80 zero bytes. The 64-bit sum keeps a length of 0xffffffff from wrapping and
        // caps end at 404.
        std::uint32_t start = 4 + std::min(from, total);
        const std::uint32_t end = 4 + std::uint32_t(std::min<std::uint64_t>(std::uint64_t(start - 4) + length, total));
        table.resize(4 + (start - 4), '\0'); // the skipped part stays zero; cut below
        while (start < end) {
            const std::uint32_t n = std::min(maxChunk, end - start);
            if (!readChunk(*link, start, n, table)) return command(CMD_FREE_DATA), false;
            start += n;
        }
        command(CMD_FREE_DATA);
    } else {
        return fail("buffered read: " + commandName(reply.packet.command));
    }
    if (table.size() < 4) return fail("table without its byte count");
    const std::uint32_t total = getU32(table.data());
    if (reply.packet.command == CMD_DATA && total != table.size() - 4)
        return fail("table count " + std::to_string(total) + " does not match its size");
    if (entriesSize) *entriesSize = total;
    // substr clamps length to what is there, so the default length takes every entry from `from`
    // on.
    entries = table.substr(4 + std::min<std::size_t>(from, total), length);
    return true;
}

bool Client::sendBuffer(const Bytes& data) {
    Bytes size;
    // The size is announced first, then the bytes follow in 1024-byte pieces. For example, 2500
    // bytes go as 1024, 1024 and 452, and empty data sends only the announcement.
    putU32(size, std::uint32_t(data.size()));
    if (!command(CMD_PREPARE_DATA, size)) return false;
    for (std::size_t at = 0; at < data.size(); at += 1024)
        if (!command(CMD_DATA, data.substr(at, 1024))) return false;
    return true;
}

} // namespace zk
