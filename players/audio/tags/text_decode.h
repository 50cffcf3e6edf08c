// Conversion of the text encodings tags use into the record's UTF-16 fields. Every function
// writes at most maxChars - 1 characters and a terminating zero into out (maxChars >= 1), and
// never cuts a surrogate pair in two.
#pragma once

#include <windows.h>

#include <span>

namespace tunora {

// Text in the device's ANSI code page, ending at the first zero byte.
void DecodeAnsi(std::span<const BYTE> bytes, WCHAR* out, size_t maxChars);

// Well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF).
// Code points above U+FFFF become surrogate pairs. Decoding ends at a zero byte, at the end of
// bytes, at the first malformed sequence (what was decoded stays; the result is FALSE then)
// or when out is full.
BOOL DecodeUtf8(std::span<const BYTE> bytes, WCHAR* out, size_t maxChars);

// UTF-16 in the given byte order, ending at a zero unit; an odd last byte is ignored.
void CopyUtf16(std::span<const BYTE> bytes, bool bigEndian, WCHAR* out, size_t maxChars);

// One code point as UTF-16 (one unit, or a surrogate pair above U+FFFF); returns the units.
size_t EncodeUtf16(DWORD codePoint, WCHAR* out);

}  // namespace tunora
