// Search texts of headwords and queries: before a text becomes a search key (or is compared
// in a variant choice) bracketed explanations, punctuation, superscript digits and escapes go
// and capitals may be lowered. Every routine writes at most capacity units (bytes for 8-bit
// text, terminator included) and cuts a longer result; each returns out.
#pragma once

#include <cstdint>

// 8-bit search text: leading bracket characters are skipped one by one; then the walk stops at
// a ',' that is not the first character, an opening bracket skips to the next closing bracket
// of its pair (no nesting), stray closers go; under dbcs double-byte characters are copied
// whole; with expandAmpersand '&' before another character becomes "and"; with lower A to Z
// and the Latin-1 capitals are lowered; a "%U...?" escape goes; of the rest only letters,
// digits and a few signs stay.
char* DicSearchText8(char* out, std::uint32_t capacity, const char* in, int expandAmpersand,
                     int dbcs, int lower);

// UTF-16 search text: brackets and ',' as in the 8-bit form but with nesting counted and the
// full-width parentheses as a fifth pair; superscript digits, U+00B7 and U+2022 go; A to Z are
// lowered when asked; the escape of a superscript digit goes whole, other escapes stay.
char16_t* DicSearchText16(char16_t* out, std::uint32_t capacity, const char16_t* in, int lower);

// UTF-16 search text of the variant choice: as DicSearchText16 for brackets and ',', then
// superscript digits, U+00B0 and the length mark U+02D0 go and every other character (escapes
// included) stays.
char16_t* DicSearchTextNoLengthMarks16(char16_t* out, std::uint32_t capacity, const char16_t* in,
                                       int lower);

// 8-bit key text: double-byte characters stay unless they are code page 949 symbols; with
// expandAmpersand '&' after the first kept character and before another becomes "and";
// escapes go; letters, digits, '*' and '?' stay; a '(' copies through the next ')'; the walk
// stops at ',' or '[' once something was kept.
char* DicKeyText8(char* out, std::uint32_t capacity, const char* in, int expandAmpersand, int dbcs);

// 8-bit text without "%U...?" escapes and without '-', ' ' and '_'.
char* DicStripEscapesAndJoiners8(char* out, std::uint32_t capacity, const char* in);

// UTF-16 text up to the first ',' or '|' without superscript digits, blanks, apostrophes,
// joiners and punctuation.
char16_t* DicStripPunctuation16(char16_t* out, std::uint32_t capacity, const char16_t* in);

// UTF-16 text without '(' and ')' (their content stays), without ':' and without "%S ... %s"
// style sections (from "%S" through the character after the next '%').
char16_t* DicStripParenthesesAndStyles16(char16_t* out, std::uint32_t capacity, const char16_t* in);

// UTF-16 text without its "( ... )" parts (not nested; an unclosed one runs to the end).
char16_t* DicStripParenthesised16(char16_t* out, std::uint32_t capacity, const char16_t* in);
