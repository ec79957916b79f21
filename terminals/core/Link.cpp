/*
 * Owns one non-blocking file descriptor, a TCP socket or a serial device, and a wake pipe. A
 * reader thread polls both, decodes incoming frames, completes waiting calls by request id, hands
 * event frames to onEvent, and on any failure fails all pending calls and reports the loss once
 * through onLost. call registers a Pending on its own stack under m_mutex, writes the request
 * under m_writeMutex, and waits on the condition variable until the reader marks it done or the
 * deadline passes. close wakes the reader through the pipe, joins it, fails what is still pending,
 * and only then closes the descriptors. start must run before any reply can arrive.
 */
#include "Link.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace terminals {

namespace {

using SteadyClock = std::chrono::steady_clock;

int remainingMs(SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    // Clamping matters because poll treats a negative timeout as waiting forever.
    return left < 0 ? 0 : static_cast<int>(left);
}

bool setNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Rates not listed, such as 14400, map to B0, which openDevice takes as "keep the device's current
// speed".
speed_t baudConstant(int baud) {
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B0;
    }
}

// Connects one resolved address within the deadline; -1 on failure.
int connectOne(const addrinfo* ai, SteadyClock::time_point deadline, std::string* error) {
    // SOCK_CLOEXEC keeps the socket out of programs started with exec.
    int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) {
        *error = std::strerror(errno);
        return -1;
    }
    setNonBlocking(fd);
    // On a non-blocking socket connect usually returns EINPROGRESS; writability then signals
    // completion, and SO_ERROR tells whether it succeeded.
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) != 0) {
        if (errno != EINPROGRESS) {
            *error = std::strerror(errno);
            ::close(fd);
            return -1;
        }
        pollfd p{fd, POLLOUT, 0};
        int r;
        do {
            // After EINTR the wait restarts with the time still left, not the full timeout.
            r = ::poll(&p, 1, remainingMs(deadline));
        } while (r < 0 && errno == EINTR);
        if (r <= 0) {
            *error = r == 0 ? "connect timed out" : std::strerror(errno);
            ::close(fd);
            return -1;
        }
        int soError = 0;
        socklen_t len = sizeof soError;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
        if (soError != 0) {
            *error = std::strerror(soError);
            ::close(fd);
            return -1;
        }
    }
    int one = 1;
    // TCP_NODELAY sends small request frames at once instead of holding them back to batch them.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

} // namespace

std::unique_ptr<Link> Link::connectTcp(const std::string& host, int port, int timeoutMs, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    if (host.empty() || port <= 0 || port > 65535) {
        *error = "invalid address or port";
        return nullptr;
    }
    // One deadline covers every resolved address: with 3000 ms and a first address that takes 2500
    // ms to fail, the second gets about 500 ms. Name resolution itself is not bounded by it.
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (rc != 0) {
        *error = gai_strerror(rc);
        return nullptr;
    }
    int fd = -1;
    // The loop stops at the first connected socket, at the end of the list, or once the deadline
    // has passed.
    for (addrinfo* ai = list; ai && fd < 0 && remainingMs(deadline) > 0; ai = ai->ai_next)
        fd = connectOne(ai, deadline, error);
    freeaddrinfo(list);
    if (fd < 0) {
        // The error is still empty when no address was tried because the time was already used up.
        if (error->empty()) *error = "connect timed out";
        return nullptr;
    }
    return std::unique_ptr<Link>(new Link(fd));
}

std::unique_ptr<Link> Link::openDevice(const std::string& path, int baudRate, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    // O_NOCTTY keeps the device from becoming the process's controlling terminal.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    termios tio{};
    // If the descriptor has no terminal attributes, it is used as it is, without raw mode or
    // speed.
    if (tcgetattr(fd, &tio) == 0) {
        // Raw mode turns off line editing, echo and character translation, so frame bytes pass
        // through unchanged; CLOCAL ignores modem control lines and CREAD enables the receiver.
        cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        if (const speed_t speed = baudConstant(baudRate); speed != B0) cfsetspeed(&tio, speed);
        if (tcsetattr(fd, TCSANOW, &tio) != 0) {
            *error = path + ": " + std::strerror(errno);
            ::close(fd);
            return nullptr;
        }
    }
    return std::unique_ptr<Link>(new Link(fd));
}

