// Reads a ".resume" file whole (it is one short line) and parses it strictly.
#include "resume_file.h"

#include <windows.h>

#include <nemar/unique_handle.h>

#include <optional>
#include <string>

namespace nm_list {
namespace {

// "4294967295|4294967295\r\n" with the mark is 48 bytes; anything longer is not ours.
constexpr DWORD kLongestFile = 64;

// Advances `at` past the digits and leaves it on the first character that is not one, so Parse
// goes on from there. Having no digit at all is a failure, not a zero.
std::optional<DWORD> ParseNumber(const char16_t*& at, const char16_t* end) {
    unsigned long long value = 0;
    const char16_t* start = at;
    while (at < end && *at >= u'0' && *at <= u'9') {
        value = value * 10 + (*at - u'0');
        // Checked after each digit, so `value` stays far below 64 bits and a long run of digits
        // cannot wrap round to a small number.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
        ++at;
    }
    if (at == start)
        return std::nullopt;
    return static_cast<DWORD>(value);
}

std::optional<ResumePoint> Parse(const char16_t* at, const char16_t* end) {
    auto position = ParseNumber(at, end);
    // The end is tested before `*at++` reads, since "62" alone leaves `at` at the end.
    if (!position || at == end || *at++ != u'|')
        return std::nullopt;
    auto total = ParseNumber(at, end);
    if (!total)
        return std::nullopt;
    if (at < end && *at == u'\r')
        ++at;
    if (at < end && *at == u'\n')
        ++at;
    // The line end is optional, but nothing may follow it: "62|300\nmore" is refused.
    if (at != end)
        return std::nullopt;
    return ResumePoint{*position, *total};
}

}  // namespace

ResumePoint ReadResumePoint(const WCHAR* videoPath) {
    if (!videoPath)
        return {};
    std::u16string name = std::u16string(videoPath) + u".resume";
    nemar::FileHandle file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
    if (!file)
        return {};
    // One byte over the limit, so a longer file shows itself by reading 65 bytes.
    unsigned char bytes[kLongestFile + 1];
    DWORD read = 0;
    // Four bytes are the mark and one character; an odd count would make the loop below read past
    // the data.
    if (!ReadFile(file.get(), bytes, sizeof bytes, &read, nullptr) || read > kLongestFile ||
        read < 4 || read % 2 != 0 || bytes[0] != 0xFF || bytes[1] != 0xFE)
        return {};
    std::u16string text;
    for (DWORD i = 2; i < read; i += 2)
        text.push_back(char16_t(bytes[i] | bytes[i + 1] << 8));
    return Parse(text.data(), text.data() + text.size()).value_or(ResumePoint{});
}

}  // namespace nm_list
