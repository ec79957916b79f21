/*
 * Owns one socket to a terminal and a reader thread that turns incoming bytes into packets for
 * waiting calls or for the event handler. call registers a Pending on its own stack under m_mutex,
 * keyed by its reply number, sends the packet and sleeps on m_cv until onPacket completes it, the
 * line dies, or the idle deadline passes. open connects and tunes the socket, start launches the
 * reader, and close wakes the reader through a pipe, joins it, marks the link dead and releases
 * the descriptors. markDead is where the link ends: it wakes every waiting call and reports the
 * loss at most once.
 */
#include "ZkLink.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zk {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A steady clock, so deadlines do not shift when the wall clock is set.
long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now().time_since_epoch()).count();
}

// error must be non-null; the socket is non-blocking, so a TCP connect normally returns
// EINPROGRESS, completion is awaited by poll for timeoutMs and then confirmed through SO_ERROR.
int connectOne(const addrinfo* ai, bool udp, int timeoutMs, std::string* error) {
    const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
    if (fd < 0) {
        *error = std::strerror(errno);
        return -1;
    }
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) return fd;
    // A UDP connect only fixes the peer and finishes at once, so any failure there is final.
    if (udp || errno != EINPROGRESS) {
        *error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    pollfd p{fd, POLLOUT, 0};
    int err = 0;
    socklen_t len = sizeof err;
    if (::poll(&p, 1, timeoutMs) != 1 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
        *error = err ? std::strerror(err) : "connect timed out";
        ::close(fd);
        return -1;
    }
    // The descriptor stays non-blocking; sendPacket and readerLoop handle EAGAIN.
    return fd;
}

} // namespace

void logRefused(const std::string& what) {
    std::cerr << "terminal line: " << what << std::endl;
}

std::unique_ptr<Link> Link::open(bool udp, const std::string& host, int port, int timeoutMs, std::string* error) {
    std::string dummy;
    // Lets the rest of open write *error unconditionally.
    if (!error) error = &dummy;
    if (port <= 0 || port > 65535) {
        *error = "bad port";
        return nullptr;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = udp ? SOCK_DGRAM : SOCK_STREAM;
    addrinfo* list = nullptr;
    if (const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list); rc != 0) {
        *error = ::gai_strerror(rc);
        return nullptr;
    }
    int fd = -1;
    // Tries each resolved address in order, stopping at the first that connects; when all fail,
    // *error holds the last address's reason.
    for (addrinfo* ai = list; ai && fd < 0; ai = ai->ai_next)
        fd = connectOne(ai, udp, timeoutMs, error);
    ::freeaddrinfo(list);
    if (fd < 0) return nullptr;
    if (!udp) {
        // TCP_NODELAY sends each small request at once instead of waiting to coalesce it with
        // later data.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    } else {
        const int size = 4 << 20; // a chunk arrives as a burst of datagrams
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    // The link is not reading yet; start must follow for replies to arrive.
    return std::unique_ptr<Link>(new Link(fd, udp));
}

Link::Link(int fd, bool udp) : m_fd(fd), m_udp(udp) {
    // Without the pipe both ends are -1, and the reader then polls the socket alone.
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) m_wake[0] = m_wake[1] = -1;
}

Link::~Link() {
    close();
}

void Link::start(EventHandler onEvent, LostHandler onLost) {
    m_onEvent = std::move(onEvent);
    m_onLost = std::move(onLost);
    // The thread captures this, so the Link must stay alive until close joins it, which the
    // destructor does.
    m_reader = std::thread([this] { readerLoop(); });
}

