// Key builders of the Han, kana, Hangul and Arabic dictionaries, and the two byte builders of
// the code-page Chinese dictionaries. Each is one left-to-right walk that appends to key, at
// most capacity units (bytes for byte keys) with the terminator, and returns key.
#pragma once

#include <cstdint>

// CJK ideographs, compatibility ideographs, '*' and '?' up to ',' or U+FF0C.
char16_t* DicHanOnlyKey(char16_t* key, std::uint32_t capacity, const char16_t* text);
// Small ASCII letters (capitals and accented small letters folded), up to ',' or '#'.
char16_t* DicAsciiLettersKey(char16_t* key, std::uint32_t capacity, const char16_t* text);
// Hangul, digits and letters of the whole text; Roman numerals as digits; "(..." kept.
char16_t* DicKoreanKey(char16_t* key, std::uint32_t capacity, const char16_t* text);
// The characters that follow backslashes (after the first tab when there is one), or the whole
// text when it has neither tab nor backslash.
char16_t* DicBackslashKey(char16_t* key, std::uint32_t capacity, const char16_t* text);
// Hangul, '*', '?' and "[...]" parts; once Hangul was kept, ',' and '/' end the key.
char16_t* DicHangulKey(char16_t* key, std::uint32_t capacity, const char16_t* text);
// Latin text goes to the Latin key, Greek to the Greek key; otherwise Han characters in their
// simplified form and ASCII letters.
char16_t* DicHanMixedKey(char16_t* key, std::uint32_t capacity, const char16_t* text);
// Kana as hiragana (with fold: as base kana), the long-vowel mark as the vowel before it.
char16_t* DicKanaKey(char16_t* key, std::uint32_t capacity, const char16_t* text, int fold);
// The kana key without folding of the text's search form, for the variant choice.
char16_t* DicKanaKeyPlain(char16_t* key, std::uint32_t capacity, const char16_t* text);
// Arabic letters, '*' and '?' up to ','; spaces, brackets, Arabic punctuation and harakat go.
char16_t* DicArabicKey(char16_t* key, std::uint32_t capacity, const char16_t* text);

// Byte text: the letters of a pinyin reading from the first '[' on (escapes give their vowel).
char* DicBracketLettersKey(char* key, std::uint32_t capacity, const char* text);
// Byte text: the text after the first tab, or the whole text.
char* DicAfterTabKey(char* key, std::uint32_t capacity, const char* text);

// The letter of one position of a byte reading: an ASCII letter lowered, the base vowel of a
// "%U...?" escape, or 0; *length receives the bytes the position takes (the whole escape).
char DicPinyinVowel(const char* p, std::uint32_t* length);
