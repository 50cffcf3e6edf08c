// The study player's code page 949 conversions (Unified Hangul Code, by the published code
// page 949 table) and the detector that picks the dictionary code page of a typed word.
#pragma once

#include <windows.h>

// Converts code page 949 text to UTF-16. length -1 converts the whole NUL-terminated text.
// A byte below 0x80 is one character; a valid pair one character; a byte that starts no valid
// pair passes through as the character of its own value (so an undefined pair gives two
// characters and a lead byte at the end one). Writes at most capacity characters and a
// terminator after them (out holds capacity + 1 units); returns the characters written.
int MbcsToWide(const char* text, int length, WCHAR* out, int capacity);

// Converts UTF-16 text to code page 949 bytes. length -1 converts up to the terminator.
// Characters below 0x80 give one byte; with codePage 949 characters that have a code page 949
// form give their two bytes (lead first); every other character gives the two bytes "??".
// Stops before a character whose bytes would not leave room for the terminator (capacity
// counts it) and terminates; returns the bytes written without the terminator.
int WideToMbcs(const WCHAR* text, int length, char* out, int capacity, UINT codePage);

// The code page the first deciding character of text calls for: 949 (Hangul), 936 (Han and
// the other CJK ranges), 932 (kana) or 0 (Latin letters). Without a deciding character: 0 when
// the text holds any of U+0021 to U+007E, else -1 (also for a null or empty text). *position,
// when given, receives the deciding character's address, or null.
int DetectCodePage(const WCHAR* text, int length, const WCHAR** position);
