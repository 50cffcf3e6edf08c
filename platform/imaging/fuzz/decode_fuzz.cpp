// Fuzz target: any bytes as a picture file. The decoder the bytes choose reads the facts, the
// pixels into a small box when the facts allow a bounded decode, and the metadata items into
// their block; whatever the bytes, each answers with a result and stays within its buffers.
#include "codec.h"
#include "properties.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nemar::imaging;
    const Bytes file(data, size);
    const Codec* codec = FindCodec(file);
    if (!codec)
        return 0;
    auto facts = codec->readFacts(file);
    if (!facts)
        return 0;
    // Bounded work per input: a header may claim a picture of any size.
    if (facts->decodable && std::uint64_t(facts->width) * facts->height <= (1u << 22))
        codec->decode(file, 64, 64);
    std::vector<Property> items = ReadProperties(file, facts->format);
    std::vector<std::uint8_t> block(PropertyBlockBytes(items) + 1);
    WritePropertyBlock(items, UINT(block.size() - 1), UINT(items.size()),
                       reinterpret_cast<PropertyItem*>(block.data()));
    return 0;
}
