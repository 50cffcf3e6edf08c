// The engine's UTF-16 string routines: NUL-terminated 16-bit units in the machine's byte
// order (little-endian), the text form of databases whose charset code is 0. Same null rules
// as the byte routines of dic_string.h; no routine knows the size of its destination.
#pragma once

#include <cstdint>

// Units before the zero unit; 0 for null.
std::uint32_t DicWcsLen(const char16_t* s);
// Copy with the terminator; null when either is null.
char16_t* DicWcsCopy(char16_t* dst, const char16_t* src);
// At most n units, then a terminator (dst needs n + 1 units); null rule.
char16_t* DicWcsCopyN(char16_t* dst, const char16_t* src, int n);
// Copies byte pairs until a pair of two zero bytes, terminator included; for a source that may
// lie at an odd address. Null when either is null.
void* DicWcsCopyBytes(void* dst, const void* src);
// Swaps the two bytes of every unit in place up to the zero unit. Returns s.
char16_t* DicWcsSwapBytes(char16_t* s);
// Appends src; null when either is null.
char16_t* DicWcsCat(char16_t* dst, const char16_t* src);
// Appends at most n units and a terminator; null rule.
char16_t* DicWcsCatN(char16_t* dst, const char16_t* src, int n);
// Unsigned unit comparison: 1, -1 or 0; when one text ends first the longer one is greater.
// Both null 0, only a null -1, only b null 1.
int DicWcsCmp(const char16_t* a, const char16_t* b);
// As DicWcsCmp over at most n units; 0 when n is below 1.
int DicWcsCmpN(const char16_t* a, const char16_t* b, int n);
// First unit equal to c; the terminator's address when there is none (null for a null s).
const char16_t* DicWcsChr(const char16_t* s, int c);
// First matching unit within n units; null when the terminator or the limit comes first.
const char16_t* DicWcsChrN(const char16_t* s, int c, int n);
// Finds the first unit of s that is one of the delimiter units, replaces it by 0 and adds
// (index + 1) x 2 to *position. Returns s (unchanged when no delimiter is found).
char16_t* DicWcsCutAt(char16_t* s, const char16_t* delimiters, std::uint32_t* position);
// Narrows: each unit's low byte, then a NUL. Returns dst.
char* DicWcsToStr(char* dst, const char16_t* src);
// Widens: each byte becomes one unit of the same value (0x80 to 0xFF become U+0080 to
// U+00FF). Returns dst.
char16_t* DicStrToWcs(char16_t* dst, const char* src);
// Widens at most n bytes, then a terminator; null rule.
char16_t* DicStrToWcsN(char16_t* dst, const char* src, int n);
// Decimal value of s read from its last character backwards, each character adding
// (code - 0x30) times its power of ten; a '-' in the first place negates the sum. Callers pass
// digits only. 0 for an empty or null text.
std::int32_t DicWcsToInt(const char16_t* s);
// A to Z become a to z in place. Returns s.
char16_t* DicWcsLowerAscii(char16_t* s);
// Lower-cases in place by the Unicode simple lower-case mapping for U+0041 to U+017E, except
// that U+00DE and U+0130 stay unchanged; U+0178 becomes U+00FF. Returns s.
char16_t* DicWcsLowerLatin(char16_t* s);

// Finds the '%' that opens a markup tag in either text form: the UTF-16 routine when wide is
// set, else the double-byte routine when dbcs is set, else the plain byte routine. text points
// to UTF-16 or byte text accordingly; the result points into it.
const void* DicTextChr(const void* text, int c, int wide, int dbcs);
const void* DicTextChrN(const void* text, int c, int n, int wide, int dbcs);

inline char16_t* DicWcsChr(char16_t* s, int c) {
    return const_cast<char16_t*>(DicWcsChr(static_cast<const char16_t*>(s), c));
}
