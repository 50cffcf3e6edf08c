// Character folding of the search keys: each routine turns one character of its block into a
// short lower-case replacement (zero to three characters) so that café, CAFE and full-width
// ｃａｆé meet in one key. The tables are part of the database format: the keys stored in a
// database's index were made with the same folding, odd entries included (the degree sign
// gives "0" in UTF-16 text but "o" in byte text).
//
// Every routine writes the replacement and a terminator into out and returns out. The longest
// replacement, U+2167 "viii", takes five units with its terminator: out needs kDicFoldUnits. The
// key builders always want the lower-cased forms, and those are what the routines write.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kDicFoldUnits = 5;

// U+0000-U+007F: a-z, 0-9, '*' and '?' stay; A-Z are lowered; '$' gives "s", '@' "a";
// everything else (the space included) gives nothing.
char16_t* DicFoldAscii(char16_t* out, std::uint16_t c);
// U+0080-U+00FF; characters without a replacement stay as they are.
char16_t* DicFoldLatin1(char16_t* out, std::uint16_t c);
// U+0100-U+017F, U+0180-U+024F, U+1E00-U+1EFF; unlisted characters give nothing.
char16_t* DicFoldLatinExtA(char16_t* out, std::uint16_t c);
char16_t* DicFoldLatinExtB(char16_t* out, std::uint16_t c);
char16_t* DicFoldLatinExtAdditional(char16_t* out, std::uint16_t c);
// Roman numerals of U+2160-U+216B (and U+2171); the rest of U+2153-U+2182 gives nothing.
char16_t* DicFoldNumberForms(char16_t* out, std::uint16_t c);
// U+24D2 gives "c"; every other character nothing.
char16_t* DicFoldCircled(char16_t* out, std::uint16_t c);
// U+FF00-U+FFFF: full-width letters and signs; unlisted characters give nothing.
char16_t* DicFoldFullWidth(char16_t* out, std::uint16_t c);
// U+20A4, U+20A6, U+20AC and U+2022 as the Latin key folds them; 0 (and nothing written) for
// any other character. (The small capitals fold through DicFoldSmallCapital, dic_symbols.h.)
int DicFoldCurrencySign(char16_t* out, std::uint16_t c);

// The engine's own phonetic and special letters in private-use and Yi-block code points (the
// database fonts draw them; they carry no Unicode meaning here). Unlisted characters give
// nothing.
char16_t* DicFoldPrivateLatin(char16_t* out, std::uint16_t c);
char16_t* DicFoldPrivatePhonetic(char16_t* out, std::uint16_t c);
char16_t* DicFoldPrivateFE0(char16_t* out, std::uint16_t c);
char16_t* DicFoldPrivateFE7(char16_t* out, std::uint16_t c);
char16_t* DicFoldPrivate1C5(char16_t* out, std::uint16_t c);
// Accented Greek small letters U+03AC-U+03CE give their plain letters; all else nothing.
char16_t* DicFoldGreekTonos(char16_t* out, std::uint16_t c);

// Byte text in code page 1252: the replacement of a byte of 0x80 or more, as DicFoldLatin1
// gives it, except 0xB0 "o", 0xB6 unchanged and 0xBF "?". Writes at most four bytes with the
// NUL (out of kDicFoldUnits bytes is enough). Returns out.
char* DicFoldLatin1Bytes(char* out, std::uint8_t c);

// Cyrillic lower case for U+0400-U+050F (the simple Unicode mapping except U+04C0 and
// U+04FA-U+04FF, kept); every other character is returned unchanged.
std::uint16_t DicLowerCyrillic(std::uint16_t c);
