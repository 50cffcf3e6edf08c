// LZMA packing through the SDK's one-call encoder.
#include "test_fixtures/lzma_packer.h"

#include <LzmaEnc.h>

#include <cstdlib>
#include <stdexcept>

namespace dictest {

namespace {

// Packs bytes into the .lzma layout in one LzmaEncode call, with memory supplied through the
// malloc and free pair below. The encoder writes its properties at offset 0 and its stream at
// offset 13, and the size is filled in between them afterwards.
void* Allocate(void*, size_t size) {
    return std::malloc(size);
}

void Release(void*, void* address) {
    std::free(address);
}

ISzAlloc g_alloc = {Allocate, Release};

}  // namespace

std::vector<std::uint8_t> LzmaPack(const std::uint8_t* data, std::size_t size,
                                   const LzmaOptions& options) {
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = options.level;
    props.dictSize = 1u << 20;
    props.numThreads = 1;
    // Worst case of LZMA on incompressible data is a little over the input.
    std::vector<std::uint8_t> out(13 + size + size / 3 + 256);
    // In: the room after the 13-byte header, 656 for a 300-byte input. Out: the stream's true
    // length, which the final resize relies on.
    SizeT streamSize = out.size() - 13;
    SizeT propsSize = LZMA_PROPS_SIZE;
    const SRes result =
        LzmaEncode(out.data() + 13, &streamSize, data, size, &props, out.data(), &propsSize,
                   options.sizeNotGiven ? 1 : 0, nullptr, &g_alloc, &g_alloc);
    if (result != SZ_OK || propsSize != LZMA_PROPS_SIZE)
        throw std::runtime_error("LZMA encoder failed");
    // An unknown size becomes eight 0xFF bytes.
    const std::uint64_t stated = options.sizeNotGiven ? ~0ull : size;
    for (int i = 0; i < 8; ++i)
        out[5 + i] = static_cast<std::uint8_t>(stated >> (8 * i));
    out.resize(13 + streamSize);
    return out;
}

}  // namespace dictest
