// The engine's own memory and byte-string routines, used in place of the C library everywhere
// but in the host callbacks. Byte text is NUL-terminated 8-bit text in a database's code page;
// under the double-byte switch (dbcs) a byte of 0x81 or more is a lead byte followed by one
// trail byte.
//
// Null rule: where a row says so, a null argument or a count below 1 gives a null result and
// writes nothing. None of the routines knows the size of a destination: callers size their
// buffers. No routine steps over a terminator, even where a lead byte stands right before it.
#pragma once

#include <cstdint>

// Fills count bytes with the low byte of value; null when count is 0 or dst is null.
void* DicMemSet(void* dst, int value, std::uint32_t count);
// Copies count bytes forward, one at a time (overlap not supported); null rule.
void* DicMemCopy(void* dst, const void* src, int count);

// Bytes before the NUL; 0 for null.
std::uint32_t DicStrLen(const char* s);
// Characters; under dbcs a lead byte and its trail byte count as one.
std::uint32_t DicStrCharCount(const char* s, int dbcs);
// Copy with the NUL; null when either is null.
char* DicStrCopy(char* dst, const char* src);
// Copies at most n bytes, stops at a NUL, then always writes a NUL (dst needs n + 1 bytes);
// null rule.
char* DicStrCopyN(char* dst, const char* src, int n);
// Appends src; null when either is null.
char* DicStrCat(char* dst, const char* src);
// Appends at most n bytes of src and a NUL; null rule.
char* DicStrCatN(char* dst, const char* src, int n);
// Unsigned byte comparison: 1, -1 or 0. Both null 0, only a null -1, only b null 1.
int DicStrCmp(const char* a, const char* b);
// As DicStrCmp over at most n bytes; 0 when n is below 1.
int DicStrCmpN(const char* a, const char* b, int n);

// First byte equal to the low byte of c; when there is none, the address of the terminating
// NUL (null only for a null s).
const char* DicStrChr(const char* s, int c);
// As DicStrChr, stepping two bytes at a time when the searched value is 0x81 or more.
const char* DicStrChrDbcs(const char* s, int c);
// First matching byte within n bytes; null when the NUL or the limit comes first, or n < 1.
const char* DicStrChrN(const char* s, int c, int n);
// As DicStrChrN with the stepping of DicStrChrDbcs.
const char* DicStrChrNDbcs(const char* s, int c, int n);

// Skips leading delimiter bytes, takes the run of non-delimiters after them, overwrites the
// delimiter that ends it with NUL, adds the bytes consumed (skipped delimiters, token, ending
// byte) to *position and returns the token; null for a null or empty s or when only
// delimiters remain.
char* DicStrToken(char* s, const char* delimiters, std::uint32_t* position);

// A to Z become a to z in place; under dbcs a lead byte (0x81 to 0xFF) and its trail byte
// are stepped over unchanged. Returns s.
char* DicStrLowerAscii(char* s, int dbcs);
// A to Z and 0xC0 to 0xDD except 0xD7 gain 0x20, in place. Returns s.
char* DicStrLowerLatin1(char* s);

// Searching the non-const forms of text.
inline char* DicStrChr(char* s, int c) {
    return const_cast<char*>(DicStrChr(static_cast<const char*>(s), c));
}
inline char* DicStrChrDbcs(char* s, int c) {
    return const_cast<char*>(DicStrChrDbcs(static_cast<const char*>(s), c));
}
