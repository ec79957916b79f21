#pragma once
// The request level of the terminals' own protocol, shared by ZkOnlineTerminal and ZkCardTerminal:
// connect with the communication key, plain commands, buffered table reads in chunks and buffered
// writes. Safe from any thread; the line is replaced on reconnect. Plain C++ (no Qt).
#include "ZkLink.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace zk {

class Client {
public:
    ~Client() { close(); }

    // Opens the line and connects; with a key, authenticates when the terminal asks for it.
    bool connect(bool udp, const std::string& host, int port, std::uint32_t key, Link::EventHandler onEvent,
                 Link::LostHandler onLost);
    // Sends `command` (CMD_EXIT, CMD_POWEROFF, or 0 for none) and closes the line; true when the
    // terminal acknowledged the command.
    bool close(std::uint16_t command = 0);
    bool alive() const;

    // A request answered by CMD_ACK_OK (or CMD_DATA / CMD_ACK_DATA carrying data into *out).
    bool command(std::uint16_t command, const Bytes& data = {}, Bytes* out = nullptr);
    // A buffered table read: the table's entries (without the leading byte count), `length` bytes
    // from byte `from` of the entries on. *entriesSize receives the size of all entries.
    bool readTable(std::uint16_t command, std::uint32_t fct, Bytes& entries, std::uint32_t from = 0,
                   std::uint32_t* entriesSize = nullptr, std::uint32_t length = 0xffffffffu);
    // Hands bytes to the terminal for a following write command (CMD_PREPARE_DATA, CMD_DATA).
    bool sendBuffer(const Bytes& data);
    bool sizes(Sizes& out);

    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms > 0 ? ms : 1; }
    std::string lastError() const;

private:
    std::shared_ptr<Link> current() const;
    bool fail(const std::string& why);
    bool readChunk(Link& link, std::uint32_t start, std::uint32_t size, Bytes& out);

    mutable std::mutex m_mutex;
    std::shared_ptr<Link> m_link;
    std::atomic<int> m_timeoutMs{3000};
    std::string m_lastError;
};

// Default call timeout as for our own protocol (TERMINAL_TIMEOUT_MS or 3000 ms).
int defaultTimeoutMs();

} // namespace zk
