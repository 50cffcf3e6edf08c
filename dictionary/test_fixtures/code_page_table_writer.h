// A writer of the code page 949 table file the engine loads at open, built from the
// platform's code page 949 mapping: 72 rows (lead bytes 0x81 to 0xC8) of 178 UTF-16 units
// (trail bytes 0x41 to 0x5A, 0x61 to 0x7A, 0x81 to 0xFE), 0 where a pair has no character.
#pragma once

#include <cstdint>
#include <vector>

namespace dictest {

// The decoded table, 25632 bytes.
std::vector<std::uint8_t> Cp949TableBytes();

// The file: 48 bytes of filler, u16 unpacked size, u16 packed size, the LZMA data.
// statedSize replaces the unpacked size field (to write damaged files).
std::vector<std::uint8_t> WriteCodePageTableFile(std::uint32_t statedSize = 25632);

}  // namespace dictest
