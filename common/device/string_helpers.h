// String helpers every program of the set links: formatting into a bounded buffer, splitting
// at a separator, file-name extensions, and the UTF-8 sniffing the text-file reader uses.
// None keeps state.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The formatted text (device CRT semantics: %s takes a wide string), cut to its first
// kFormatStringMax characters when longer.
inline constexpr size_t kFormatStringMax = 2600;
std::u16string FormatString(LPCWSTR format, ...);
void FormatString(std::u16string& out, LPCWSTR format, ...);

// Splits text at every separator into out (cleared first) and returns the number of pieces.
// Runs between adjacent separators give empty pieces; a separator at the end gives no empty
// last piece; an empty text gives none, a text without the separator one.
int SplitString(std::u16string_view text, WCHAR separator, std::vector<std::u16string>& out);

// The character after the last "." of path, or null when it has none.
LPCWSTR GetFileExtension(LPCWSTR path);

// TRUE when the extension, in any case, is one the audio player plays: MP3, WMA, OGG, FLC,
// FLAC, WAV, DCF, APE, MPC, TTA, M4A, WV.
BOOL IsAudioFileName(LPCWSTR path);

// TRUE when the bytes are well-formed UTF-8 as far as lead and continuation bytes go and hold
// at least one multi-byte sequence; pure ASCII, a null buffer and length 0 give FALSE.
// Overlong forms and surrogates are not checked: the reader only needs to tell UTF-8 from
// an 8-bit code page.
BOOL LooksLikeUTF8(const BYTE* bytes, size_t length);
