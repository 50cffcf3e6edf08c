// The display structure: everything the engine keeps to lay out, draw and select one entry in
// a rectangle of the host's window. DicEngineOpen creates it with the engine (with its two side
// tables, the words and the style records) and DicEngineClose frees it. The parse pass fills
// the style, word, paragraph and bracket tables; the layout fills the line table; drawing and
// the selection entry points work on the selection block.
#pragma once

#include "engine/dic_markup_tags.h"
#include "engine/dic_result.h"
#include "engine/dic_types.h"

struct DicEngine;
struct DicClusterTables;

// Host drawing callbacks. Every callback returns a u32; trailing zero arguments are always 0.
// Font numbers are opaque to the engine; style carries the style bits (kDicStyle...).
using DicLineHeightFn = std::uint32_t (*)(std::uint32_t font, std::uint32_t zero);
using DicTextWidth8Fn = std::uint32_t (*)(std::uint32_t font, const char* text,
                                          std::int32_t length, std::uint32_t style,
                                          std::uint32_t zero);
using DicTextWidth16Fn = std::uint32_t (*)(std::uint32_t font, const char16_t* text,
                                           std::int32_t length, std::uint32_t style,
                                           std::uint32_t zero);
using DicFitText8Fn = std::uint32_t (*)(std::uint32_t font, const char* text,
                                        std::int32_t length, std::uint32_t maxWidth,
                                        std::uint32_t style, std::uint32_t* count,
                                        std::uint32_t* width, std::uint32_t zero);
using DicFitText16Fn = std::uint32_t (*)(std::uint32_t font, const char16_t* text,
                                         std::int32_t length, std::uint32_t maxWidth,
                                         std::uint32_t style, std::uint32_t* count,
                                         std::uint32_t* width, std::uint32_t zero);
// x is signed: a run drawn right to left may start left of the view.
using DicDrawText8Fn = std::uint32_t (*)(std::int32_t x, std::int32_t y, const char* text,
                                         std::int32_t length, std::uint32_t font,
                                         std::uint32_t color, std::uint32_t background,
                                         std::uint32_t style, std::uint32_t zero);
using DicDrawText16Fn = std::uint32_t (*)(std::int32_t x, std::int32_t y, const char16_t* text,
                                          std::int32_t length, std::uint32_t font,
                                          std::uint32_t color, std::uint32_t background,
                                          std::uint32_t style, std::uint32_t zero);
using DicGlyphWidthFn = std::uint32_t (*)(std::uint32_t font, std::uint32_t glyph,
                                          std::uint32_t style, std::uint32_t zero);
using DicGlyphHeightFn = std::uint32_t (*)(std::uint32_t font, std::uint32_t zero);
using DicDrawGlyphFn = std::uint32_t (*)(std::int32_t x, std::int32_t y, std::uint32_t glyph,
                                         std::uint32_t font, std::uint32_t color,
                                         std::uint32_t background, std::uint32_t style,
                                         std::uint32_t zero);
using DicFillRectFn = std::uint32_t (*)(std::int32_t left, std::int32_t top, std::int32_t right,
                                        std::int32_t bottom, std::uint32_t color,
                                        std::uint32_t zero);
using DicHLineFn = std::uint32_t (*)(std::int32_t y, std::int32_t x1, std::int32_t x2,
                                     std::uint32_t color, std::uint32_t zero);
using DicInvertRectFn = std::uint32_t (*)(std::int32_t left, std::int32_t top,
                                          std::int32_t right, std::int32_t bottom,
                                          std::uint32_t color, std::uint32_t zero);

struct DicDisplayCallbacks {
    DicLineHeightFn lineHeight;
    DicTextWidth8Fn textWidth8;
    DicTextWidth16Fn textWidth16;
    DicFitText8Fn fitText8;  // optional
    DicFitText16Fn fitText16;  // optional
    DicDrawText8Fn drawText8;
    DicDrawText16Fn drawText16;
    DicGlyphWidthFn glyphWidth;
    DicGlyphHeightFn glyphHeight;
    DicDrawGlyphFn drawGlyph;
    DicFillRectFn fillRect;
    DicHLineFn hLine;
    DicInvertRectFn invertRect;
};