void Link::close() {
    // One byte on the pipe makes the reader's poll return and its loop exit.
    if (m_wake[1] >= 0) {
        const char c = 0;
        (void)!::write(m_wake[1], &c, 1);
    }
    // Set before markDead so a deliberate close never calls onLost.
    m_lostReported = true;
    // Not joined when close runs on the reader thread itself, since a thread cannot join itself.
    if (m_reader.joinable() && m_reader.get_id() != std::this_thread::get_id()) m_reader.join();
    markDead("closed");
    // The write mutex keeps a concurrent sendPacket off the descriptor while it is closed; a
    // second close finds every descriptor at -1 and markDead already done.
    std::lock_guard w(m_writeMutex);
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    for (int& f : m_wake)
        if (f >= 0) {
            ::close(f);
            f = -1;
        }
}

bool Link::sendPacket(const Bytes& packet) {
    const Bytes bytes = m_udp ? packet : tcpFrame(packet);
    std::lock_guard lock(m_writeMutex);
    if (m_fd < 0 || m_dead) return false;
    std::size_t sent = 0;
    // TCP may accept only part of the bytes per send, so the loop resumes at sent; a UDP datagram
    // goes out in a single send.
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a broken connection into an error return instead of SIGPIPE.
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += std::size_t(n);
            if (m_udp) break;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{m_fd, POLLOUT, 0};
            // A socket not writable within 1000 ms fails the send.
            if (::poll(&p, 1, 1000) <= 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

void Link::post(std::uint16_t command, std::uint16_t reply, const Bytes& data) {
    // Sent without waiting for an answer, with the current session; onPacket uses it to
    // acknowledge events under the terminal's reply number.
    sendPacket(encodePacket(command, m_session, reply, data, true));
}

Link::Reply Link::call(std::uint16_t command, const Bytes& data, int timeoutMs, bool collect) {
    Pending pending;
    pending.collect = collect;
    std::uint16_t reply = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_dead) {
            pending.reply.error = m_deadReason.empty() ? "not connected" : m_deadReason;
            return pending.reply;
        }
        // A connect restarts numbering at 0 and is sent with session 0.
        if (command == CMD_CONNECT) m_nextReply = 0;
        reply = m_nextReply;
        // Numbers run 0..0xfffe and then wrap to 0, the cycle previousReply steps back on.
        m_nextReply = std::uint16_t(m_nextReply == 0xfffe ? 0 : m_nextReply + 1);
        pending.lastNs = nowNs();
        // Pending lives in this stack frame; every return after this point erases it from
        // m_pending first, so onPacket never reaches a finished frame.
        m_pending[reply] = &pending;
    }
    const std::uint16_t session = command == CMD_CONNECT ? 0 : m_session.load();
    if (!sendPacket(encodePacket(command, session, reply, data, true))) {
        std::lock_guard lock(m_mutex);
        m_pending.erase(reply);
        pending.reply.error = "could not send";
        return pending.reply;
    }
    std::unique_lock lock(m_mutex);
    const long long limitNs = static_cast<long long>(timeoutMs) * 1000000LL;
    while (!pending.done && !m_dead) {
        // The deadline counts from lastNs, which onPacket and the reader refresh on each arrival,
        // so timeoutMs bounds silence, not the whole call: at 3000 ms, a reply arriving as one
        // packet per second keeps the call waiting.
        const long long left = pending.lastNs + limitNs - nowNs();
        if (left <= 0) break;
        m_cv.wait_for(lock, std::chrono::nanoseconds(left));
    }
    m_pending.erase(reply);
    if (!pending.done) {
        pending.reply.ok = false;
        pending.reply.error = m_dead ? (m_deadReason.empty() ? "connection lost" : m_deadReason)
                                     : "no reply within " + std::to_string(timeoutMs) + " ms";
    }
    return pending.reply;
}

