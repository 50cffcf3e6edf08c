// The code page 949 table file, from MultiByteToWideChar's code page 949.
#include "test_fixtures/code_page_table_writer.h"

#include "test_fixtures/lzma_packer.h"

#include <windows.h>

namespace dictest {

namespace {

// Trail bytes in column order.
std::vector<std::uint8_t> Trails() {
    // Column order is A to Z, a to z, then 0x81 to 0xFE: 26 + 26 + 126 = 178 trails, so trail 0x61
    // is column 26 and 0x81 is column 52.
    std::vector<std::uint8_t> trails;
    for (int t = 0x41; t <= 0x5A; ++t)
        trails.push_back(static_cast<std::uint8_t>(t));
    for (int t = 0x61; t <= 0x7A; ++t)
        trails.push_back(static_cast<std::uint8_t>(t));
    for (int t = 0x81; t <= 0xFE; ++t)
        trails.push_back(static_cast<std::uint8_t>(t));
    return trails;
}

}  // namespace

std::vector<std::uint8_t> Cp949TableBytes() {
    std::vector<std::uint8_t> table;
    const std::vector<std::uint8_t> trails = Trails();
    for (int lead = 0x81; lead <= 0xC8; ++lead) {
        for (std::uint8_t trail : trails) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            WCHAR wide[2] = {};
            // With MB_ERR_INVALID_CHARS an undefined pair makes the call return 0 instead of a
            // substitute character. The cell is still written, as 0, because position in the table
            // is what identifies a pair; skipping it would shift the cells after it.
            const int count = MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, pair, 2, wide, 2);
            const WCHAR unit = count == 1 ? wide[0] : 0;
            table.push_back(static_cast<std::uint8_t>(unit & 0xFF));
            table.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
    }
    return table;
}

std::vector<std::uint8_t> WriteCodePageTableFile(std::uint32_t statedSize) {
    const std::vector<std::uint8_t> packed = LzmaPack(Cp949TableBytes());
    std::vector<std::uint8_t> file(48, 0x20);
    // Both size fields are 16 bits, low byte first: 25632 is 0x6420, stored as 20 64. Higher bits
    // of statedSize are dropped.
    file.push_back(static_cast<std::uint8_t>(statedSize & 0xFF));
    file.push_back(static_cast<std::uint8_t>(statedSize >> 8));
    file.push_back(static_cast<std::uint8_t>(packed.size() & 0xFF));
    file.push_back(static_cast<std::uint8_t>(packed.size() >> 8));
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

}  // namespace dictest
