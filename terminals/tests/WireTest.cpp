/*
 * Unit tests for the framed field protocol in Wire.h and for the face-text attribute helpers.
 * encodeFrame builds frames, and a FrameDecoder reads them back: it is fed bytes in any pieces,
 * and each next() call answers Frame, NeedMore or Error. The tests cover round trips under every
 * split, waiting on truncated input, lasting failure after bad input, and the size limits on the
 * encoding and decoding sides.
 */
#include "Wire.h"
#include "FaceText.h"

#include <gtest/gtest.h>

#include <random>

using namespace terminals;

namespace {

// Builds a header by hand: the two magic bytes, then the 32-bit payload length, most significant
// byte first. For example, length 5 appends the bytes 00 00 00 05.
std::string header(std::uint32_t length, unsigned char m0 = kFrameMagic0, unsigned char m1 = kFrameMagic1) {
    std::string h{char(m0), char(m1)};
    for (int shift : {24, 16, 8, 0})
        h.push_back(char((length >> shift) & 0xFF));
    return h;
}

// Feeds all the bytes at once, then calls next() until it stops returning Frame. The list
// therefore ends with the first NeedMore or Error. Frames are collected only when a vector is
// passed in.
std::vector<FrameDecoder::Status> statuses(const std::string& bytes, std::vector<Fields>* frames = nullptr) {
    FrameDecoder d;
    d.feed(bytes);
    std::vector<FrameDecoder::Status> out;
    Fields f;
    for (;;) {
        const auto st = d.next(f);
        out.push_back(st);
        if (st != FrameDecoder::Status::Frame) return out;
        if (frames) frames->push_back(f);
    }
}

} // namespace

// The same stream is fed in chunks of 1, 3, 7, 4096 bytes, then whole. Every split must give back
// exactly the messages and leave nothing buffered. The messages include an empty field, binary
// bytes that contain the magic bytes, and a 100000-byte field.
TEST(Wire, FramesRoundTripWhateverTheSplit) {
    const std::vector<Fields> messages = {
        {"Q", "1", "connect", "net"},
        {"R", "7", "OK", ""},
        {"E", "AttTransactionEx", "00042", "0", "1", "2", "2026", "12", "13", "8", "15", "0", "0"},
        {"Q", "2", "display", "0", "0", "Hoş geldiniz  Çağrı"},
        {"X", std::string("\0\xff\xA5\x5A", 4)},
        {std::string(100000, 'a')},
    };
    std::string stream;
    for (const auto& m : messages)
        stream += encodeFrame(m);
    for (std::size_t chunk :
         {std::size_t(1), std::size_t(3), std::size_t(7), std::size_t(4096), stream.size()}) {
        FrameDecoder d;
        std::vector<Fields> got;
        // string_view::substr clamps the last chunk to what is left of the stream.
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            d.feed(std::string_view(stream).substr(at, chunk));
            Fields f;
            // Frames are drained after each feed, so a frame completed by one chunk is taken
            // before the next chunk arrives.
            while (d.next(f) == FrameDecoder::Status::Frame)
                got.push_back(f);
        }
        EXPECT_EQ(got, messages) << "chunk " << chunk;
        EXPECT_EQ(d.buffered(), 0u);
    }
}

TEST(Wire, TruncatedFrameWaitsForMoreAtEveryCut) {
    const std::string frame = encodeFrame({"Q", "1", "unlock", "1", "3"});
    // Every prefix, including the empty one at cut 0, must give only NeedMore, never an Error or a
    // partial frame.
    for (std::size_t cut = 0; cut < frame.size(); ++cut)
        EXPECT_EQ(statuses(frame.substr(0, cut)), std::vector{FrameDecoder::Status::NeedMore})
            << "cut " << cut;
}

