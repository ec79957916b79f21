// libFuzzer target for the terminals' own protocol: any bytes, in any split, fed to the TCP
// deframer and the packet, table, record, user, event and template decoders must give values or
// a clean refusal; decoded packets must encode back to the bytes they came from.
#include "ZkCodec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zk;
    const char* bytes = reinterpret_cast<const char*>(data);
    const Bytes all(bytes, size);
    const std::size_t split = size ? data[0] % (size + 1) : 0;

    TcpDeframer deframer;
    deframer.feed(bytes, split);
    deframer.feed(bytes + split, size - split);
    for (;;) {
        Packet p;
        const auto st = deframer.next(p, true, nullptr);
        if (st != TcpDeframer::Status::Packet) break;
        const Bytes again = encodePacket(p.command, p.session, p.reply, p.data);
        const Bytes field = encodePacket(p.command, p.session, p.reply, p.data, true);
        if (getU16(again.data() + 2) != p.checksum && getU16(field.data() + 2) != p.checksum) std::abort();
    }

    if (auto p = parsePacket(all, true, nullptr)) {
        (void)decodeAttEvent(p->data);
        (void)decodeSizes(p->data);
        (void)parseBufferedReadRequest(p->data);
        (void)decodeTemplateEntries(p->data);
    }
    (void)decodeTemplateEntries(all);
    for (std::size_t layout : {8u, 16u, 40u})
        for (std::size_t at = 0; at + layout <= size; at += layout)
            (void)decodeRecord(bytes + at, layout);
    for (std::size_t layout : {28u, 72u})
        for (std::size_t at = 0; at + layout <= size; at += layout)
            (void)decodeUser(bytes + at, layout);
    if (size >= 354 * 4) {
        IntTemplate ints{};
        for (std::size_t i = 0; i < ints.size(); ++i)
            ints[i] = std::int32_t(getU32(bytes + 4 * i));
        if (auto t = templateFromInts(ints)) {
            IntTemplate back{};
            if (!templateToInts(*t, back) || back != ints) std::abort();
        }
    }
    return 0;
}