Link::Link(int fd) : m_fd(fd) {
    setNonBlocking(m_fd);
    // If the pipe cannot be made, both ends stay -1 and the reader polls the device alone.
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) m_wake[0] = m_wake[1] = -1;
}

Link::~Link() {
    close();
}

void Link::start(EventHandler onEvent, LostHandler onLost) {
    m_onEvent = std::move(onEvent);
    m_onLost = std::move(onLost);
    // The thread captures this; close(), which the destructor also runs, joins it before the
    // descriptors go away.
    m_reader = std::thread([this] { readerLoop(); });
}

void Link::close() {
    if (m_wake[1] >= 0) {
        const char c = 'x';
        [[maybe_unused]] auto n = ::write(m_wake[1], &c, 1);
    }
    // Set before the join, so the reader's final exchange finds it taken and onLost is not called
    // for this close.
    m_lostReported = true; // a deliberate close is not a lost connection
    // A close from the reader thread itself, for example inside a handler, cannot join its own
    // thread, so the join is skipped there.
    if (m_reader.joinable() && m_reader.get_id() != std::this_thread::get_id()) m_reader.join();
    markDead("connection closed");
    // Taking the write mutex keeps writeAll from sending on a descriptor that is being closed or
    // reused.
    std::lock_guard lock(m_writeMutex);
    for (int* fd : {&m_fd, &m_wake[0], &m_wake[1]}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

void Link::markDead(const std::string& why) {
    // The flag is set before the lock is taken; call() checks it again under the lock, so a
    // request registered after this sweep still fails at once.
    m_dead = true;
    std::lock_guard lock(m_mutex);
    // Only unfinished calls are failed; a reply that already arrived stays intact.
    for (auto& [id, pending] : m_pending) {
        if (!pending->done) {
            pending->done = true;
            pending->reply.ok = false;
            pending->reply.error = why;
        }
    }
    m_cv.notify_all();
}

void Link::readerLoop() {
    FrameDecoder decoder;
    char buf[65536];
    std::string why = "connection lost";
    for (;;) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // No timeout: only data, an error or the wake pipe ends the wait.
        const int r = ::poll(fds, m_wake[0] >= 0 ? 2 : 1, -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            break;
        }
        // The pipe is checked before any data is read, so a close wins even when device bytes are
        // waiting too.
        if (fds[1].revents) return; // close() asked us to stop; it marks the link dead itself
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) {
            why = n == 0 ? "connection closed by terminal" : std::strerror(errno);
            break;
        }
        // Stored as a raw steady-clock count in an atomic; call() reads it to extend a wait while
        // a reply is still arriving.
        m_lastInputNs = SteadyClock::now().time_since_epoch().count();
        decoder.feed(buf, static_cast<std::size_t>(n));
        Fields frame;
        FrameDecoder::Status st;
        bool bad = false;
        // One read can carry several frames; a partial frame stays in the decoder until the next
        // feed.
        while ((st = decoder.next(frame)) == FrameDecoder::Status::Frame) {
            // A reply frame holds the marker, the request id, then "OK" followed by values, or a
            // refusal with an optional reason: ["R", "5", "OK", "a", "b"] gives values {"a", "b"}.
            if (frame[0] == kReply && frame.size() >= 3) {
                const auto id = toInt(frame[1]);
                std::lock_guard lock(m_mutex);
                // An id that does not parse maps to end() and the frame is dropped like a late
                // reply.
                auto it = id ? m_pending.find(static_cast<unsigned long long>(*id)) : m_pending.end();
                if (it != m_pending.end() && !it->second->done) {
                    Reply& reply = it->second->reply;
                    reply.ok = frame[2] == "OK";
                    if (reply.ok)
                        reply.values.assign(frame.begin() + 3, frame.end());
                    else
                        reply.error = frame.size() > 3 ? frame[3] : "terminal refused";
                    it->second->done = true;
                    m_cv.notify_all();
                }
                // A reply nobody waits for any more (timed out) is dropped.
            } else if (frame[0] == kEvent && frame.size() >= 2) {
                // The event handler runs on the reader thread without m_mutex held.
                if (m_onEvent) m_onEvent(Fields(frame.begin() + 1, frame.end()));
            } else {
                // Any frame that is neither a reply nor an event ends the connection.
                bad = true;
                break;
            }
        }
        if (bad || st == FrameDecoder::Status::Error) {
            why = bad ? "unexpected message" : decoder.error();
            break;
        }
    }
    // Decide before waking the callers: a caller that sees its call fail may close the link at
    // once, and that deliberate close must not hide a loss that already happened.
    const bool report = !m_lostReported.exchange(true);
    markDead(why);
    if (report && m_onLost) m_onLost();
}

