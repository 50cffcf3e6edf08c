// Text decoding and the bounded copy of the caption and lyric readers.
#include "caption_track.h"

#include <windows.h>

#include <algorithm>

namespace nemar::medialib {
namespace {

// The first call only measures the length, the second fills the string. Empty input and a failed
// conversion both give an empty string, so DecodeText also looks at its count.
std::u16string FromCodePage(UINT codePage, DWORD flags, const char* bytes, int count) {
    if (count <= 0)
        return {};
    const int length = MultiByteToWideChar(codePage, flags, bytes, count, nullptr, 0);
    if (length <= 0)
        return {};
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    MultiByteToWideChar(codePage, flags, bytes, count, text.data(), length);
    return text;
}

std::u16string FromUtf16(const std::string& bytes, std::size_t from, bool bigEndian) {
    std::u16string text;
    text.reserve((bytes.size() - from) / 2);
    // An odd last byte is dropped: of five bytes read from 2, only the pair at 2 and 3 counts.
    for (std::size_t i = from; i + 1 < bytes.size(); i += 2) {
        // Unsigned first, since a signed char of 0x80 or more would spread its sign into the other
        // byte.
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    return text;
}

}  // namespace

std::u16string DecodeText(const std::string& bytes) {
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return FromUtf16(bytes, 2, false);
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
        return FromUtf16(bytes, 2, true);
    const bool bom = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    const char* start = bytes.data() + (bom ? 3 : 0);
    const int count = static_cast<int>(std::min<std::size_t>(bytes.size() - (bom ? 3 : 0), INT32_MAX));
    // Strict, so that malformed UTF-8 fails and the ANSI code page gets its turn.
    std::u16string utf8 = FromCodePage(CP_UTF8, MB_ERR_INVALID_CHARS, start, count);
    // A byte order mark settles the encoding: malformed text behind one is decoded again
    // leniently, still as UTF-8.
    if (!utf8.empty() || count == 0 || bom)
        return bom && utf8.empty() ? FromCodePage(CP_UTF8, 0, start, count) : utf8;
    return FromCodePage(CP_ACP, 0, start, count);
}

std::size_t CopyBounded(const std::u16string& text, WCHAR* buffer, std::size_t capacity) {
    if (!buffer || capacity == 0)
        return 0;
    // Leaves room for the terminator, which the result excludes: "hello" into capacity 4 copies
    // and returns 3.
    const std::size_t count = std::min(text.size(), capacity - 1);
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = 0;
    return count;
}

}  // namespace nemar::medialib
