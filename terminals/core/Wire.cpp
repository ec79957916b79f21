/*
 * Turns a message, a list of byte strings, into a payload where each field is preceded by its
 * 4-byte big-endian length, and wraps that payload in a frame of two magic bytes plus a 4-byte
 * payload length. FrameDecoder does the reverse on a byte stream. feed appends bytes to a buffer,
 * and next reads frames from the read position m_pos. After any error the decoder fails on every
 * later call. num and toInt convert field text to and from decimal integers.
 */
#include "Wire.h"

#include <charconv>

namespace terminals {

namespace {

// Writes v most significant byte first. For example, 0x00000105 becomes bytes 00 00 01 05.
void putU32(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>((v >> 24) & 0xFF));
    out.push_back(static_cast<char>((v >> 16) & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
}

// The caller must ensure four bytes are readable. Reading through unsigned char keeps bytes of
// 0x80 or more from sign-extending into the upper bits.
std::uint32_t getU32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (std::uint32_t(u[0]) << 24) | (std::uint32_t(u[1]) << 16) | (std::uint32_t(u[2]) << 8) |
           std::uint32_t(u[3]);
}

} // namespace

std::string encodePayload(const Fields& fields) {
    std::string out;
    // Each field costs 4 length bytes plus its own bytes. For example, {"Q","12"} takes 5 + 6 = 11
    // bytes, so one reservation covers the whole output.
    std::size_t total = 0;
    for (const auto& f : fields)
        total += 4 + f.size();
    out.reserve(total);
    for (const auto& f : fields) {
        putU32(out, static_cast<std::uint32_t>(f.size()));
        out += f;
    }
    return out;
}

std::optional<Fields> decodePayload(std::string_view payload) {
    // An empty payload is refused, so a decoded message always has at least one field. A field
    // itself may be empty: four zero bytes decode to one empty field.
    if (payload.empty()) return std::nullopt;
    Fields fields;
    std::size_t pos = 0;
    while (pos < payload.size()) {
        // Fewer than 4 bytes left means the length prefix is cut short.
        if (payload.size() - pos < 4) return std::nullopt;
        const std::uint32_t len = getU32(payload.data() + pos);
        pos += 4;
        // The length is compared with the bytes remaining rather than added to pos, so a huge len
        // cannot overflow the sum.
        if (len > payload.size() - pos) return std::nullopt;
        fields.emplace_back(payload.substr(pos, len));
        pos += len;
    }
    return fields;
}

std::string encodeFrame(const Fields& fields) {
    std::string payload = encodePayload(fields);
    // An empty field list and an oversized payload both give an empty string.
    if (payload.empty() || payload.size() > kMaxPayloadSize) return {};
    std::string out;
    out.reserve(kFrameHeaderSize + payload.size());
    out.push_back(static_cast<char>(kFrameMagic0));
    out.push_back(static_cast<char>(kFrameMagic1));
    putU32(out, static_cast<std::uint32_t>(payload.size()));
    out += payload;
    return out;
}

void FrameDecoder::feed(const char* data, std::size_t size) {
    // Once fail has run, input is ignored and the buffer stays empty.
    if (m_failed || size == 0) return;
    // Drop consumed bytes before growing, so a long stream never accumulates.
    if (m_pos > 0 && m_pos >= m_buffer.size() / 2) {
        // Compaction happens only after at least half the buffer is consumed, which amortises the
        // erase. For example, 100 buffered bytes with m_pos 60 are cut to 40.
        m_buffer.erase(0, m_pos);
        m_pos = 0;
    }
    m_buffer.append(data, size);
}

// The error is sticky: m_failed is never reset, so every later next returns Error.
FrameDecoder::Status FrameDecoder::fail(std::string message) {
    m_failed = true;
    m_error = std::move(message);
    m_buffer.clear();
    m_pos = 0;
    return Status::Error;
}

FrameDecoder::Status FrameDecoder::next(Fields& out) {
    if (m_failed) return Status::Error;
    const std::size_t avail = m_buffer.size() - m_pos;
    const char* p = m_buffer.data() + m_pos;
    // Each magic byte is checked as soon as it arrives, so a wrong first byte fails without
    // waiting for a whole header.
    if (avail >= 1 && static_cast<unsigned char>(p[0]) != kFrameMagic0) return fail("bad frame magic");
    if (avail >= 2 && static_cast<unsigned char>(p[1]) != kFrameMagic1) return fail("bad frame magic");
    if (avail < kFrameHeaderSize) return Status::NeedMore;
    const std::uint32_t len = getU32(p + 2);
    // A zero length is refused because encodeFrame never produces an empty payload.
    if (len == 0) return fail("empty frame");
    if (len > kMaxPayloadSize) return fail("frame too large");
    if (avail < kFrameHeaderSize + len) return Status::NeedMore;
    auto fields = decodePayload(std::string_view(p + kFrameHeaderSize, len));
    if (!fields) return fail("malformed frame payload");
    // The position advances only after the payload has decoded, so a failed frame consumes
    // nothing.
    m_pos += kFrameHeaderSize + len;
    // When everything is consumed, the buffer is reset so its storage is reused from the start.
    if (m_pos == m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    }
    out = std::move(*fields);
    return Status::Frame;
}

std::string num(long long value) {
    return std::to_string(value);
}

// from_chars accepts a leading '-' but no '+' and no spaces. The whole text must be consumed, so
// "12x" gives nullopt. A value out of the long long range also gives nullopt.
std::optional<long long> toInt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    long long v = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return v;
}

} // namespace terminals