// One deadline covers the whole write, across partial sends and waits for writability.
bool Link::writeAll(const std::string& bytes, int timeoutMs) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    std::lock_guard lock(m_writeMutex);
    if (m_fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL stops a write to a closed socket from raising SIGPIPE; on a serial device
        // send fails with ENOTSOCK and plain write is used instead.
        const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == ENOTSOCK) {
            const ssize_t w = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (w > 0) {
                done += static_cast<std::size_t>(w);
                continue;
            }
            if (w < 0 && errno != EAGAIN && errno != EINTR) return false;
        } else if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        pollfd p{m_fd, POLLOUT, 0};
        const int left = remainingMs(deadline);
        if (left == 0 || ::poll(&p, 1, left) == 0) return false;
    }
    return true;
}

Link::Reply Link::call(const std::string& op, const Fields& args, int timeoutMs, bool followProgress) {
    Reply failed;
    // A cheap check without the lock; the one below, under the lock, settles the race with
    // markDead.
    if (m_dead) {
        failed.error = "not connected";
        return failed;
    }
    Pending pending;
    unsigned long long id;
    {
        std::lock_guard lock(m_mutex);
        // markDead sets the flag before it takes this lock: a request registered after its sweep
        // sees the flag here instead of waiting for its timeout.
        if (m_dead) {
            failed.error = "not connected";
            return failed;
        }
        // Ids increase per link, so a late reply to an earlier request can never complete a newer
        // one.
        id = m_nextId++;
        // The Pending lives in this stack frame; it is erased under the lock before return, so the
        // reader never touches it afterwards.
        m_pending[id] = &pending;
    }
    Fields fields;
    fields.reserve(args.size() + 3);
    fields.emplace_back(kRequest);
    fields.push_back(num(static_cast<long long>(id)));
    fields.push_back(op);
    fields.insert(fields.end(), args.begin(), args.end());
    const std::string frame = encodeFrame(fields);
    const auto limit = std::chrono::milliseconds(timeoutMs);
    // The deadline is taken before writing, so time spent sending counts against the wait for the
    // reply.
    auto deadline = SteadyClock::now() + limit;
    bool sent = !frame.empty() && writeAll(frame, timeoutMs);
    const auto sentAt = SteadyClock::now();
    std::unique_lock lock(m_mutex);
    // With limit 3000 ms and the request sent at 0, the first wait ends at 3000; a byte at 2500
    // moves the end to 5500. If nothing more arrives, the next timeout gives 5500 again, which is
    // not later, and the loop stops. Bytes from before the send do not count, because of the max
    // with sentAt.
    while (sent && !m_cv.wait_until(lock, deadline, [&] { return pending.done; }) && followProgress) {
        // Bytes that came in since the request went out move the end of the wait.
        const SteadyClock::time_point lastInput{SteadyClock::duration(m_lastInputNs.load())};
        const auto next = std::max(lastInput, sentAt) + limit;
        if (next <= deadline) break;
        deadline = next;
    }
    // The lock is still held here, so the reader cannot be filling this entry while it is removed.
    m_pending.erase(id);
    // done may also have been set by markDead, in which case the reply carries ok false and the
    // loss reason.
    if (pending.done) return pending.reply;
    failed.error = frame.empty() ? "request too large"
                   : sent        ? "terminal did not answer in time"
                                 : "send failed";
    return failed;
}

} // namespace terminals
