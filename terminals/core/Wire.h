#pragma once
// Frames and messages of the terminal protocol (terminals/PROTOCOL.md). Plain C++ so that the
// face library can use it without Qt.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace terminals {

inline constexpr unsigned char kFrameMagic0 = 0xA5;
inline constexpr unsigned char kFrameMagic1 = 0x5A;
inline constexpr std::size_t kFrameHeaderSize = 6;       // magic (2) + payload length (4, big-endian)
inline constexpr std::size_t kMaxPayloadSize = 1u << 20; // 1 MiB

// A message is a list of byte-string fields (UTF-8 text by convention).
using Fields = std::vector<std::string>;

// Payload: for each field its length (4 bytes, big-endian) and its bytes.
std::string encodePayload(const Fields& fields);
// nullopt when the bytes are not a well-formed payload (empty, truncated, trailing bytes).
std::optional<Fields> decodePayload(std::string_view payload);

// A whole frame (header + payload). Returns an empty string when the payload would exceed
// kMaxPayloadSize.
std::string encodeFrame(const Fields& fields);

// Incremental decoder for a byte stream. Feed what arrives; take frames out with next().
// After an error the stream is unusable (the connection must be closed).
class FrameDecoder {
public:
    enum class Status { NeedMore, Frame, Error };

    void feed(const char* data, std::size_t size);
    void feed(std::string_view bytes) { feed(bytes.data(), bytes.size()); }
    Status next(Fields& out);
    const std::string& error() const { return m_error; }
    std::size_t buffered() const { return m_buffer.size() - m_pos; }

private:
    Status fail(std::string message);

    std::string m_buffer;
    std::size_t m_pos = 0;
    std::string m_error;
    bool m_failed = false;
};

// Decimal integers in fields.
std::string num(long long value);
std::optional<long long> toInt(std::string_view text);

// Message kinds (field 0).
inline constexpr std::string_view kRequest = "Q"; // Q id op args...
inline constexpr std::string_view kReply = "R";   // R id OK values... | R id ERR message
inline constexpr std::string_view kEvent = "E";   // E name args...

} // namespace terminals
