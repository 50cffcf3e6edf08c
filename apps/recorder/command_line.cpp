// The "/AUTOREC" switch.
#include "command_line.h"

#include <string>

namespace voxcap {

namespace {
constexpr std::size_t kExaminedChars = 99;
constexpr WCHAR kAutoRecord[] = u"/AUTOREC";
constexpr int kSwitchChars = 8;
}  // namespace

bool HasAutoRecord(const WCHAR* commandLine) {
    if (!commandLine)
        return false;
    std::size_t length = 0;
    while (length < kExaminedChars && commandLine[length])
        ++length;
    std::u16string examined(commandLine, length);
    std::size_t at = 0;
    while (at < examined.size()) {
        std::size_t end = examined.find(u' ', at);
        if (end == std::u16string::npos)
            end = examined.size();
        // The length test rejects short tokens and the empty ones between adjacent blanks. Only a
        // token's start counts: "x /autorecord" fails at "x", then matches at index 2.
        if (end - at >= std::size_t(kSwitchChars) &&
            _wcsnicmp(examined.c_str() + at, kAutoRecord, kSwitchChars) == 0)
            return true;
        // After the last token this is size + 1, which ends the loop.
        at = end + 1;
    }
    return false;
}

}  // namespace voxcap
