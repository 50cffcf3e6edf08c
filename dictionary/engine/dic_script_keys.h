// Script key builders: they cut a headword down to the characters that carry its order in
// Hangul, Han, bracketed-reading (pinyin), Greek and double-byte code-page dictionaries, and
// make the byte key that ends the byte path. Each writes at most capacity units (bytes for
// byte keys) into key, terminator included, and returns key.
#pragma once

#include <cstdint>

// Byte key: the code page 949 byte key of the text, then its 8-bit key text (with
// expandAmpersand as the '&' switch, double-byte on).
char* KeyByte(char* key, std::uint32_t capacity, const char* text, int expandAmpersand);

// Hangul (and the private old-Hangul ranges), '*', '?', and a "(...)" part kept whole; once a
// Hangul character is kept, ',', '/' or '[' end the key.
char16_t* KeyHangul(char16_t* key, std::uint32_t capacity, const char16_t* text);
// Han, the engine's private Han ranges and ASCII letters; "(...)" parts are dropped; once a
// character is kept, ',', '[', U+FF08 and U+FF0C end the key.
char16_t* KeyHanLatin(char16_t* key, std::uint32_t capacity, const char16_t* text);
// The text up to a ',', '|' or tab that is not its first character, '&' spelled "and",
// escapes skipped, ASCII lowered.
char16_t* KeyGreek(char16_t* key, std::uint32_t capacity, const char16_t* text);
// The pinyin reading of a "[...]" part (or the text from its start), toneless in ASCII.
char16_t* KeyBracketReading(char16_t* key, std::uint32_t capacity, const char16_t* text);
// The reading with each vowel and nasal followed by its tone digit (5 for none); with toneless
// set, the key "0".
char16_t* KeyBracketReadingTones(char16_t* key, std::uint32_t capacity, int toneless,
                                 const char16_t* text);
// Byte keys of code page 936 (charset 5) and 950 (charset 6) text: bracketed parts dropped,
// letters lowered, double-byte characters kept whole.
char* KeyDoubleByte5(char* key, std::uint32_t capacity, const char* text);
char* KeyDoubleByte6(char* key, std::uint32_t capacity, const char* text);
// The Han and kana characters of the text from its first Han character that starts the text
// or follows '[', '{' or U+00B7, up to the next of those; empty without such a start.
char16_t* KeyChinese(char16_t* key, std::uint32_t capacity, const char16_t* text);
