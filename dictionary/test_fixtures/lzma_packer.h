// LZMA packing for the test writers through the LZMA SDK encoder: data in the engine's packed
// block form (5 property bytes, 8-byte little-endian size, stream), which is also the .lzma
// file form of `xz --format=lzma`.
#pragma once

#include <cstdint>
#include <vector>

namespace dictest {

struct LzmaOptions {
    // Write the stream's end marker and 0xFF bytes in place of the size, as a packer that does
    // not know the size ahead does.
    bool sizeNotGiven = false;
    int level = 5;
};

std::vector<std::uint8_t> LzmaPack(const std::uint8_t* data, std::size_t size,
                                   const LzmaOptions& options = {});

inline std::vector<std::uint8_t> LzmaPack(const std::vector<std::uint8_t>& data,
                                          const LzmaOptions& options = {}) {
    return LzmaPack(data.data(), data.size(), options);
}

}  // namespace dictest
