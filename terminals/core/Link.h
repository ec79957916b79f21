#pragma once
// One connection to a terminal over a file descriptor (TCP socket or serial device) speaking
// the frame protocol. A reader thread takes replies and pushed events off the line; calls from
// any thread are matched to their replies by id and time out. Plain C++ (no Qt).
#include "Wire.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace terminals {

class Link {
public:
    struct Reply {
        bool ok = false;   // the terminal answered OK
        Fields values;     // values after OK
        std::string error; // terminal's ERR text, or what went wrong locally
    };
    using EventHandler = std::function<void(Fields)>; // fields after "E"
    using LostHandler = std::function<void()>;

    // Connects within timeoutMs; nullptr and *error on failure.
    static std::unique_ptr<Link> connectTcp(const std::string& host, int port, int timeoutMs,
                                            std::string* error);
    // Opens a serial device (raw mode at the given baud rate; 0 keeps the current rate).
    static std::unique_ptr<Link> openDevice(const std::string& path, int baudRate, std::string* error);

    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Starts the reader thread. Handlers run on the reader thread.
    void start(EventHandler onEvent = {}, LostHandler onLost = {});
    // Sends a request and waits up to timeoutMs for its reply. Safe from any thread. With
    // followProgress the wait follows what is arriving: it ends only after timeoutMs without a byte
    // from the terminal, so a long reply on a slow line is waited for as long as it keeps coming.
    Reply call(const std::string& op, const Fields& args, int timeoutMs, bool followProgress = false);
    bool alive() const { return !m_dead.load(); }
    // The next request makes the terminal close the line: its closing is not a lost connection.
    void expectClose() { m_lostReported = true; }
    // Closes the line and stops the reader thread (not from a handler).
    void close();

private:
    explicit Link(int fd);
    void readerLoop();
    void markDead(const std::string& why);
    bool writeAll(const std::string& bytes, int timeoutMs);

    struct Pending {
        bool done = false;
        Reply reply;
    };

    int m_fd = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_reader;
    std::atomic<bool> m_dead{false};
    std::atomic<bool> m_lostReported{false};
    std::atomic<long long> m_lastInputNs{0}; // steady clock of the last bytes read
    std::mutex m_writeMutex;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::map<unsigned long long, Pending*> m_pending;
    unsigned long long m_nextId = 1;
    EventHandler m_onEvent;
    LostHandler m_onLost;
};

} // namespace terminals
