// Per-dictionary headword rules: the handful of headwords written with digits or signs that
// get a spelled-out search form, and the character from which browsing a dictionary starts.
#pragma once

#include <cstdint>

// 1 when the 8-bit text is one of the dictionary's special headwords. For dictionaries 0x0513
// and 0x0516 a query "9/11" is rewritten in place to "nineeleven" when capacity (bytes of
// text's buffer, terminator included) holds it; a smaller buffer keeps the query as it is.
int DicIsSpecialHeadword8(char* text, std::uint32_t capacity, std::uint32_t id);
// 1 when the UTF-16 text is one of the dictionary's special headwords.
int DicIsSpecialHeadword16(const char16_t* text, std::uint32_t id);

// The search form of a special headword, else a copy of the text, into out (capacity units,
// terminator included; a longer text is cut). wide selects UTF-16 text (out and text are
// char16_t) or 8-bit text (char). Returns out.
void* DicSpecialHeadwordForm(std::uint32_t id, int wide, void* out, std::uint32_t capacity,
                             const void* text);

// Room DicFirstCharOfDictionary needs, terminator included, in units or bytes.
inline constexpr std::uint32_t kDicFirstCharCapacity = 4;

// The text from which browsing the dictionary starts ("a", U+3131, U+4E00, ...), in 8-bit form
// (eightBit: a UTF-16 value is written as its two bytes, low byte first, so U+4E00 gives an
// empty text) or in UTF-16. An empty text for dictionaries the table does not name.
void DicFirstCharOfDictionary(void* out, std::uint32_t id, int eightBit);
