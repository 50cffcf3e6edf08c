// Selection entry points of the host: the pen (a free selection), word highlight mode (one
// whole word moved by keys or picked by a double tap) and the keyboard caret (which can anchor a
// selection), and the selected text. The three exclude each other: the pen switches the caret
// off, the caret ends highlight mode and any selection, highlight mode switches the caret off.
#pragma once

#include "engine/dic_engine.h"

#include <cstdint>

// Returned by the caret entry points for a null engine.
inline constexpr DicStatus kDicErrNullEngine = 20;

// Ends any selection (repainting it away) and sets highlight mode; turning it on with
// pickFirst highlights the first selectable word.
DicStatus DicSetHighlight(DicEngine* engine, std::uint32_t on, std::uint32_t pickFirst);
// In highlight mode, selects the word under the point: 1; otherwise ends the selection: 0.
std::uint32_t DicSelectWordAt(DicEngine* engine, std::int32_t x, std::int32_t y);
std::uint32_t DicHighlightLeft(DicEngine* engine);
std::uint32_t DicHighlightRight(DicEngine* engine);
std::uint32_t DicHighlightUp(DicEngine* engine);
std::uint32_t DicHighlightDown(DicEngine* engine);

DicStatus DicSetCaretMode(DicEngine* engine, std::uint32_t on);
std::uint32_t DicCaretLeft(DicEngine* engine);
std::uint32_t DicCaretRight(DicEngine* engine);
std::uint32_t DicCaretUp(DicEngine* engine);
std::uint32_t DicCaretDown(DicEngine* engine);
DicStatus DicSetCaretSelect(DicEngine* engine, std::uint32_t on, std::uint32_t restore);

std::uint32_t DicPenDown(DicEngine* engine, std::int32_t x, std::int32_t y);
std::uint32_t DicPenMove(DicEngine* engine, std::int32_t x, std::int32_t y);
std::uint32_t DicPenUp(DicEngine* engine, std::int32_t x, std::int32_t y);

// The selected text (at most 300 units, UTF-16 or bytes as the text is) in the display's
// buffer, or the zeroed buffer without a selection; null for a bad handle.
const void* DicGetSelectedText(DicEngine* engine, std::uint32_t convertSymbols);
// The selected text into the caller's buffer of size units: 1, or 0 without a selection.
std::uint32_t DicCopySelectedText(DicEngine* engine, void* buffer, std::uint32_t size,
                                  std::uint32_t convertSymbols);
// Lines holding the selection's start and end: 1, or 0 (both 0) without a selection.
std::uint32_t DicGetSelectionLines(DicEngine* engine, std::int32_t* first, std::int32_t* last);
// Selects [start, start + length), scrolls it onto the page and draws.
DicStatus DicSelectRange(DicEngine* engine, std::uint32_t start, std::uint32_t length);

// Ends the selection: the old range is repainted away, then range and flag are cleared.
void DicEndSelection(DicEngine* engine);
