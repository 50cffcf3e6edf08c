// The display's side of the markup tags: recognising a tag inside the displayed text (never
// past its length), the style each opening tag sets (font slot, colours, style bits), the tag
// counters and the colours of symbol codes. The tag table itself is dic_markup_tags.h.
#pragma once

#include "engine/dic_display_record.h"
#include "engine/dic_markup_tags.h"

#include <cstdint>

inline constexpr std::uint32_t kDicTagW6 = 28;
inline constexpr std::uint32_t kDicTagW8 = 30;
inline constexpr std::uint32_t kDicTagW9 = 31;

// Display flag bit that keeps the headword unmasked.
inline constexpr std::uint32_t kDicFlagNoMasking = 0x10000;

// Tag number 0..51 of the tag at a position of the displayed text, or 52 (kDicNoTag); *opening
// tells whether it is the opening text. In code-page text "%U" counts only before a digit.
std::uint32_t DicTagAt(const DicDisplay* display, std::uint32_t position, int* opening);

// Applies the style of an opening tag to a copy of the record in force.
void DicApplyTagStyle(const DicDisplay* display, DicFontInfo* record, std::uint32_t tag);

// 0..3 for the counted tags 38, 43, 44 and 45, else 4.
std::uint32_t DicTagCounterIndex(std::uint32_t tag);

// Colour of a symbol code: text[8] for 176 to 203 and 389, mark[0] for 205 to 207, mark[5] for
// 204, and the given colour for every other code.
std::uint32_t DicSymbolColor(const DicDisplay* display, std::uint32_t code, std::uint32_t color);

// Length of the escape at a position ("%U", the digits, and the one unit that closes it, '?'
// in well-formed text; nothing past the text's end) and its code.
std::uint32_t DicEscapeAt(const DicDisplay* display, std::uint32_t position,
                          std::uint32_t* code);