// Style bits handed to the callbacks.
inline constexpr std::uint32_t kDicStyleBold = 1;
inline constexpr std::uint32_t kDicStyleItalic = 2;
inline constexpr std::uint32_t kDicStyleUnderline = 4;
inline constexpr std::uint32_t kDicStyleStrike = 8;  // a line through the text at 2/3 height
inline constexpr std::uint32_t kDicStyleS = 16;
inline constexpr std::uint32_t kDicStyleL01 = 32;
inline constexpr std::uint32_t kDicStyleNoBackground = 64;  // transparent switch on

// One style record: from start on, text uses this font, these bits and these colours.
struct DicFontInfo {
    std::int16_t font;
    std::uint16_t start;
    std::uint32_t tag;
    std::uint32_t style;
    std::uint32_t textColor;
    std::uint32_t background;
};

inline constexpr std::uint32_t kDicMaxStyleRecords = 4000;
inline constexpr std::uint32_t kDicMaxWords = 9800;
inline constexpr std::uint32_t kDicMaxParagraphs = 2000;
inline constexpr std::uint32_t kDicMaxBrackets = 2000;
inline constexpr std::uint32_t kDicMaxLines = 2000;
inline constexpr std::uint32_t kDicMaxCaretStops = 150;
inline constexpr std::uint32_t kDicDrawnHeightSlots = 30;
inline constexpr std::uint32_t kDicSelectedTextUnits = 301;

// The tables keep one slot more than their limit: the pass writes a terminating record behind
// the last one, which for a full table would otherwise land on the count.
struct DicFontInfoTable {
    DicFontInfo records[kDicMaxStyleRecords + 1];
    std::uint32_t count;
    std::uint32_t cursor;
};

struct DicWordRange {
    std::uint16_t start;
    std::uint16_t end;  // exclusive
};

struct DicEntryWordTable {
    DicWordRange words[kDicMaxWords + 1];
    std::uint32_t count;
    std::uint32_t firstBody;  // index of the first word after %M
    std::uint32_t cursor;
};

struct DicParagraph {
    std::int32_t direction;
    std::uint32_t start;
    std::uint32_t end;
};

struct DicParagraphTable {
    std::uint32_t count;
    std::uint32_t headerCount;  // paragraphs that begin before %M
    DicParagraph entries[kDicMaxParagraphs];
};

struct DicBracketPair {
    std::int32_t direction;
    std::uint32_t open;
    std::uint32_t close;
};

struct DicBracketTable {
    std::uint32_t count;
    DicBracketPair entries[kDicMaxBrackets];
};

// Colour records (COLORREF 0x00BBGGRR), contiguous as the host reads them back.
struct DicColors {
    std::uint32_t text[9];
    std::uint32_t mark[13];
    std::uint32_t tag[11];
};

struct DicPoint {
    std::int32_t x;
    std::int32_t y;
};

