// The rules behind the caret, the word highlight and the pen selection: the caret stops of a
// line, moving the caret by a stop or a line, moving the highlighted word to the next word or
// to the nearest word on the neighbouring line, and turning a pen drag into a selection.
#pragma once

#include "engine/dic_display_record.h"
#include "engine/dic_engine.h"

#include <cstdint>

// Fills the caret stops of a line (at most 150) and puts the caret on the first stop, or the
// last with atEnd. 0 when the line is not laid out.
int DicBuildCaretStops(DicDisplay* display, std::int32_t line, int atEnd);

// Moves the caret; 0 when caret mode is off or the caret could not move.
int DicCaretMove(DicEngine* engine, int horizontal, int forward);
int DicCaretStep(DicEngine* engine, int forward);
int DicCaretLineStep(DicEngine* engine, int down);

// The caret rectangle of a position: x of the position, width 1, the line's height.
DicRect DicCaretRect(DicDisplay* display, std::uint32_t position);
// Recomputes the caret rectangle for the caret's stop.
void DicUpdateCaretRect(DicDisplay* display);
// During a caret selection: the selection spans the anchor and the caret.
void DicUpdateCaretSelection(DicDisplay* display);
// The caret's position (its stop), or 0 when there are no stops.
std::uint32_t DicCaretPosition(const DicDisplay* display);

// Moves the highlighted word; 0 when highlight mode is off or the word did not change.
int DicHighlightMove(DicEngine* engine, int horizontal, int forward);
int DicHighlightStep(DicEngine* engine, int forward);
int DicHighlightLineStep(DicEngine* engine, int down);

// The middle of a word's part on a line (x) and of the line (y).
DicPoint DicWordCentre(DicDisplay* display, std::uint32_t start, std::uint32_t end,
                       std::int32_t line);

// Extends the pen selection from the press point to (x, y) and repaints the changed lines.
void DicPenDrag(DicEngine* engine, std::int32_t x, std::int32_t y);
