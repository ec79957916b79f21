// libFuzzer target: any bytes fed in any split to the frame decoder must give frames or a clean
// error, and every decoded frame must encode back to the same bytes.
#include "Wire.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace terminals;
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::size_t split = size ? data[0] % (size + 1) : 0;
    FrameDecoder decoder;
    decoder.feed(bytes, split);
    decoder.feed(bytes + split, size - split);
    Fields frame;
    std::string consumed;
    for (;;) {
        const auto st = decoder.next(frame);
        if (st != FrameDecoder::Status::Frame) break;
        const std::string again = encodeFrame(frame);
        auto back = decodePayload(std::string_view(again).substr(kFrameHeaderSize));
        if (!back || *back != frame) std::abort();
    }
    (void)decodePayload(std::string_view(bytes, size));
    return 0;
}
