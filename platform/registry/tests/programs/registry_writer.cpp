// A program that writes registry values in a loop until it is killed, for the test of kills in
// the middle of a write. Each round i writes, under HKLM\Nemar\KillTest, "Counter" (REG_DWORD
// i), "Block" (REG_BINARY, 4 KB that begin with i and repeat a pattern of i, so a torn value
// shows) and "Round<i>" (REG_SZ "round <i>"), each write its own call, and then prints "i" on
// stdout: a printed round is acknowledged. It starts again at the Counter it finds (a kill may
// have left that round unfinished), so one store grows over many runs. The device is the one
// NEMAR_ROOT names.
#include <nemar/utf.h>
#include <winerror.h>
#include <winreg.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBlockBytes = 4096;

bool WriteRound(HKEY key, std::uint32_t round) {
    std::vector<std::uint32_t> block(kBlockBytes / 4);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = round * 2654435761u + static_cast<std::uint32_t>(i);
    block[0] = round;
    std::u16string name = u"Round" + nemar::Utf8ToUtf16(std::to_string(round));
    std::u16string text = u"round " + nemar::Utf8ToUtf16(std::to_string(round));
    return RegSetValueExW(key, u"Counter", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&round),
                          sizeof round) == ERROR_SUCCESS &&
           RegSetValueExW(key, u"Block", 0, REG_BINARY, reinterpret_cast<const BYTE*>(block.data()),
                          static_cast<DWORD>(kBlockBytes)) == ERROR_SUCCESS &&
           RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * 2)) == ERROR_SUCCESS;
}

}  // namespace

int main() {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Nemar\\KillTest", 0, nullptr, 0, 0, nullptr, &key,
                        &disposition) != ERROR_SUCCESS)
        return 1;
    std::uint32_t round = 0;
    DWORD type = 0, size = sizeof round;
    if (RegQueryValueExW(key, u"Counter", nullptr, &type, reinterpret_cast<BYTE*>(&round), &size) !=
            ERROR_SUCCESS ||
        round == 0)
        round = 1;
    for (;; ++round) {
        if (!WriteRound(key, round))
            return 1;
        std::printf("%u\n", round);
        std::fflush(stdout);
    }
}
