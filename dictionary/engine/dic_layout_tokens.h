// The token reader that the layout, the drawing and the hit test share: it skips tags (and
// hidden sections whole) and returns a symbol escape or a stretch of text; the direction runs
// of a line; and the widths of characters, token sequences and ranges.
#pragma once

#include "engine/dic_display_record.h"

#include <cstdint>

inline constexpr int kDicTokenMode = 0;
inline constexpr int kDicCharacterMode = 1;
// Symbol codes from this one on are UTF-16 characters, below it glyph numbers.
inline constexpr std::uint32_t kDicFirstCharacterCode = 915;

// Reads the next token of [*start, *end). Returns 0 for a symbol escape (code in *symbol), 52
// for a stretch of text (in token mode up to the next tag, in character mode one character or
// cluster; in a right-to-left UTF-16 run a number or a stretch between Latin characters), or
// the last tag number when only tags remained (start and end then stay as they were).
std::uint32_t DicNextToken(const DicDisplay* display, std::uint32_t* start, std::uint32_t* end,
                           std::uint32_t* symbol, std::int32_t direction, int mode);

// The direction run from start within [start, *end): *end moves to the run's end; returns the
// run's direction (the paragraph direction when nothing in it has one).
std::int32_t DicRunEnd(const DicDisplay* display, std::uint32_t start, std::uint32_t* end,
                       std::int32_t paragraphDirection);

// Units from an opening tag at position to the end of its section, with the CR and LF right
// after it.
std::uint32_t DicHiddenSectionLength(const DicDisplay* display, std::uint32_t position,
                                     std::uint32_t tag);

// Units from position to the next real tag within length (a '%' that starts none is passed
// over); length when there is none.
std::uint32_t DicNextTagOffset(const DicDisplay* display, std::uint32_t position,
                               std::uint32_t length);

// Width of a symbol in a style: a glyph below 915, else the one UTF-16 character.
std::uint32_t DicSymbolWidth(const DicDisplay* display, std::uint32_t code,
                             const DicFontInfo& style);
// Width of a stretch of text in a style.
std::uint32_t DicStretchWidth(const DicDisplay* display, std::uint32_t start, std::uint32_t length,
                              const DicFontInfo& style);

// Sum of the token widths of [start, end) read in the direction.
std::uint32_t DicTokenWidth(const DicDisplay* display, std::uint32_t start, std::uint32_t end,
                            std::int32_t direction);
// Width of [start, end) across its direction runs.
std::uint32_t DicRangeWidth(const DicDisplay* display, std::uint32_t start, std::uint32_t end);
// Width of the one character or cluster (or escape) at position; *next is the position after it.
std::uint32_t DicCharWidth(const DicDisplay* display, std::uint32_t position, std::uint32_t* next);
