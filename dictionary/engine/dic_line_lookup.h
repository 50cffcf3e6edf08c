// Lookups over the parse and layout tables: the style record in force at a position, the
// paragraph and the bracket pair at a position, and the laid-out line that holds a position.
#pragma once

#include "engine/dic_display_record.h"

#include <cstdint>

// Index of the record r with start(r) <= position < start(r + 1), by binary search; -1 when
// none.
std::int32_t DicStyleRecordAt(const DicFontInfoTable* table, std::uint32_t position);

// The last record whose start is not after the position, stepping from the table's cursor
// (left there); the base style when no record starts at or before it.
DicFontInfo DicStyleRecordNear(const DicDisplay* display, std::uint32_t position);

// Index of the paragraph with start <= position < end; -1 when none.
std::int32_t DicParagraphAt(const DicParagraphTable* table, std::uint32_t position);

// The direction of the paragraph holding the position, 1 when none.
std::int32_t DicParagraphDirectionAt(const DicDisplay* display, std::uint32_t position);

// Index of the pair whose opening (byOpening) or closing position equals the position; -1.
std::int32_t DicBracketAt(const DicBracketTable* table, std::uint32_t position, int byOpening);

// The last laid-out line whose start is not after the position; -1 before the first line or
// when nothing is laid out.
std::int32_t DicLineOfPosition(const DicDisplay* display, std::uint32_t position);

// Start and end positions of a laid-out line.
inline std::uint32_t DicLineStart(const DicDisplay* display, std::int32_t line) {
    return display->lines[line];
}
inline std::uint32_t DicLineEnd(const DicDisplay* display, std::int32_t line) {
    return display->lines[line + 1];
}
