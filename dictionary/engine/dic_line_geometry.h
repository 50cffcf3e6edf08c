// Geometry of laid-out lines: where a line starts and ends horizontally and in which direction
// it is drawn, which line lies under a y, the middle of a line, the x of a text position and
// the hit test that turns a point into a text position. Vertical geometry uses the heights the
// drawing recorded (the layout's estimate for lines not drawn yet).
#pragma once

#include "engine/dic_display_record.h"

#include <cstdint>

struct DicLineFrame {
    std::int32_t direction;           // drawing direction of the line
    std::int32_t paragraphDirection;  // the direction of the line's paragraph
    std::int32_t startX;              // where the pen starts
    std::int32_t farX;                // the opposite edge
};

// The frame of a line; *clampX (when not null) is brought into the line's area.
DicLineFrame DicLineGeometry(const DicDisplay* display, std::int32_t line, std::int32_t* clampX);

// Where the reading of a line begins: the pen x and the direction its runs go from there. A
// line whose paragraph runs against the drawing direction (direction lock) keeps its own
// reading order: its whole width is moved to the drawing direction's side first.
struct DicLinePen {
    std::int32_t x;
    std::int32_t direction;
};
DicLinePen DicLineReadingStart(const DicDisplay* display, const DicLineFrame& frame,
                               std::uint32_t start, std::uint32_t end);

// The line shown in drawing slot k (the pinned header first, then the body from the top line).
std::int32_t DicVisibleLine(const DicDisplay* display, std::int32_t slot);
// The drawing slot of a line (may be negative or past the page for lines not on screen).
std::int32_t DicSlotOfLine(const DicDisplay* display, std::int32_t line);
// Height of the line in a slot: as last drawn, else the estimate of its first style's font.
std::int32_t DicSlotHeight(const DicDisplay* display, std::int32_t slot);
// Estimated height of a line: max(line height, glyph height) of the style at its start.
std::int32_t DicEstimatedLineHeight(const DicDisplay* display, std::int32_t line);

// The line under y: top line - 1 above the text, the index after the last visible line below.
std::int32_t DicLineAtY(const DicDisplay* display, std::int32_t y);
// The y of the middle of the line holding the position, and the line's height.
std::int32_t DicLineCentreY(const DicDisplay* display, std::uint32_t position,
                            std::int32_t* height);
// First line the caret and the highlight may use.
std::int32_t DicFirstSelectableLine(const DicDisplay* display);

// x of a text position on its line.
std::int32_t DicXOfPosition(DicDisplay* display, std::uint32_t position);
// x of a position on a given line; positions at or past the line's end give its end.
std::int32_t DicXOnLine(DicDisplay* display, std::int32_t line, std::uint32_t position);
// The text position under a point; with nearest, a point over the far half of a character
// gives the position after it. *beyond (may be null) tells that the point lay past the line's
// end (the result is then the next line's start).
std::uint32_t DicPositionAt(DicDisplay* display, DicPoint point, int nearest, int* beyond);
// Hit test against the selection; the point becomes the last hit point.
int DicPointInSelection(DicDisplay* display, std::int32_t x, std::int32_t y);