void Link::onPacket(Packet p) {
    // Events are acknowledged under their own reply number and handed to the handler without
    // taking m_mutex; they never complete a call.
    if (p.command == CMD_REG_EVENT) {
        post(CMD_ACK_OK, p.reply);
        if (m_onEvent) m_onEvent(p);
        return;
    }
    std::lock_guard lock(m_mutex);
    auto it = m_pending.find(p.reply);
    if (it == m_pending.end()) {
        logRefused("reply " + std::to_string(p.reply) + " answers no request; dropped");
        return;
    }
    // While the session is still 0, replies of any session are accepted.
    if (m_session != 0 && p.session != m_session) {
        logRefused("reply for session " + std::to_string(p.session) + " on session " +
                   std::to_string(m_session.load()) + "; dropped");
        return;
    }
    Pending& pending = *it->second;
    pending.lastNs = nowNs();
    if (!pending.collect) {
        pending.reply.packet = std::move(p);
        pending.reply.ok = pending.done = true;
    } else {
        const bool first = pending.reply.packets.empty();
        if (p.command == CMD_PREPARE_DATA) pending.prepared = true;
        // In collect mode the first packet ends the call unless it is CMD_PREPARE_DATA, and later
        // ones continue while CMD_DATA or CMD_PREPARE_DATA: PREPARE_DATA, DATA, DATA, ACK_OK
        // yields four packets with ACK_OK as packet.
        const bool ends = first ? p.command != CMD_PREPARE_DATA
                                : (p.command != CMD_DATA && p.command != CMD_PREPARE_DATA);
        pending.reply.packets.push_back(p);
        if (ends) {
            pending.reply.packet = std::move(p);
            pending.reply.ok = pending.done = true;
        }
    }
    m_cv.notify_all();
}

void Link::markDead(const std::string& why) {
    {
        std::lock_guard lock(m_mutex);
        // Only the first reason is kept; later calls return here.
        if (m_dead) return;
        m_deadReason = why;
        m_dead = true;
    }
    m_cv.notify_all();
    // exchange lets onLost run at most once, on the calling thread and outside m_mutex.
    if (!m_lostReported.exchange(true)) {
        logRefused("line closed: " + why);
        if (m_onLost) m_onLost(why);
    }
}

void Link::readerLoop() {
    TcpDeframer deframer;
    std::string buffer(m_udp ? 65536 : 65536, '\0');
    for (;;) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        const int rc = ::poll(fds, m_wake[0] >= 0 ? 2 : 1, -1);
        if (rc < 0 && errno == EINTR) continue;
        // The wake byte ends the loop without markDead, which close calls itself.
        if (rc < 0 || (fds[1].revents & POLLIN)) return;
        const ssize_t n = ::recv(m_fd, buffer.data(), buffer.size(), 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (m_udp) {
            if (n < 0) {
                // ICMP "port unreachable" from a closed terminal: the calls fail by their timeout.
                if (errno == ECONNREFUSED) continue;
                markDead(std::strerror(errno));
                return;
            }
            std::string error;
            // Each datagram is one packet; a bad one is logged and skipped while the line stays
            // up.
            auto p = parsePacket(buffer.substr(0, std::size_t(n)), true, &error);
            if (!p) {
                logRefused("datagram dropped: " + error);
                continue;
            }
            onPacket(std::move(*p));
            continue;
        }
        // A TCP read of 0 bytes means the peer closed the connection.
        if (n <= 0) {
            markDead(n == 0 ? "connection closed by the terminal" : std::strerror(errno));
            return;
        }
        {
            // A long packet on a slow line: the waits count from the last bytes, not packets.
            std::lock_guard lock(m_mutex);
            const long long now = nowNs();
            for (auto& [reply, pending] : m_pending)
                pending->lastNs = now;
        }
        // Bytes of an incomplete packet wait in the deframer until later reads complete it.
        deframer.feed(buffer.data(), std::size_t(n));
        for (;;) {
            Packet p;
            std::string error;
            const auto st = deframer.next(p, true, &error);
            if (st == TcpDeframer::Status::NeedMore) break;
            // A framing or checksum error marks the line dead instead of skipping ahead in the
            // stream.
            if (st == TcpDeframer::Status::Error) {
                markDead(error);
                return;
            }
            onPacket(std::move(p));
        }
    }
}

} // namespace zk
