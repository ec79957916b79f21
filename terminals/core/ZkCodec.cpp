/*
 * Converts between protocol values and their little-endian byte forms: packet headers and
 * checksums, TCP framing, the two time encodings, user, record, event and template entries,
 * buffered-read and sizes requests, and the authentication data. Every function is stateless
 * except TcpDeframer, which keeps unconsumed stream bytes between feed and next. Decoders that
 * take a raw pointer read a fixed number of bytes for the given layout, so callers must supply at
 * least that many; decoders that take Bytes check the size themselves. encodePacket and
 * parsePacket share checksum and previousReply, so a packet built in either checksum form parses
 * back.
 */
#include "ZkCodec.h"

#include <algorithm>
#include <cstring>

namespace zk {

void putU16(Bytes& b, std::uint16_t v) {
    b.push_back(char(v & 0xff));
    b.push_back(char(v >> 8));
}
// The low 16-bit half goes first, so 0x11223344 becomes the bytes 44 33 22 11.
void putU32(Bytes& b, std::uint32_t v) {
    putU16(b, std::uint16_t(v & 0xffff));
    putU16(b, std::uint16_t(v >> 16));
}
// Each byte passes through uint8_t before shifting, so a negative char does not sign-extend into
// the high bits.
std::uint16_t getU16(const char* p) {
    return std::uint16_t(std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8);
}
std::uint32_t getU32(const char* p) {
    return std::uint32_t(getU16(p)) | std::uint32_t(getU16(p + 2)) << 16;
}

namespace {

// Fixed-size text field: cut or padded with NULs.
void putText(Bytes& b, const Bytes& text, std::size_t size) {
    // substr cuts to size and resize pads with NULs, so the field is always exactly size bytes; a
    // text of exactly size bytes carries no terminating NUL.
    Bytes f = text.substr(0, size);
    f.resize(size, '\0');
    b += f;
}
// Text up to the first NUL.
Bytes getText(const char* p, std::size_t size) {
    // memchr searches only within size bytes, so a field filled to its end without a NUL yields
    // all size bytes.
    const char* end = static_cast<const char*>(std::memchr(p, 0, size));
    return Bytes(p, end ? std::size_t(end - p) : size);
}

} // namespace

std::uint16_t checksum(const Bytes& packet) {
    // Ones'-complement style sum of 16-bit words (checksum field as 0), folded at 0xffff.
    long sum = 0;
    std::size_t i = 0;
    // Offset 2 is the checksum field, counted as 0 so the same sum serves both building
    // (placeholder) and verifying (received value); subtracting 0xffff on overflow adds the carry
    // back into the low 16 bits.
    for (; i + 1 < packet.size(); i += 2) {
        sum += (i == 2) ? 0 : getU16(packet.data() + i);
        if (sum > 0xffff) sum -= 0xffff;
    }
    // An odd trailing byte is added as the low byte of a last word.
    if (i < packet.size()) sum += std::uint8_t(packet[i]);
    while (sum > 0xffff)
        sum -= 0xffff;
    // For a folded sum s from 0 to 0xfffe, ~s is -s - 1 and one addition of 0xffff gives 0xfffe -
    // s; for example s = 1 yields 0xfffd.
    sum = ~sum;
    while (sum < 0)
        sum += 0xffff;
    return std::uint16_t(sum);
}

namespace {

// Steps a reply number back one on the 0..0xfffe cycle: 5 gives 4, 1 gives 0, and 0 gives 0xfffe
// because 0xfffe % 0xffff is 0xfffe.
std::uint16_t previousReply(std::uint16_t reply) {
    return std::uint16_t((reply + 0xfffeu) % 0xffffu);
}

// The packet is taken by value, so only the copy gets the substituted reply number; it must hold
// at least the 8 header bytes.
std::uint16_t checksumWithReply(Bytes packet, std::uint16_t reply) {
    packet[6] = char(reply & 0xff);
    packet[7] = char(reply >> 8);
    return checksum(packet);
}

} // namespace

Bytes encodePacket(std::uint16_t command, std::uint16_t session, std::uint16_t reply, const Bytes& data,
                   bool fieldForm) {
    Bytes b;
    b.reserve(kHeaderSize + data.size());
    putU16(b, command);
    putU16(b, 0);
    putU16(b, session);
    putU16(b, reply);
    b += data;
    // In field form the sum is taken as if the reply field held previousReply(reply), while the
    // packet itself keeps the real reply number.
    const std::uint16_t sum = fieldForm ? checksumWithReply(b, previousReply(reply)) : checksum(b);
    b[2] = char(sum & 0xff);
    b[3] = char(sum >> 8);
    return b;
}

Bytes tcpFrame(const Bytes& packet) {
    Bytes b("\x50\x50\x82\x7d", 4);
    // The length counts header and data, not the 8-byte prefix.
    putU32(b, std::uint32_t(packet.size()));
    return b + packet;
}

std::optional<Packet> parsePacket(const Bytes& bytes, bool verify, std::string* error) {
    if (bytes.size() < kHeaderSize) {
        if (error) *error = "packet shorter than its header";
        return std::nullopt;
    }
    Packet p;
    p.command = getU16(bytes.data());
    p.checksum = getU16(bytes.data() + 2);
    p.session = getU16(bytes.data() + 4);
    p.reply = getU16(bytes.data() + 6);
    // Both checksum forms are tried, so a packet built in either form verifies.
    if (verify && checksum(bytes) != p.checksum && checksumWithReply(bytes, previousReply(p.reply)) != p.checksum) {
        if (error) *error = "wrong checksum";
        return std::nullopt;
    }
    p.data = bytes.substr(kHeaderSize);
    return p;
}

TcpDeframer::Status TcpDeframer::next(Packet& out, bool verify, std::string* error) {
    if (m_buffer.size() < kTcpPrefixSize) return Status::NeedMore;
    if (m_buffer.compare(0, 4, "\x50\x50\x82\x7d", 4) != 0) {
        if (error) *error = "stream does not start with a packet prefix";
        return Status::Error;
    }
    const std::uint32_t length = getU32(m_buffer.data() + 4);
    // The length is checked before waiting for the body, so a corrupt length fails at once instead
    // of buffering up to it.
    if (length < kHeaderSize || length > kMaxPacket) {
        if (error) *error = "packet length " + std::to_string(length) + " out of range";
        return Status::Error;
    }
    if (m_buffer.size() < kTcpPrefixSize + length) return Status::NeedMore;
    auto p = parsePacket(m_buffer.substr(kTcpPrefixSize, length), verify, error);
    // The packet's bytes leave the buffer even when its checksum fails, so a later call starts at
    // the bytes that follow.
    m_buffer.erase(0, kTcpPrefixSize + length);
    if (!p) return Status::Error;
    out = std::move(*p);
    return Status::Packet;
}

std::uint32_t encodeTime(const Time& t) {
    // Example: 2024-03-05 10:20:30 gives (24 * 372 + 2 * 31 + 4) * 86400 + 620 * 60 + 30 =
    // 777118830; year % 100 makes 2100 encode like 2000.
    return std::uint32_t(((t.year % 100) * 12 * 31 + (t.month - 1) * 31 + t.day - 1) * 86400 +
                         (t.hour * 60 + t.minute) * 60 + t.second);
}

// Fields are peeled from the least significant: seconds, minutes, hours, then 31-day months and
// 12-month years, so 777118830 decodes back to 2024-03-05 10:20:30.
Time decodeTime(std::uint32_t v) {
    Time t;
    t.second = int(v % 60);
    v /= 60;
    t.minute = int(v % 60);
    v /= 60;
    t.hour = int(v % 24);
    v /= 24;
    t.day = int(v % 31) + 1;
    v /= 31;
    t.month = int(v % 12) + 1;
    t.year = int(v / 12) + 2000;
    return t;
}

Bytes encodeTime6(const Time& t) {
    Bytes b;
    // Each value is cut to one byte, so only years 2000..2255 round-trip.
    for (int v : {t.year - 2000, t.month, t.day, t.hour, t.minute, t.second})
        b.push_back(char(std::uint8_t(v)));
    return b;
}

Time decodeTime6(const char* p) {
    auto u = [&](int i) { return int(std::uint8_t(p[i])); };
    return Time{2000 + u(0), u(1), u(2), u(3), u(4), u(5)};
}

Bytes encodeUser(const User& u, std::size_t layout) {
    Bytes b;
    putU16(b, u.uid);
    b.push_back(char(u.privilege));
    // 28-byte form: uid 2, privilege 1, password 5, name 8, card 4, a zero byte, group 1, a 16-bit
    // zero, numeric user id 4.
    if (layout == 28) {
        putText(b, u.password, 5);
        putText(b, u.name, 8);
        putU32(b, u.card);
        b.push_back('\0');
        b.push_back(char(u.group));
        putU16(b, 0); // time zone
        // strtoul stops at the first non-digit, so a user id without leading digits is stored as
        // 0.
        putU32(b, std::uint32_t(std::strtoul(u.userId.c_str(), nullptr, 10)));
    } else {
        putText(b, u.password, 8);
        putText(b, u.name, 24);
        putU32(b, u.card);
        b.push_back('\0');
        putText(b, std::to_string(u.group), 7);
        b.push_back('\0');
        putText(b, u.userId, 24);
    }
    return b;
}

// p must point at least layout bytes; offsets mirror encodeUser, skipping the zero byte at 20 (at
// 39 and 47 in the 72-byte form), and any other layout gives nullopt.
std::optional<User> decodeUser(const char* p, std::size_t layout) {
    User u;
    u.uid = getU16(p);
    u.privilege = std::uint8_t(p[2]);
    if (layout == 28) {
        u.password = getText(p + 3, 5);
        u.name = getText(p + 8, 8);
        u.card = getU32(p + 16);
        u.group = std::uint8_t(p[21]);
        u.userId = std::to_string(getU32(p + 24));
    } else if (layout == 72) {
        u.password = getText(p + 3, 8);
        u.name = getText(p + 11, 24);
        u.card = getU32(p + 35);
        // atoi gives 0 for text that is not a number, and the cast keeps only the low 8 bits.
        u.group = std::uint8_t(std::atoi(getText(p + 40, 7).c_str()));
        u.userId = getText(p + 48, 24);
    } else {
        return std::nullopt;
    }
    return u;
}

Bytes encodeRecord(const Record& r, std::size_t layout) {
    Bytes b;
    // Used by the 16- and 8-byte forms; the 8-byte form keeps only its low 16 bits.
    const auto numericId = std::uint32_t(std::strtoul(r.userId.c_str(), nullptr, 10));
    if (layout == 40) {
        putU16(b, r.uid);
        putText(b, r.userId, 24);
        b.push_back(char(r.verify));
        putU32(b, encodeTime(r.time));
        b.push_back(char(r.state));
        b.append(8, '\0');
    } else if (layout == 16) {
        putU32(b, numericId);
        putU32(b, encodeTime(r.time));
        b.push_back(char(r.verify));
        b.push_back(char(r.state));
        b.append(6, '\0'); // reserved, work code
    } else {
        putU16(b, std::uint16_t(numericId));
        b.push_back(char(r.verify));
        putU32(b, encodeTime(r.time));
        b.push_back(char(r.state));
    }
    return b;
}

// uid is filled only from the 40-byte form; the numeric forms return the id as decimal text, so an
// id written as "007" comes back as "7".
std::optional<Record> decodeRecord(const char* p, std::size_t layout) {
    Record r;
    if (layout == 40) {
        r.uid = getU16(p);
        r.userId = getText(p + 2, 24);
        r.verify = std::uint8_t(p[26]);
        r.time = decodeTime(getU32(p + 27));
        r.state = std::uint8_t(p[31]);
    } else if (layout == 16) {
        r.userId = std::to_string(getU32(p));
        r.time = decodeTime(getU32(p + 4));
        r.verify = std::uint8_t(p[8]);
        r.state = std::uint8_t(p[9]);
    } else if (layout == 8) {
        r.userId = std::to_string(getU16(p));
        r.verify = std::uint8_t(p[2]);
        r.time = decodeTime(getU32(p + 3));
        r.state = std::uint8_t(p[7]);
    } else {
        return std::nullopt;
    }
    return r;
}

std::optional<std::size_t> tableLayout(std::uint32_t bytes, std::uint32_t count,
                                       std::initializer_list<std::size_t> layouts) {
    // A zero count would fit any layout for zero bytes, so it is refused.
    if (count == 0) return std::nullopt;
    for (std::size_t layout : layouts)
        if (std::uint64_t(layout) * count == bytes) return layout;
    return std::nullopt;
}

Bytes encodeAttEvent(const AttEvent& e, std::size_t layout) {
    Bytes b;
    if (layout == 10) {
        putU16(b, std::uint16_t(std::strtoul(e.userId.c_str(), nullptr, 10)));
    } else {
        putText(b, e.userId, 24);
    }
    b.push_back(char(e.verify));
    b.push_back(char(e.state));
    b += encodeTime6(e.time);
    // The text form is 32 bytes before padding: a layout of 52 adds 20 NULs, and a layout below 32
    // adds none.
    if (layout != 10) b.append(layout > b.size() ? layout - b.size() : 0, '\0'); // work code, reserved
    return b;
}

std::optional<AttEvent> decodeAttEvent(const Bytes& d) {
    AttEvent e;
    std::size_t at = 0;
    // The data size selects the id form, and every accepted size leaves room for verify, state and
    // the six time bytes after the id (10 = 2 + 8, 12 = 4 + 8, 32 = 24 + 8).
    if (d.size() == 10 || d.size() == 14) {
        e.userId = std::to_string(getU16(d.data()));
        at = 2;
    } else if (d.size() == 12) {
        e.userId = std::to_string(getU32(d.data()));
        at = 4;
    } else if (d.size() >= 32) {
        e.userId = getText(d.data(), 24);
        at = 24;
    } else {
        return std::nullopt;
    }
    e.verify = std::uint8_t(d[at]);
    e.state = std::uint8_t(d[at + 1]);
    e.time = decodeTime6(d.data() + at + 2);
    return e;
}

Bytes encodeTemplateEntry(const StoredTemplate& t) {
    Bytes b;
    putU16(b, std::uint16_t(6 + t.data.size()));
    putU16(b, t.uid);
    b.push_back(char(t.finger));
    b.push_back(char(t.valid));
    return b + t.data;
}

std::optional<std::vector<StoredTemplate>> decodeTemplateEntries(const Bytes& entries) {
    std::vector<StoredTemplate> out;
    std::size_t at = 0;
    // An empty table gives an empty vector; each pass advances by exactly one entry's size.
    while (at < entries.size()) {
        if (entries.size() - at < 6) return std::nullopt;
        const std::size_t size = getU16(entries.data() + at);
        // A size below 6 is refused, which also keeps a size of 0 from looping forever at the same
        // offset.
        if (size < 6 || size > entries.size() - at) return std::nullopt;
        StoredTemplate t;
        t.uid = getU16(entries.data() + at + 2);
        t.finger = std::uint8_t(entries[at + 4]);
        t.valid = std::uint8_t(entries[at + 5]);
        t.data = entries.substr(at + 6, size - 6);
        out.push_back(std::move(t));
        at += size;
    }
    return out;
}

bool templateToInts(const Bytes& bytes, IntTemplate& out) {
    if (bytes.size() > kMaxTemplateBytes) return false;
    out.fill(0);
    out[0] = std::int32_t(bytes.size());
    Bytes padded = bytes;
    // Padding to 1412 bytes keeps all 353 word reads in range; a 500-byte template gives out[0] =
    // 500 and zero words for everything past byte 500.
    padded.resize(kMaxTemplateBytes, '\0');
    for (std::size_t i = 0; i < 353; ++i)
        out[i + 1] = std::int32_t(getU32(padded.data() + 4 * i));
    return true;
}

std::optional<Bytes> templateFromInts(const IntTemplate& ints) {
    // The count must be 1..1412; all 353 words are unpacked to 1412 bytes before being cut to the
    // count.
    if (ints[0] <= 0 || std::size_t(ints[0]) > kMaxTemplateBytes) return std::nullopt;
    Bytes b;
    for (std::size_t i = 1; i < ints.size(); ++i)
        putU32(b, std::uint32_t(ints[i]));
    const std::size_t size = std::size_t(ints[0]);
    // Bytes past the count must be zero, else the integers were not made from template bytes.
    if (std::any_of(b.begin() + std::ptrdiff_t(size), b.end(), [](char c) { return c != 0; }))
        return std::nullopt;
    b.resize(size);
    return b;
}

Bytes bufferedReadRequest(std::uint16_t command, std::uint32_t fct, std::uint32_t ext) {
    Bytes b(1, '\x01');
    putU16(b, command);
    putU32(b, fct);
    putU32(b, ext);
    return b;
}

std::optional<BufferedRead> parseBufferedReadRequest(const Bytes& d) {
    // Only the command at offset 1 and fct at offset 3 are read, so 7 bytes suffice; the leading
    // byte and ext are not read.
    if (d.size() < 7) return std::nullopt;
    return BufferedRead{getU16(d.data() + 1), getU32(d.data() + 3)};
}

Bytes chunkRequest(std::uint32_t start, std::uint32_t size) {
    Bytes b;
    putU32(b, start);
    putU32(b, size);
    return b;
}

Bytes encodeSizes(const Sizes& s) {
    std::array<std::uint32_t, 20> f{};
    f[4] = s.users;
    f[6] = s.fingers;
    f[8] = s.records;
    f[14] = s.fingerCapacity;
    f[15] = s.userCapacity;
    f[16] = s.recordCapacity;
    // Free counts are capacity minus stored count in unsigned 32-bit arithmetic; all fields not
    // set here stay 0.
    f[17] = s.fingerCapacity - s.fingers;
    f[18] = s.userCapacity - s.users;
    f[19] = s.recordCapacity - s.records;
    Bytes b;
    for (auto v : f)
        putU32(b, v);
    return b;
}

std::optional<Sizes> decodeSizes(const Bytes& d) {
    // Needs all 20 fields (80 bytes); the free fields 17..19 are not read back.
    if (d.size() < 80) return std::nullopt;
    auto f = [&](int i) { return getU32(d.data() + 4 * i); };
    Sizes s;
    s.users = f(4);
    s.fingers = f(6);
    s.records = f(8);
    s.fingerCapacity = f(14);
    s.userCapacity = f(15);
    s.recordCapacity = f(16);
    return s;
}

Bytes commKey(std::uint32_t key, std::uint16_t session, std::uint8_t ticks) {
    // The key's 32 bits in reverse order, plus the session id; bytes XOR "ZKSO"; the 16-bit
    // halves swapped; then XOR with the tick byte, the third byte replaced by the tick itself.
    std::uint32_t k = 0;
    // Bit i of key becomes bit 31 - i, so key 1 gives 0x80000000; adding the session then wraps
    // modulo 2^32.
    for (int i = 0; i < 32; ++i)
        k = (k << 1) | ((key >> i) & 1u);
    k += session;
    std::uint8_t b[4] = {std::uint8_t(k), std::uint8_t(k >> 8), std::uint8_t(k >> 16), std::uint8_t(k >> 24)};
    b[0] ^= 'Z';
    b[1] ^= 'K';
    b[2] ^= 'S';
    b[3] ^= 'O';
    const std::uint8_t s[4] = {b[2], b[3], b[0], b[1]};
    Bytes out;
    out.push_back(char(s[0] ^ ticks));
    out.push_back(char(s[1] ^ ticks));
    out.push_back(char(ticks));
    out.push_back(char(s[3] ^ ticks));
    return out;
}

} // namespace zk
