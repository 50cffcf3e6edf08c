// Scrolling the displayed entry by lines, bringing a range into view, and the full-redraw and
// re-parse requests of the host.
#pragma once

#include "engine/dic_engine.h"

#include <cstdint>

// Scrolls by n lines (laying out more as needed); 1 when the top line changed.
std::uint32_t DicScrollLines(DicEngine* engine, std::int32_t n);

// Bit 1: repaint everything at the next DicDrawEntry. Bit 2: parse the shown text again
// (without a new line layout).
DicStatus DicResetView(DicEngine* engine, std::uint32_t bits);

// Scrolls one line at a time until [start, end) begins on the page and its end is not below it.
void DicScrollIntoView(DicEngine* engine, std::uint32_t start, std::uint32_t end);