TEST(Wire, BadInputIsRefused) {
    using S = FrameDecoder::Status;
    const std::string good = encodeFrame({"Q", "1", "probe"});
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cases cover both magic bytes, a zero-length payload, a length just above
    // kMaxPayloadSize, a length at the 32-bit maximum, a field length that runs past the payload
    // or is cut short, and trailing bytes that are not a valid frame.
    const Case cases[] = {
        {"wrong first magic byte", "\x01" + good.substr(1)},
        {"wrong second magic byte", good.substr(0, 1) + "\x01" + good.substr(2)},
        {"text instead of a frame", "GET / HTTP/1.1\r\n\r\n"},
        {"empty payload", header(0)},
        {"length above the maximum", header(std::uint32_t(kMaxPayloadSize + 1))},
        {"length 4 GiB", header(0xFFFFFFFFu)},
        {"field longer than the payload", header(5) + std::string("\0\0\0\x09x", 5)},
        {"field length cut short", header(3) + std::string("\0\0\0", 3)},
        {"garbage after a good frame", good + "zzzzzz"},
    };
    for (const auto& c : cases) {
        const auto got = statuses(c.bytes);
        // Only the final status is checked. For the garbage case, the good frame comes out first
        // and the Error follows.
        EXPECT_EQ(got.back(), S::Error) << c.name;
    }
    // After an error the decoder stays failed, whatever follows.
    FrameDecoder d;
    d.feed("junk");
    Fields f;
    EXPECT_EQ(d.next(f), S::Error);
    d.feed(good);
    EXPECT_EQ(d.next(f), S::Error);
}

// Runs 2000 rounds of 0 to 63 random bytes from a fixed seed. Every third round gets the magic
// prefix, so the length and field parsing is reached. statuses() returning at all shows that
// decoding ends.
TEST(Wire, RandomBytesNeverCrashAndAlwaysEnd) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(rng() % 64, '\0');
        for (char& c : bytes)
            c = char(rng());
        if (round % 3 == 0 && bytes.size() >= 2) { // make some start like a frame
            bytes[0] = char(kFrameMagic0);
            bytes[1] = char(kFrameMagic1);
        }
        const auto got = statuses(bytes);
        EXPECT_NE(got.back(), FrameDecoder::Status::Frame);
    }
}

TEST(Wire, OversizedMessageIsNotEncoded) {
    // encodeFrame signals refusal with an empty string. It refuses a message whose single field is
    // kMaxPayloadSize bytes long, and a message with no fields.
    EXPECT_TRUE(encodeFrame({std::string(kMaxPayloadSize, 'x')}).empty());
    EXPECT_TRUE(encodeFrame({}).empty());
}

TEST(Wire, IntegersInFields) {
    struct Case {
        const char* text;
        std::optional<long long> value;
    };
    // Only plain decimal text with an optional minus sign parses. An empty string, trailing
    // letters and a leading space are refused. A 20-digit value outside the long long range gives
    // nullopt instead of a wrapped number.
    const Case cases[] = {{"0", 0},
                          {"-17", -17},
                          {"4294967295", 4294967295LL},
                          {"", std::nullopt},
                          {"12a", std::nullopt},
                          {" 1", std::nullopt},
                          {"99999999999999999999", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(toInt(c.text), c.value) << c.text;
}

TEST(FaceText, Attributes) {
    const std::string device = "DeviceInfo(dev_id = \"0\" dev_type = \"HW_HDCP\" comm_type = \"ip\" "
                               "ip_address = \"127.0.0.1\" port_number = \"9922\" password = \"\")";
    struct Case {
        std::string text;
        const char* name;
        std::optional<std::string> value;
    };
    // Attributes match by whole name, so "id" is not found inside "dev_id". An unclosed quote or
    // an unquoted value gives nullopt, while an empty quoted value gives an empty string.
    const Case cases[] = {
        {device, "ip_address", "127.0.0.1"},
        {device, "port_number", "9922"},
        {device, "password", ""},
        {device, "dev_id", "0"},
        {device, "id", std::nullopt}, // "dev_id" is not "id"
        {"Record id=\"12\" time=\"2010-05-23 08:15:00\"", "id", "12"},
        {"Record id=\"12\" time=\"2010-05-23 08:15:00\"", "time", "2010-05-23 08:15:00"},
        {"Record id=\"12", "id", std::nullopt},
        {"Record id=12", "id", std::nullopt},
        {"", "id", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(faceAttribute(c.text, c.name), c.value) << c.text << " / " << c.name;
    // faceValue turns both the quote and the newline into spaces.
    EXPECT_EQ(faceValue("a\"b\nc"), "a b c");
}
