// Loading an entry into the display: the display takes the engine's current text, is reset,
// the text is parsed (and the headword masked when the flags ask for it) and the first batch
// of lines is laid out. Every DicOpenEntry, display-flag change and DicShowText runs it.
#pragma once

#include "engine/dic_display_record.h"

#include <cstdint>

// 0, a parse error (2001, 2002, 2003, 2005), 2006 (callbacks missing) or 1400 (no text). On an
// error no line is laid out, so nothing is shown.
DicStatus DicLoadEntryLayout(DicEngine* engine);

// Resets the display for a new load or re-layout: text flags and direction, top line, header
// lines, visible line count, line table and the selection block (the caret colour stays).
void DicResetDisplay(DicEngine* engine);

// Text kind of the text of a dictionary id: 0 UTF-16, 2 single-byte, 4 to 7 double-byte.
std::uint32_t DicDisplayTextKind(DicEngine* engine, std::uint32_t dictionaryId);

// Visible line count of the text area for the body font's line height lh.
std::int32_t DicVisibleLinesFor(const DicDisplay* display, std::int32_t lineHeight,
                                std::int32_t whenZero);
