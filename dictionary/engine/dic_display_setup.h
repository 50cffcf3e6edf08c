// Display entry points of the host: the drawing callbacks, fonts, colours, view geometry,
// display flags and switches, free text, line counts and the two saved views. Every entry
// point that returns a status gives 1200 for an engine handle that is not valid; the value
// queries answer 0 then.
#pragma once

#include "engine/dic_display_record.h"
#include "engine/dic_engine.h"

#include <cstdint>

DicStatus DicSetTextCallbacks(DicEngine* engine, DicLineHeightFn lineHeight,
                              DicTextWidth8Fn width8, DicTextWidth16Fn width16,
                              DicFitText8Fn fit8, DicFitText16Fn fit16, DicDrawText8Fn draw8,
                              DicDrawText16Fn draw16);
DicStatus DicSetGlyphCallbacks(DicEngine* engine, DicGlyphWidthFn width, DicGlyphHeightFn height,
                               DicDrawGlyphFn draw);
DicStatus DicSetShapeCallbacks(DicEngine* engine, DicFillRectFn fill, DicHLineFn line,
                               DicInvertRectFn invert);

// Eight font numbers (16 bytes).
DicStatus DicSetTextStyle(DicEngine* engine, const std::int16_t* fonts);
// Nine text colours; the mark colours become {text[0], text[4] x6, text[5], text[4] x5} and
// every tag colour text[4].
DicStatus DicSetTextColors(DicEngine* engine, const std::uint32_t* colors);
// Thirteen mark colours; every tag colour becomes text[4].
DicStatus DicSetMarkColors(DicEngine* engine, const std::uint32_t* colors);
// Eleven tag colours.
DicStatus DicSetTagColors(DicEngine* engine, const std::uint32_t* colors);
std::uint32_t* DicGetColors(DicEngine* engine);
std::uint32_t* DicGetMarkColors(DicEngine* engine);
std::uint32_t* DicGetTagColors(DicEngine* engine);

// View rectangle, line spacing and header gap. The first call sets margins of 2 on every side;
// with relayout the shown entry is laid out again and scrolled back to the line at the top.
DicStatus DicSetViewRect(DicEngine* engine, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height, std::int8_t spacing, std::int8_t headerGap,
                         int relayout);
// Nothing shown any more.
DicStatus DicClearView(DicEngine* engine);
// Which sections are shown (and whether the headword is masked); with relayout a shown entry
// is reloaded (masking changed) or parsed and laid out again.
DicStatus DicSetDisplayFlags(DicEngine* engine, std::uint32_t flags, std::uint32_t parameter,
                             int relayout);
DicStatus DicSetPrefetchLines(DicEngine* engine, std::int32_t count);
DicStatus DicSetDirectionLock(DicEngine* engine, std::uint32_t value);
DicStatus DicSetTransparent(DicEngine* engine, std::uint32_t value);
DicStatus DicSetScrollClamp(DicEngine* engine, std::uint32_t value);
DicStatus DicSetPinnedHeader(DicEngine* engine, std::uint32_t value);
DicStatus DicSetSelectionStyle(DicEngine* engine, std::uint32_t style, std::uint32_t headerWords);
DicStatus DicSetKeywordMarking(DicEngine* engine, std::uint32_t value);
DicStatus DicSetStyleBreaksWords(DicEngine* engine, std::uint32_t value, int reparse);
DicStatus DicSetCaretColor(DicEngine* engine, std::uint32_t color);

std::uint32_t DicGetEntryDatabase(DicEngine* engine);
std::uint32_t DicGetDisplayFlags(DicEngine* engine);
std::uint32_t DicGetSelectionStyle(DicEngine* engine);
std::uint32_t DicGetScrollClamp(DicEngine* engine);
std::uint32_t DicGetPinnedHeader(DicEngine* engine);
std::uint32_t DicGetHighlight(DicEngine* engine);
std::int32_t DicGetHeaderLines(DicEngine* engine);
std::int32_t DicGetTopLine(DicEngine* engine);
std::int32_t DicGetVisibleLines(DicEngine* engine);
std::uint32_t DicHasSelection(DicEngine* engine);
std::uint32_t DicGetCaretMode(DicEngine* engine);
std::uint32_t DicGetCaretSelect(DicEngine* engine);
// Counter 0..3 of the tags %Z7, %E, %A, %D; -1 for another index.
std::int32_t DicGetTagCount(DicEngine* engine, std::uint32_t index);
// The laid-out line count, or with estimate an estimate of the whole entry's lines until the
// layout is complete.
std::int32_t DicGetLineCount(DicEngine* engine, int estimate);
std::int32_t DicGetBodyLineCount(DicEngine* engine, int estimate);

// Shows caller text (0xFF01 UTF-16, other kinds from 0xFF00 code page 949 bytes) like an
// entry. The text is cut to the engine's text buffer.
DicStatus DicShowText(DicEngine* engine, const void* text, std::uint32_t kind);

// Keeps the shown view (entry, flags, geometry, top line, selection, highlight) in slot 0 or 1
// (higher slots mean 1) and brings it back.
DicStatus DicSaveView(DicEngine* engine, std::uint32_t slot);
DicStatus DicRestoreView(DicEngine* engine, std::uint32_t slot, int restoreGeometry);

// The host's random number modulo n, in [0, n); 0 without a random callback or for n <= 0.
std::int32_t DicRandomIndex(DicEngine* engine, std::int32_t n);