struct DicRect {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

// View geometry, saved whole with a view.
struct DicGeometry {
    std::uint32_t viewX, viewY, viewWidth, viewHeight;
    std::uint32_t marginTop, marginBottom, marginLeft, marginRight;
    std::uint32_t textLeft, textTop, textWidth, textHeight;
    std::int32_t headerLeft, headerWidth, bodyLeft, bodyWidth;
    std::int8_t spacing;    // pixels below every line
    std::int8_t headerGap;  // pixels once after the last header line
};

// Selection, pen and caret state; cleared by every reset.
struct DicSelectionBlock {
    char16_t selectedText[kDicSelectedTextUnits];
    std::uint32_t active;
    std::uint32_t penDown;
    std::uint32_t caretMoved;
    std::uint32_t caretMode;
    std::uint32_t caretSelect;
    std::uint32_t caretOffRequest;
    DicPoint lastHit;
    DicPoint press;
    DicPoint previous;
    DicPoint current;
    DicPoint dragFirst;  // the two ends of the current drag, in text order
    DicPoint dragSecond;
    DicRect caretRect;
    DicRect drawnCaret;  // where the caret was last painted (height 0: nowhere)
    std::uint16_t start;  // selection [start, end)
    std::uint16_t end;
    std::uint16_t previousStart;
    std::uint16_t previousEnd;
    std::int16_t drawnHeights[kDicDrawnHeightSlots];
    std::uint32_t caretStops[kDicMaxCaretStops];
    std::uint32_t caretCount;
    std::uint32_t caretIndex;
    std::int32_t caretLine;
    std::uint32_t previousCaret;
    std::uint32_t anchor;
    std::uint32_t anchorIndex;
    std::int32_t anchorLine;
    std::uint32_t caretColor;
};

// A view kept aside by DicSaveView and brought back by DicRestoreView.
struct DicViewSlot {
    DicResultEntry entry;
    const void* freeText;
    std::uint32_t dictionaryId;
    std::uint32_t displayFlags;
    std::uint32_t keywordMarking;
    DicGeometry geometry;
    std::uint16_t topStart;
    std::uint32_t selectionActive;
    std::uint16_t start;
    std::uint16_t end;
    std::uint32_t highlightMode;
    std::uint16_t highlightStart;
    std::uint16_t highlightEnd;
};

struct DicDisplay {
    DicResultEntry entry;        // copy of the displayed entry's result record
    std::uint32_t dictionaryId;  // kDicNoEntryId: nothing shown
    std::uint32_t textKind;      // 0 UTF-16, 2 single-byte, other values double-byte
    std::uint32_t utf16;
    std::uint32_t dbcs;
    std::int32_t direction;  // of the database: -1 right to left
    std::uint32_t directionLock;
    void* text;            // the entry body in the engine's entry text buffer
    const void* freeText;  // caller text shown instead of an entry
    std::uint16_t textLength;
    std::uint16_t anchor;  // start of the line that was at the top
    std::int32_t topLine;
    std::int32_t headerLines;
    std::uint32_t layoutComplete;
    std::uint32_t displayFlags;
    std::uint32_t displayParameter;
    std::uint32_t selectionStyle;  // 0 filled, 1 inverted
    std::uint32_t headerWords;
    std::uint32_t pinnedHeader;
    std::uint32_t scrollClamp;
    std::uint32_t keywordMarking;
    std::uint32_t styleBreaksWords;
    std::uint32_t redrawAll;
    DicColors colors;
    std::int16_t fonts[8];
    std::uint32_t transparent;
    DicGeometry geometry;
    std::uint32_t viewInitialised;
    std::int32_t prefetchLines;
    std::int32_t visibleLines;
    std::int32_t laidOutLines;
    std::int32_t tagCounters[4];
    DicDisplayCallbacks callbacks;
    DicTagForm tags[kDicTagCount];
    std::uint16_t lines[kDicMaxLines + 1];
    DicParagraphTable paragraphs;
    DicEntryWordTable* wordTable;
    DicFontInfoTable* styleTable;
    DicBracketTable brackets;
    DicSelectionBlock selection;
    std::uint32_t highlightMode;
    std::uint16_t highlightStart;
    std::uint16_t highlightEnd;
    // Where a find inside the entry goes on from: the last match (or, after a load, both just
    // after %M); 0, 0 when there is none. Kept apart from the selection, which the pen, the
    // highlight and the caret move.
    std::uint16_t findStart;
    std::uint16_t findEnd;
    DicViewSlot views[2];
    const DicClusterTables* clusters;  // the engine's cluster rules, for UTF-16 text
};

inline constexpr std::uint32_t kDicDisplayWordTableSize = sizeof(DicEntryWordTable);
inline constexpr std::uint32_t kDicDisplayStyleTableSize = sizeof(DicFontInfoTable);

// Allocates the record and its two side tables through the host (sites 3, 4, 5), zeroed, with
// nothing shown and the tag table built; 0, or 2000 with nothing left allocated.
DicStatus DicCreateDisplay(DicEngine* engine);

// Frees the side tables and the record and clears engine->display.
void DicFreeDisplay(DicEngine* engine);

// Forgets the displayed entry (its text lived in a buffer that is going away): nothing is
// shown until the next entry is opened.
void DicDisplayForgetEntry(DicDisplay* display);
