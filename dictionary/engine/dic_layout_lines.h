// Line layout: the parsed entry is broken into lines that fit the text area, lazily, a batch at
// a time, into the display's line table. A line holds one paragraph's text (unless the ones
// before gave nothing visible), is filled run by run in each run's direction, and is broken
// before the word that did not fit.
#pragma once

#include "engine/dic_display_record.h"

#include <cstdint>

// Lays out further lines: a batch (max(prefetch, visible lines) more) for a negative target,
// else up to the line that holds the target position. 0, 2006 (measuring callbacks missing) or
// 1400 (no text). At most 2000 lines are laid out.
DicStatus DicLayoutLines(DicDisplay* display, std::int32_t target);

// Lays out one line from *position, which moves to the next line's start (always forward);
// returns the width used.
std::uint32_t DicLayoutLine(DicDisplay* display, std::uint32_t* position);

// Fills [start, *end) into *width (available in, used out) in direction; *end becomes the
// position reached. Returns 1 when the line is full.
int DicFillRun(DicDisplay* display, std::uint32_t start, std::uint32_t* end, std::uint32_t* width,
               std::int32_t direction, int breakAtWords);

// Where a full line is broken when it stopped fitting at position.
std::uint32_t DicLineBreakPosition(DicDisplay* display, std::uint32_t position);
