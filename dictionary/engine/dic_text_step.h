// Walking the open entry's text by visible character, never landing inside a tag (hidden
// sections and the %C1 to %C4 marks are stepped over whole, symbol escapes too), case-blind
// character tests, and finding a pattern in the entry's body, which selects what it finds.
#pragma once

#include <cstdint>

struct DicEngine;

// 0 with the find position (start and end) just after the first "%M"; -2 (both cleared) when
// the text has none; -1 for a bad engine.
int DicFindBodyStart(DicEngine* engine);

// The next visible character after position (byte text / UTF-16 text); null for null. Never
// steps past the text's terminator.
const char* DicStepForward(DicEngine* engine, const char* position);
const char16_t* DicStepForwardW(DicEngine* engine, const char16_t* position);
// The previous visible character before position: one character back, or before the tag or
// escape that ends there (before a hidden section or mark whole). Null when position - 1 lies
// before bound, or position is null.
const char* DicStepBackward(DicEngine* engine, const char* position, const char* bound);
const char16_t* DicStepBackwardW(DicEngine* engine, const char16_t* position,
                                 const char16_t* bound);

// 1 when a and b are equal or differ only in ASCII letter case.
int DicCharEqualsNoCase(char a, char b);
int DicWcharEqualsNoCase(char16_t a, char16_t b);

// Largest j <= i with pattern[j] equal to c (no case), else -1.
int DicPatternLastIndexOf(const char* pattern, char c, int i);
int DicPatternLastIndexOfW(const char16_t* pattern, char16_t c, int i);
// Smallest j >= i with pattern[j] equal to c (no case), else the pattern's length.
int DicPatternIndexOf(const char* pattern, char c, int i);
int DicPatternIndexOfW(const char16_t* pattern, char16_t c, int i);
// The first s in 1..n-i at which the pattern's first i characters agree (no case) with the i
// characters from s; n when none does.
int DicPatternPrefixShift(const char* pattern, int n, int i);
int DicPatternPrefixShiftW(const char16_t* pattern, int n, int i);

// Results of the finds.
inline constexpr int kDicFindFound = 1;
inline constexpr int kDicFindNotFound = 2;
inline constexpr int kDicFindBadEngine = -1;
inline constexpr int kDicFindNoBody = -2;
inline constexpr int kDicFindNoPattern = -3;
inline constexpr int kDicFindSelectFailed = -4;

// Finds pattern (in the entry text's form: UTF-16 when the displayed text is UTF-16, else
// bytes) after the find position (forwards) or before it (backwards; from the text's end when
// there is none), matching visible characters case-blind for ASCII letters. The match becomes
// the find position and the selection (its range includes any tag inside it).
int DicFindNextInEntry(DicEngine* engine, const void* pattern);
int DicFindPreviousInEntry(DicEngine* engine, const void* pattern);
