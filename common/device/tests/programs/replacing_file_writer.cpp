// A program that rewrites one file through WriteFileReplacing in a loop until it is killed,
// for the test of kills in the middle of a write. Each round i writes "\NAND\KillTest.dat" as
// i followed by 64 KB of a pattern of i (long enough that a kill often lands inside the write),
// then prints "i" on stdout: a printed round is acknowledged. It starts after the round the
// file holds. The device is the one NEMAR_ROOT names.
#include "device/file_helpers.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const WCHAR* kPath = u"\\NAND\\KillTest.dat";
constexpr std::size_t kPatternWords = 16384;

std::uint32_t RoundOnFile() {
    HANDLE file = CreateFileW(kPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    std::uint32_t round = 0;
    DWORD read = 0;
    if (!ReadFile(file, &round, sizeof round, &read, nullptr) || read != sizeof round)
        round = 0;
    CloseHandle(file);
    return round;
}

}  // namespace

int main() {
    std::vector<std::uint32_t> words(1 + kPatternWords);
    for (std::uint32_t round = RoundOnFile() + 1;; ++round) {
        words[0] = round;
        for (std::size_t i = 1; i < words.size(); ++i)
            words[i] = round * 2654435761u + static_cast<std::uint32_t>(i);
        if (!WriteFileReplacing(kPath, words.data(), static_cast<DWORD>(words.size() * 4)))
            return 1;
        std::printf("%u\n", round);
        std::fflush(stdout);
    }
}
