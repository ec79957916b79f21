#pragma once
// The current line to one terminal, replaced on reconnect. Calls in progress keep the line they
// started on alive; a new connect closes the previous line first.
#include "Link.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace terminals {

// Default call timeout: 3000 ms, or the value of the environment variable
// TERMINAL_TIMEOUT_MS when it holds a positive number.
int defaultTimeoutMs();

// "%1" in the pattern becomes port - 1 ("/dev/ttyS%1", port 1 -> "/dev/ttyS0").
std::string serialDevicePath(const std::string& pattern, int port);

class Connection {
public:
    ~Connection() { close(); }

    bool openTcp(const std::string& host, int port, Link::EventHandler onEvent, Link::LostHandler onLost,
                 std::string* error);
    bool openDevice(const std::string& path, int baudRate, Link::EventHandler onEvent,
                    Link::LostHandler onLost, std::string* error);
    void close();
    bool alive() const;
    Link::Reply call(const std::string& op, const Fields& args) const;
    Link::Reply call(const std::string& op, const Fields& args, int timeoutMs) const;
    // A request after which the terminal closes the line (disconnect, power off); then closes ours.
    Link::Reply callAndClose(const std::string& op, const Fields& args);

    int timeoutMs() const { return m_timeoutMs.load(); }
    // Calls wait as long as the reply keeps arriving: the timeout counts from the last byte read
    // (Link::call with followProgress).
    void setWaitFollowsProgress(bool on) { m_followProgress = on; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms > 0 ? ms : 1; }

private:
    bool install(std::unique_ptr<Link> link, Link::EventHandler onEvent, Link::LostHandler onLost);
    std::shared_ptr<Link> current() const;

    mutable std::mutex m_mutex;
    std::shared_ptr<Link> m_link;
    std::atomic<int> m_timeoutMs{defaultTimeoutMs()};
    std::atomic<bool> m_followProgress{false};
};

} // namespace terminals
