/*
 * Keeps the current Link in a shared_ptr guarded by a mutex. Opening closes the previous line
 * first and then installs the new one. Each call copies the pointer under the lock and works on
 * that copy, so a reconnect or close on another thread cannot destroy a Link while a call is still
 * using it. The timeout and the follow-progress flag are atomics read on every call.
 */
#include "Connection.h"

#include <cstdlib>

namespace terminals {

int defaultTimeoutMs() {
    // The variable must parse as a number in 1..3,599,999 ms; "0", "abc" or "5000000" all fall
    // back to 3000.
    if (const char* env = std::getenv("TERMINAL_TIMEOUT_MS")) {
        if (auto v = toInt(env); v && *v > 0 && *v < 3'600'000) return static_cast<int>(*v);
    }
    return 3000;
}

std::string serialDevicePath(const std::string& pattern, int port) {
    std::string out = pattern;
    const auto at = out.find("%1");
    // Only the first "%1" is replaced; a pattern without it is returned unchanged.
    if (at != std::string::npos) out.replace(at, 2, std::to_string(port - 1));
    return out;
}

bool Connection::install(std::unique_ptr<Link> link, Link::EventHandler onEvent, Link::LostHandler onLost) {
    // A failed open yields a null link whose error text Link already wrote, so only false remains
    // to report here.
    if (!link) return false;
    // The reader thread is started before the link becomes current, so events or a loss can arrive
    // before the swap below.
    link->start(std::move(onEvent), std::move(onLost));
    std::lock_guard lock(m_mutex);
    m_link = std::move(link);
    return true;
}

bool Connection::openTcp(const std::string& host, int port, Link::EventHandler onEvent,
                         Link::LostHandler onLost, std::string* error) {
    close();
    return install(Link::connectTcp(host, port, timeoutMs(), error), std::move(onEvent), std::move(onLost));
}

bool Connection::openDevice(const std::string& path, int baudRate, Link::EventHandler onEvent,
                            Link::LostHandler onLost, std::string* error) {
    close();
    return install(Link::openDevice(path, baudRate, error), std::move(onEvent), std::move(onLost));
}

void Connection::close() {
    std::shared_ptr<Link> old;
    {
        std::lock_guard lock(m_mutex);
        // The link is taken out under the lock but closed outside it, because Link::close joins
        // the reader thread and must not block other threads that only want current().
        old.swap(m_link);
    }
    if (old) old->close();
}

std::shared_ptr<Link> Connection::current() const {
    std::lock_guard lock(m_mutex);
    return m_link;
}

bool Connection::alive() const {
    auto link = current();
    return link && link->alive();
}

Link::Reply Connection::call(const std::string& op, const Fields& args) const {
    return call(op, args, timeoutMs());
}

Link::Reply Connection::call(const std::string& op, const Fields& args, int timeoutMs) const {
    auto link = current();
    if (!link) {
        Link::Reply r;
        r.error = "not connected";
        return r;
    }
    // The call runs on the copied pointer without holding m_mutex, so a long wait does not block
    // close() or a reconnect.
    return link->call(op, args, timeoutMs, m_followProgress);
}

Link::Reply Connection::callAndClose(const std::string& op, const Fields& args) {
    // Without a live link the reply keeps this error, yet the connection is still closed below.
    Link::Reply reply;
    reply.error = "not connected";
    if (auto link = current(); link && link->alive()) {
        link->expectClose();
        reply = link->call(op, args, timeoutMs(), m_followProgress);
    }
    close();
    return reply;
}

} // namespace terminals
