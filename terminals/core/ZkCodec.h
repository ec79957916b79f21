#pragma once
// Packets of the terminals' own network protocol (see terminals/ZK.md): pure functions from bytes
// to values and back, shared by the client, terminal-sim and the fuzzer. Plain C++.
//
// A packet is an 8-byte header (command, checksum, session id, reply number; 16-bit little-endian
// each) followed by its data. Over TCP every packet is preceded by 50 50 82 7d and a 32-bit
// little-endian length of header + data; over UDP a datagram is one packet.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zk {

using Bytes = std::string; // raw bytes

enum Command : std::uint16_t {
    CMD_DB_RRQ = 7,
    CMD_USER_WRQ = 8,
    CMD_USERTEMP_RRQ = 9,
    CMD_ATTLOG_RRQ = 13,
    CMD_CLEAR_ATTLOG = 15,
    CMD_DELETE_USER = 18,
    CMD_DELETE_USERTEMP = 19,
    CMD_UNLOCK = 31,
    CMD_GET_FREE_SIZES = 50,
    CMD_WRITE_LCD = 66,
    CMD_CLEAR_LCD = 67,
    CMD_TMP_WRITE = 87,
    CMD_GET_TIME = 201,
    CMD_SET_TIME = 202,
    CMD_REG_EVENT = 500,
    CMD_CONNECT = 1000,
    CMD_EXIT = 1001,
    CMD_ENABLEDEVICE = 1002,
    CMD_DISABLEDEVICE = 1003,
    CMD_POWEROFF = 1005,
    CMD_TESTVOICE = 1017,
    CMD_AUTH = 1102,
    CMD_PREPARE_DATA = 1500,
    CMD_DATA = 1501,
    CMD_FREE_DATA = 1502,
    CMD_DATA_WRRQ = 1503, // "read buffered": the terminal prepares a table for chunk reads
    CMD_DATA_RDY = 1504,  // read one chunk of the prepared table
    CMD_ACK_OK = 2000,
    CMD_ACK_ERROR = 2001,
    CMD_ACK_DATA = 2002,
    CMD_ACK_UNAUTH = 2005,
    CMD_ACK_UNKNOWN = 0xffff,
};

// Tables for CMD_DATA_WRRQ (with CMD_USERTEMP_RRQ / CMD_ATTLOG_RRQ as the table command).
constexpr std::uint32_t FCT_ATTLOG = 1;
constexpr std::uint32_t FCT_FINGERTMP = 2;
constexpr std::uint32_t FCT_USER = 5;

// Event flags (CMD_REG_EVENT mask; an event packet carries its flag in the session field).
constexpr std::uint16_t EF_ATTLOG = 1;

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kTcpPrefixSize = 8;
// Largest packet either side accepts: a chunk of 0xffc0 bytes plus headers fits with room.
constexpr std::size_t kMaxPacket = 1 << 20;
// Largest table a buffered read accepts (≈ 1.6 million 40-byte records).
constexpr std::uint32_t kMaxTable = 64u << 20;

struct Packet {
    std::uint16_t command = 0;
    std::uint16_t checksum = 0;
    std::uint16_t session = 0;
    std::uint16_t reply = 0;
    Bytes data;
};

// The protocol's checksum over header (checksum field taken as 0) and data.
std::uint16_t checksum(const Bytes& packet);
// fieldForm: the checksum is taken over the previous reply number (0 follows 65534), as the
// clients in the field send it (terminals take it); terminals answer in the plain form. A parser
// accepts either.
Bytes encodePacket(std::uint16_t command, std::uint16_t session, std::uint16_t reply, const Bytes& data,
                   bool fieldForm = false);
Bytes tcpFrame(const Bytes& packet);
// nullopt and *error when shorter than a header, or (verify) when the checksum is wrong.
std::optional<Packet> parsePacket(const Bytes& bytes, bool verify, std::string* error);

// Splits a TCP byte stream into packets.
class TcpDeframer {
public:
    enum class Status { NeedMore, Packet, Error };
    void feed(const char* bytes, std::size_t size) { m_buffer.append(bytes, size); }
    // Error: bad prefix, a length beyond kMaxPacket or below a header, or (verify) a bad checksum.
    Status next(Packet& out, bool verify, std::string* error);
    std::size_t buffered() const { return m_buffer.size(); }

private:
    Bytes m_buffer;
};

// Little-endian helpers.
void putU16(Bytes& b, std::uint16_t v);
void putU32(Bytes& b, std::uint32_t v);
std::uint16_t getU16(const char* p);
std::uint32_t getU32(const char* p);

