// Packets and layouts of the terminals' own protocol.
#include "ZkCodec.h"

#include <gtest/gtest.h>

using namespace zk;

namespace {

// Reads two hex digits at a time and skips spaces between pairs. A lone trailing digit is dropped
// by the loop condition.
Bytes hexBytes(const char* hex) {
    Bytes out;
    for (const char* p = hex; p[0] && p[1];) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        out.push_back(char(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return out;
}

} // namespace

// The framed connect packet must match fixed bytes exactly. The trailing true argument changes the
// packet bytes, as the plain form below shows.
TEST(ZkCodec, ConnectPacketAsClientsInTheFieldSendIt) {
    // The well-known first packet of every session.
    EXPECT_EQ(tcpFrame(encodePacket(CMD_CONNECT, 0, 0, {}, true)), hexBytes("5050827d08000000 e80317fc00000000"));
    // The plain form, as terminals answer.
    EXPECT_EQ(encodePacket(CMD_CONNECT, 0, 0, {}), hexBytes("e80316fc00000000"));
}

TEST(ZkCodec, TcpStreamTable) {
    // The reference packet has command CMD_ACK_OK, session 7, reply 3 and data "abc", framed for
    // TCP. The corrupted cases are copies of it.
    const Bytes ok = tcpFrame(encodePacket(CMD_ACK_OK, 7, 3, "abc"));
    Bytes badSum = ok;
    badSum[17] = char(badSum[17] ^ 0x20); // a data byte changed on the way
    Bytes huge = ok;
    // Overwriting byte 6 makes the announced length exceed what the deframer accepts, which it
    // reports as out of range.
    huge[6] = '\x7f';
    struct Case {
        const char* name;
        Bytes stream;
        TcpDeframer::Status status;
        const char* error;
    };
    const std::vector<Case> cases{
        {"whole packet", ok, TcpDeframer::Status::Packet, ""},
        {"packet cut short", ok.substr(0, ok.size() - 1), TcpDeframer::Status::NeedMore, ""},
        {"prefix only", ok.substr(0, 5), TcpDeframer::Status::NeedMore, ""},
        {"wrong checksum", badSum, TcpDeframer::Status::Error, "wrong checksum"},
        {"length beyond limit", huge, TcpDeframer::Status::Error, "out of range"},
        {"length below a header", hexBytes("5050827d04000000 d0070000"), TcpDeframer::Status::Error, "out of range"},
        {"no prefix", hexBytes("5150827d08000000 d007000000000000"), TcpDeframer::Status::Error, "prefix"},
    };
    // Each case gets a fresh deframer. The error text must contain the expected fragment, and an
    // empty fragment matches any text, including none.
    for (const Case& c : cases) {
        TcpDeframer d;
        d.feed(c.stream.data(), c.stream.size());
        Packet p;
        std::string error;
        EXPECT_EQ(d.next(p, true, &error), c.status) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        if (c.status == TcpDeframer::Status::Packet) {
            EXPECT_EQ(p.command, CMD_ACK_OK);
            EXPECT_EQ(p.session, 7);
            EXPECT_EQ(p.reply, 3);
            EXPECT_EQ(p.data, "abc");
        }
    }
    // Two packets in one read, then a datagram shorter than a header.
    TcpDeframer d;
    // Two framed packets in one buffer come out one per next() call, the second being the CMD_DATA
    // packet. Then NeedMore shows nothing is left.
    const Bytes two = ok + tcpFrame(encodePacket(CMD_DATA, 7, 4, {}));
    d.feed(two.data(), two.size());
    Packet p;
    EXPECT_EQ(d.next(p, true, nullptr), TcpDeframer::Status::Packet);
    EXPECT_EQ(d.next(p, true, nullptr), TcpDeframer::Status::Packet);
    EXPECT_EQ(p.command, CMD_DATA);
    EXPECT_EQ(d.next(p, true, nullptr), TcpDeframer::Status::NeedMore);
    // Three bytes are too few for a packet header, so parsing fails.
    EXPECT_FALSE(parsePacket("\xd0\x07\x00", true, nullptr));
}

TEST(ZkCodec, TimeEncodings) {
    const Time t{2026, 12, 13, 8, 15, 42};
    EXPECT_EQ(decodeTime(encodeTime(t)), t);
    // 2000-01-01 00:00:00 is 0; one day is 86400; a month is 31 days.
    EXPECT_EQ(encodeTime({2000, 1, 1, 0, 0, 0}), 0u);
    // Worked example: one month plus one second is 31 * 86400 + 1 = 2678401.
    EXPECT_EQ(encodeTime({2000, 2, 1, 0, 0, 1}), 31u * 86400 + 1);
    EXPECT_EQ(decodeTime6(encodeTime6(t).data()), t);
}

TEST(ZkCodec, UserRecordAndEventLayouts) {
    User u{513, 14 | 1, "1234", "Ayşe", 4000000001u, 1, "4711"};
    // The name is replaced with a short ASCII one so that both layouts can hold it unchanged.
    u.name = "Ayse";
    // Both user layouts, 28 and 72 bytes, must encode to exactly that size and decode back to an
    // equal user.
    for (std::size_t layout : {28u, 72u}) {
        const Bytes b = encodeUser(u, layout);
        ASSERT_EQ(b.size(), layout);
        EXPECT_EQ(decodeUser(b.data(), layout), u) << layout;
    }
    // The short layout cuts the name to 8 bytes.
    User longName = u;
    longName.name = "Abdurrahman Yıldırım";
    EXPECT_EQ(decodeUser(encodeUser(longName, 28).data(), 28)->name, "Abdurrah");

    const Record r{5, "4711", 1, 5, {2026, 12, 13, 8, 15, 42}};
    // The 40, 16 and 8 byte record layouts each encode to exactly their size and decode back.
    for (std::size_t layout : {40u, 16u, 8u}) {
        const Bytes b = encodeRecord(r, layout);
        ASSERT_EQ(b.size(), layout);
        Record back = *decodeRecord(b.data(), layout);
        if (layout != 40) back.uid = r.uid; // the short layouts carry no uid
        EXPECT_EQ(back, r) << layout;
    }
    // tableLayout picks the layout whose size times the count equals the byte total. For 100
    // entries, 4000 bytes gives 40 and 1600 gives 16. 4001 matches no layout, and zero entries are
    // refused.
    EXPECT_EQ(tableLayout(100 * 40, 100, {40, 16, 8}), 40u);
    EXPECT_EQ(tableLayout(100 * 16, 100, {40, 16, 8}), 16u);
    EXPECT_FALSE(tableLayout(100 * 40 + 1, 100, {40, 16, 8}));
    EXPECT_FALSE(tableLayout(0, 0, {40}));

    const AttEvent e{"4711", 1, 5, {2026, 12, 13, 8, 15, 42}};
    // Attendance events round trip in the 10 and 52 byte layouts. A 20-byte buffer is rejected.
    for (std::size_t layout : {10u, 52u}) {
        const Bytes b = encodeAttEvent(e, layout);
        ASSERT_EQ(b.size(), layout);
        EXPECT_EQ(decodeAttEvent(b), e) << layout;
    }
    EXPECT_FALSE(decodeAttEvent(Bytes(20, '\0')));
}

TEST(ZkCodec, TemplatesCarriedInTheIntegerForm) {
    Bytes bytes;
    // Each byte is i * 7 cut to a char. Because 7 is odd, the values run through all 256 patterns.
    for (int i = 0; i < 1001; ++i)
        bytes.push_back(char(i * 7));
    IntTemplate ints{};
    ASSERT_TRUE(templateToInts(bytes, ints));
    // The first integer holds the byte count, here 1001.
    EXPECT_EQ(ints[0], 1001);
    EXPECT_EQ(templateFromInts(ints), bytes);
    // Longer than the integer form holds: refused rather than cut.
    EXPECT_FALSE(templateToInts(Bytes(kMaxTemplateBytes + 1, 'x'), ints));
    EXPECT_TRUE(templateToInts(Bytes(kMaxTemplateBytes, 'x'), ints));
    // Integers that were not made from template bytes.
    IntTemplate other{};
    other[0] = 4;
    other[5] = 99; // beyond the byte count
    EXPECT_FALSE(templateFromInts(other));
    // A zero count is refused too, even though index 5 is still set.
    other[0] = 0;
    EXPECT_FALSE(templateFromInts(other));
}

TEST(ZkCodec, TablesAndRequests) {
    // Two entries back to back decode as a list of two. Dropping the last byte makes the whole
    // table fail.
    const Bytes entries = encodeTemplateEntry({3, 1, 1, "abcd"}) + encodeTemplateEntry({4, 9, 1, "xyz"});
    const auto list = decodeTemplateEntries(entries);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1].uid, 4);
    EXPECT_EQ((*list)[1].finger, 9);
    EXPECT_EQ((*list)[1].data, "xyz");
    EXPECT_FALSE(decodeTemplateEntries(entries.substr(0, entries.size() - 1)));

