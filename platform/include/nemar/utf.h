// UTF-16 <-> UTF-8 conversion for the platform's own use (folder: platform/kernel): file names
// on the host, trace lines, SQLite text. Device code converts with MultiByteToWideChar.
#pragma once

#include <windef.h>

#include <string>
#include <string_view>

namespace nemar {

// Unpaired surrogates become U+FFFD; invalid UTF-8 bytes become U+FFFD each.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
inline std::string Utf16ToUtf8(const WCHAR* text) {
    return text ? Utf16ToUtf8(std::u16string_view(text)) : std::string();
}

// Unicode simple case folding of one UTF-16 code unit (what key, value and path names compare
// by: the device matches them without regard to case, also outside ASCII).
WCHAR FoldCase(WCHAR c);
std::u16string FoldCase(std::u16string_view text);

}  // namespace nemar
