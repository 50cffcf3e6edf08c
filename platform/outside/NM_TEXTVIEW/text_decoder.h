// How a text file's bytes become characters: its encoding, told from its first bytes (UTF-16LE
// with its mark, UTF-8 with its mark or valid as UTF-8, else the device's ANSI code page), and
// the decoding of a run of bytes into characters that each remember the offset of their first
// byte, so the view can page by byte offsets.
#pragma once

#include <windef.h>

#include <cstddef>
#include <vector>

namespace nm_textview {

enum class Encoding { Utf16Le, Utf8, Ansi };

struct TextFormat {
    Encoding encoding = Encoding::Ansi;
    UINT codePage = 0;    // for Ansi: the page the bytes are in
    DWORD dataStart = 0;  // bytes of the mark before the text
};

// The format of a file whose first bytes are `head` (up to kDetectBytes of them).
inline constexpr std::size_t kDetectBytes = 64 * 1024;
TextFormat DetectFormat(const unsigned char* head, std::size_t size, UINT ansiCodePage);

struct DecodedChar {
    char16_t ch;
    DWORD offset;  // file offset of the character's first byte
};

// Decodes bytes[0, size) that start at file offset `base` and appends the characters. A
// character cut at the end is left for the next call unless `atEnd` (then it becomes U+FFFD).
// Returns the bytes consumed. Bytes that form no character become U+FFFD one byte (UTF-16: one
// unit) at a time; a character beyond U+FFFF becomes two units with the same offset.
std::size_t Decode(const TextFormat& format, const unsigned char* bytes, std::size_t size,
                   DWORD base, bool atEnd, std::vector<DecodedChar>* out);

}  // namespace nm_textview