    // The request for CMD_USERTEMP_RRQ with FCT_USER must match fixed bytes. Parsing a request
    // gives its command back.
    EXPECT_EQ(bufferedReadRequest(CMD_USERTEMP_RRQ, FCT_USER), hexBytes("01 0900 05000000 00000000"));
    const auto r = parseBufferedReadRequest(bufferedReadRequest(CMD_ATTLOG_RRQ, 0));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->command, CMD_ATTLOG_RRQ);

    // The users, records and fingers counts must survive an encode and decode. A 40-byte zero
    // buffer is not accepted as sizes.
    Sizes s;
    s.users = 3;
    s.records = 100000;
    s.fingers = 2;
    const auto back = decodeSizes(encodeSizes(s));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->users, 3u);
    EXPECT_EQ(back->records, 100000u);
    EXPECT_EQ(back->fingers, 2u);
    EXPECT_FALSE(decodeSizes(Bytes(40, '\0')));
}

TEST(ZkCodec, CommKeyDependsOnKeyAndSession) {
    // The key is 4 bytes long, and a key that differs by one gives a different result.
    EXPECT_EQ(commKey(0, 0).size(), 4u);
    EXPECT_NE(commKey(1234, 7), commKey(1235, 7));
    EXPECT_NE(commKey(1234, 7), commKey(1234, 7 + 256)); // the session's low byte gives way to the tick
    EXPECT_EQ(commKey(1234, 7)[2], char(50)); // the tick byte stands in the third place
}
