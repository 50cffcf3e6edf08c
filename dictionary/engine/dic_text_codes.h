// Small character conversions of the engine: the byte key of code page 949 text, Roman numeral
// digits, bracket partners in both text forms and the label class of symbol codes.
#pragma once

#include <cstdint>

// Byte key of a code page 949 text, character by character until the NUL: the double-byte
// signs A1 AF, A1 A9, A1 CC, A8 CF, A1 CB and A3 C0 become ', -, l, c, c and a; '$' becomes
// 's' and '@' 'a'; A to Z are lower-cased; other double-byte characters and bytes are copied.
// dst needs as many bytes as src. Returns dst.
char* DicCp949AsciiKey(char* dst, const char* src);

// For U+2160 to U+2169 writes the unit c - 0x212F (U+2160 gives '1', U+2168 '9' and U+2169
// the unit after '9', ':') and a terminator; for any other c only a terminator.
void DicRomanDigit(char16_t* dst, std::uint16_t c);

// Partner bracket of the character at p: the ASCII brackets ( [ < { and their closers
// (length 1), and the KS X 1001 angle and corner brackets A1 B2 to A1 B9 (length 2). Writes
// the partner as a NUL-terminated byte string (3 bytes at most), its length and whether p
// opens; each out pointer may be null. 1 when p holds a bracket, else 0 with nothing written.
int DicBracketPartnerCp949(const char* p, char* partner, std::uint32_t* length,
                           std::uint32_t* opening);

// Partner bracket of a UTF-16 character: ( ), < >, [ ], { }, U+00AB U+00BB and the CJK
// brackets U+3008 to U+3011, U+3014 U+3015. 1 when c is a bracket, else 0.
int DicBracketPartnerW(std::uint16_t c, std::uint16_t* partner, std::uint32_t* opening);

// 1 for the label symbol codes 176 to 204 and 389 (the part-of-speech labels), else 0.
int DicIsLabelSymbolCode(std::uint32_t n);
