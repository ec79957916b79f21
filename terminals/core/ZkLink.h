#pragma once
// One line to a terminal speaking the terminals' own protocol, over TCP or UDP. Only moves
// packets: a reader thread takes packets off the line, hands realtime events to a handler and
// the replies to the call waiting for their reply number. Plain C++ (no Qt).
#include "ZkCodec.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zk {

class Link {
public:
    struct Reply {
        bool ok = false;             // a reply arrived (whatever its command)
        Packet packet;               // the (last) reply packet
        std::vector<Packet> packets; // with collect: every packet of the reply, in order
        std::string error;           // what went wrong locally
    };
    using EventHandler = std::function<void(const Packet&)>;
    using LostHandler = std::function<void(const std::string& why)>;

    // Connects (TCP) or opens a socket bound to the terminal's address (UDP) within timeoutMs.
    static std::unique_ptr<Link> open(bool udp, const std::string& host, int port, int timeoutMs,
                                      std::string* error);
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Starts the reader thread; handlers run on it.
    void start(EventHandler onEvent = {}, LostHandler onLost = {});
    // The session the terminal gave on connect: later replies must carry it.
    void setSession(std::uint16_t session) { m_session = session; }
    std::uint16_t session() const { return m_session; }

    // Sends a request with the next reply number and waits for its reply. The timeout counts from
    // the last bytes that arrived (a long reply on a slow line is waited for while it moves). With collect, packets carrying the reply number are
    // gathered up to the one that ends the reply: CMD_ACK_OK/an error after CMD_PREPARE_DATA, or the
    // first packet otherwise.
    Reply call(std::uint16_t command, const Bytes& data, int timeoutMs, bool collect = false);
    // Sends a packet that gets no reply (an acknowledgement).
    void post(std::uint16_t command, std::uint16_t reply, const Bytes& data = {});
    bool alive() const { return !m_dead.load(); }
    bool udp() const { return m_udp; }
    // The terminal will close the line after the next request: not a lost connection.
    void expectClose() { m_lostReported = true; }
    void close();

private:
    Link(int fd, bool udp);
    void readerLoop();
    void onPacket(Packet p);
    void markDead(const std::string& why);
    bool sendPacket(const Bytes& packet);

    struct Pending {
        bool collect = false;
        bool prepared = false; // CMD_PREPARE_DATA seen: the reply goes on until CMD_ACK_OK
        bool done = false;
        long long lastNs = 0;
        Reply reply;
    };

    int m_fd = -1;
    bool m_udp = false;
    int m_wake[2] = {-1, -1};
    std::thread m_reader;
    std::atomic<bool> m_dead{false};
    std::atomic<bool> m_lostReported{false};
    std::atomic<std::uint16_t> m_session{0};
    std::mutex m_writeMutex;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::map<std::uint16_t, Pending*> m_pending;
    std::uint16_t m_nextReply = 0;
    std::string m_deadReason;
    EventHandler m_onEvent;
    LostHandler m_onLost;
};

// Logs a reason why a terminal's packet or line was refused (standard error, one line).
void logRefused(const std::string& what);

} // namespace zk