struct Time {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const Time&) const = default;
};
// Seconds in the protocol's calendar of 12 months of 31 days from 2000 (years 2000..2099 +).
std::uint32_t encodeTime(const Time& t);
Time decodeTime(std::uint32_t value);
// Six bytes: year - 2000, month, day, hour, minute, second (realtime events).
Bytes encodeTime6(const Time& t);
Time decodeTime6(const char* p);

// A user record: 28 bytes (older firmware: numeric user id, 5-byte password, 8-byte name) or 72
// bytes (user id and name as text of 24 bytes, 8-byte password). Privilege: role << 1, bit 0 set =
// disabled.
struct User {
    std::uint16_t uid = 0;  // the terminal's own sequence number
    std::uint8_t privilege = 0;
    Bytes password;         // digits
    Bytes name;
    std::uint32_t card = 0;
    std::uint8_t group = 1;
    Bytes userId;           // the enrolment number as text
    bool operator==(const User&) const = default;
};
Bytes encodeUser(const User& u, std::size_t layout); // layout 28 or 72
std::optional<User> decodeUser(const char* p, std::size_t layout);

// An attendance record: 40 bytes (uid, 24-byte user id, verify, time, state, 8 reserved), 16 bytes
// (32-bit user id, time, verify, state, 2 reserved, 32-bit work code) or 8 bytes (16-bit user id,
// verify, time, state).
struct Record {
    std::uint16_t uid = 0;
    Bytes userId;
    std::uint8_t verify = 0;
    std::uint8_t state = 0;
    Time time;
    bool operator==(const Record&) const = default;
};
Bytes encodeRecord(const Record& r, std::size_t layout); // 40, 16 or 8
std::optional<Record> decodeRecord(const char* p, std::size_t layout);

// A table as a buffered read delivers it: 32-bit byte count of the entries, then the entries.
// The entry size follows from the count the terminal reports (CMD_GET_FREE_SIZES); when that count
// does not divide the bytes into a known layout, nullopt.
std::optional<std::size_t> tableLayout(std::uint32_t bytes, std::uint32_t count,
                                       std::initializer_list<std::size_t> layouts);

// Realtime identification (EF_ATTLOG data): 10 or 12 bytes (numeric user id of 16 or 32 bits) or
// 32 and more (24-byte user id text); then verify, state and the six-byte time.
struct AttEvent {
    Bytes userId;
    int verify = 0;
    int state = 0;
    Time time;
    bool operator==(const AttEvent&) const = default;
};
Bytes encodeAttEvent(const AttEvent& e, std::size_t layout); // 10 or 52
std::optional<AttEvent> decodeAttEvent(const Bytes& data);

// Fingerprint templates table (FCT_FINGERTMP): entries of 16-bit size (including this 6-byte head),
// 16-bit uid, finger, valid flag, template bytes.
struct StoredTemplate {
    std::uint16_t uid = 0;
    std::uint8_t finger = 0;
    std::uint8_t valid = 1;
    Bytes data;
};
Bytes encodeTemplateEntry(const StoredTemplate& t);
// nullopt when an entry runs past the end.
std::optional<std::vector<StoredTemplate>> decodeTemplateEntries(const Bytes& entries);

// Template bytes in the 354-integer form the transfer code keeps: element 0 the byte count,
// elements 1..353 four bytes each (little-endian). Templates of up to kMaxTemplateBytes fit.
constexpr std::size_t kMaxTemplateBytes = 353 * 4;
using IntTemplate = std::array<std::int32_t, 354>;
bool templateToInts(const Bytes& bytes, IntTemplate& out);         // false when too long
std::optional<Bytes> templateFromInts(const IntTemplate& ints);    // nullopt: not such a form

// CMD_DATA_WRRQ request: 1, 16-bit table command, 32-bit fct, 32-bit ext (11 bytes).
Bytes bufferedReadRequest(std::uint16_t command, std::uint32_t fct, std::uint32_t ext = 0);
struct BufferedRead {
    std::uint16_t command = 0;
    std::uint32_t fct = 0;
};
std::optional<BufferedRead> parseBufferedReadRequest(const Bytes& data);
// CMD_DATA_RDY request: 32-bit start, 32-bit size.
Bytes chunkRequest(std::uint32_t start, std::uint32_t size);

// CMD_GET_FREE_SIZES reply: 20 or more 32-bit fields; users at field 4, fingerprints at 6,
// records at 8, capacities at 14..16.
struct Sizes {
    std::uint32_t users = 0, fingers = 0, records = 0;
    std::uint32_t fingerCapacity = 0, userCapacity = 0, recordCapacity = 0;
};
Bytes encodeSizes(const Sizes& s);
std::optional<Sizes> decodeSizes(const Bytes& data);

// CMD_AUTH data for a communication key and the session the terminal gave.
Bytes commKey(std::uint32_t key, std::uint16_t session, std::uint8_t ticks = 50);

} // namespace zk
