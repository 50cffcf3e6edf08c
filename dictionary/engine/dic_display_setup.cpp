// Display entry points: callbacks, fonts, colours, geometry, flags, free text and saved views.
#include "engine/dic_display_setup.h"

#include "engine/dic_display_open.h"
#include "engine/dic_display_scroll.h"
#include "engine/dic_display_selection.h"
#include "engine/dic_display_text.h"
#include "engine/dic_draw_wrappers.h"
#include "engine/dic_layout_load.h"
#include "engine/dic_layout_lines.h"
#include "engine/dic_layout_tokens.h"
#include "engine/dic_line_lookup.h"
#include "engine/dic_markup_parse.h"
#include "engine/dic_markup_style.h"
#include "engine/dic_string.h"
#include "engine/dic_text_step.h"

namespace {

constexpr std::uint32_t kDefaultMargin = 2;

// Gives null for a handle that fails the check, which the setters report as kDicErrBadHandle and
// the getters as a neutral value.
DicDisplay* DisplayOf(DicEngine* engine) {
    return DicIsValidEngine(engine) ? engine->display : nullptr;
}

// Keeps the low 16 bits and so wraps instead of limiting: 65537 becomes 1 and -1 becomes 65535.
// Sizes must therefore be tested for being negative before they come here.
std::int32_t Clamp16(std::int32_t value) {
    return static_cast<std::uint16_t>(value);
}

// Applies margins to the view rectangle: the text rectangle, the header and body areas and the
// visible line count of the body font.
void ApplyMargins(DicDisplay* d, std::uint32_t top, std::uint32_t bottom, std::uint32_t left,
                  std::uint32_t right) {
    // The margins are stored as well as applied, because DicSetViewRect passes them back in when
    // only the rectangle changes.
    DicGeometry& g = d->geometry;
    g.marginTop = top;
    g.marginBottom = bottom;
    g.marginLeft = left;
    g.marginRight = right;
    // Computed as signed values so that margins larger than the view give a negative size, which
    // is turned into 0 below. A height of 3 with margins of 2 and 2 gives -1, hence 0.
    const std::int32_t textHeight =
        static_cast<std::int32_t>(g.viewHeight) - static_cast<std::int32_t>(bottom + top);
    const std::int32_t textWidth =
        static_cast<std::int32_t>(g.viewWidth) - static_cast<std::int32_t>(right + left);
    // A view smaller than its margins has an empty text area rather than a wrapped one.
    g.textTop = static_cast<std::uint32_t>(Clamp16(static_cast<std::int32_t>(g.viewY + top)));
    g.textLeft = static_cast<std::uint32_t>(Clamp16(static_cast<std::int32_t>(g.viewX + left)));
    g.textHeight = textHeight > 0 ? static_cast<std::uint32_t>(Clamp16(textHeight)) : 0;
    g.textWidth = textWidth > 0 ? static_cast<std::uint32_t>(Clamp16(textWidth)) : 0;
    g.headerLeft = g.bodyLeft = static_cast<std::int32_t>(g.textLeft);
    g.headerWidth = g.bodyWidth = static_cast<std::int32_t>(g.textWidth);
    // fonts[3] sets the line height for the page. The larger of its line and glyph heights is
    // used, so that rows with glyphs fit too, and visibleLines is only as current as the fonts at
    // this call.
    const auto font = static_cast<std::uint32_t>(static_cast<std::uint16_t>(d->fonts[3]));
    const std::uint32_t line = DicLineHeightOf(d, font);
    const std::uint32_t glyph = DicGlyphHeightOf(d, font);
    const auto h = static_cast<std::int32_t>(line > glyph ? line : glyph);
    const std::int32_t visible = DicVisibleLinesFor(d, h, 0);
    d->visibleLines = visible > 0 ? visible : 0;
}

// Both conditions are needed before text may be parsed or laid out again.
bool HasText(const DicDisplay* d) {
    return d->dictionaryId != kDicNoEntryId && d->text != nullptr;
}

// Lays the shown text out again after a change of geometry, keeping the line at the top and the
// selection.
void Relayout(DicEngine* engine) {
    DicDisplay* d = engine->display;
    if (!HasText(d)) {
        d->redrawAll = 1;
        return;
    }
    // Copied by value before DicResetDisplay, as are the highlight fields, so that the state can
    // be put back once the new layout exists.
    const DicSelectionBlock selection = d->selection;
    const std::uint32_t highlightMode = d->highlightMode;
    const std::uint16_t highlightStart = d->highlightStart;
    const std::uint16_t highlightEnd = d->highlightEnd;
    const bool keep = selection.active != 0 || highlightMode != 0;
    // End of the text laid out so far. Laying out again up to this position covers the same text
    // even though the number of lines may differ.
    const std::uint32_t oldEnd = d->lines[d->laidOutLines];
    const std::uint16_t anchor = d->anchor;
    DicResetDisplay(engine);
    DicLayoutLines(d, static_cast<std::int32_t>(oldEnd));
    // Line numbers change with the width, so the top is found again by text position.
    std::int32_t line = DicLineOfPosition(d, anchor);
    if (d->pinnedHeader)
        line -= d->headerLines;
    if (line > 0)
        DicScrollLines(engine, line);
    // Written back after scrolling so that repeated changes of size keep aiming at the same text
    // position and do not drift with the new line starts.
    d->anchor = anchor;
    if (keep) {
        d->selection = selection;
        d->highlightMode = highlightMode;
        d->highlightStart = highlightStart;
        d->highlightEnd = highlightEnd;
    }
}

// Parses the shown text again and lays out its first lines.
DicStatus Reparse(DicEngine* engine, bool layout) {
    DicDisplay* d = engine->display;
    if (!HasText(d))
        return kDicOk;
    if (layout) {
        // Find results are cleared together with the layout.
        DicResetDisplay(engine);
        d->findStart = d->findEnd = 0;
    }
    const DicStatus status = DicParseEntry(d);
    // Dropping the line count makes the selection and caret entry points treat the display as
    // empty, so they do not work on lines whose parse failed.
    if (status != kDicOk) {
        d->laidOutLines = 0;
        return status;
    }
    if (!layout)
        return kDicOk;
    // The body start is looked up only after a successful layout.
    const DicStatus laid = DicLayoutLines(d, -1);
    if (laid == kDicOk)
        DicFindBodyStart(engine);
    return laid;
}

}  // namespace

// The pointers are stored as given, null included, and nothing is laid out again. Text already
// shown keeps its old line breaks until a later call lays it out.
DicStatus DicSetTextCallbacks(DicEngine* engine, DicLineHeightFn lineHeight,
                              DicTextWidth8Fn width8, DicTextWidth16Fn width16,
                              DicFitText8Fn fit8, DicFitText16Fn fit16, DicDrawText8Fn draw8,
                              DicDrawText16Fn draw16) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    d->callbacks.lineHeight = lineHeight;
    d->callbacks.textWidth8 = width8;
    d->callbacks.textWidth16 = width16;
    d->callbacks.fitText8 = fit8;
    d->callbacks.fitText16 = fit16;
    d->callbacks.drawText8 = draw8;
    d->callbacks.drawText16 = draw16;
    return kDicOk;
}

DicStatus DicSetGlyphCallbacks(DicEngine* engine, DicGlyphWidthFn width, DicGlyphHeightFn height,
                               DicDrawGlyphFn draw) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    d->callbacks.glyphWidth = width;
    d->callbacks.glyphHeight = height;
    d->callbacks.drawGlyph = draw;
    return kDicOk;
}

DicStatus DicSetShapeCallbacks(DicEngine* engine, DicFillRectFn fill, DicHLineFn line,
                               DicInvertRectFn invert) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    d->callbacks.fillRect = fill;
    d->callbacks.hLine = line;
    d->callbacks.invertRect = invert;
    return kDicOk;
}

// The caller's array must be as long as the display's font table, since that many bytes are
// copied. visibleLines is not updated here; it follows at the next DicSetViewRect.
DicStatus DicSetTextStyle(DicEngine* engine, const std::int16_t* fonts) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    if (fonts == nullptr)
        return kDicErrNullArgument;
    DicMemCopy(d->fonts, fonts, sizeof(d->fonts));
    return kDicOk;
}

// Colours cascade from text to mark to tag. This call derives all 13 mark colours and, through
// DicSetMarkColors, resets the tag colours, so a host that wants its own mark or tag colours must
// set them afterwards, in that order.
DicStatus DicSetTextColors(DicEngine* engine, const std::uint32_t* colors) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    if (colors == nullptr)
        return kDicErrNullArgument;
    DicMemCopy(d->colors.text, colors, sizeof(d->colors.text));
    std::uint32_t mark[13];
    // Entry 0 takes text colour 0, entry 7 takes text colour 5, and the other eleven take text
    // colour 4.
    mark[0] = d->colors.text[0];
    for (int i = 1; i <= 6; ++i)
        mark[i] = d->colors.text[4];
    mark[7] = d->colors.text[5];
    for (int i = 8; i <= 12; ++i)
        mark[i] = d->colors.text[4];
    return DicSetMarkColors(engine, mark);
}

DicStatus DicSetMarkColors(DicEngine* engine, const std::uint32_t* colors) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    if (colors == nullptr)
        return kDicErrNullArgument;
    DicMemCopy(d->colors.mark, colors, sizeof(d->colors.mark));
    // Each tag colour falls back to text colour 4, which discards what an earlier DicSetTagColors
    // stored.
    for (std::uint32_t& tag : d->colors.tag)
        tag = d->colors.text[4];
    return kDicOk;
}

DicStatus DicSetTagColors(DicEngine* engine, const std::uint32_t* colors) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    if (colors == nullptr)
        return kDicErrNullArgument;
    DicMemCopy(d->colors.tag, colors, sizeof(d->colors.tag));
    return kDicOk;
}

// Returns the display's own array, not a copy. A write through it takes effect directly but does
// not pass on to mark and tag colours as DicSetTextColors does.
std::uint32_t* DicGetColors(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? nullptr : d->colors.text;
}

std::uint32_t* DicGetMarkColors(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? nullptr : d->colors.mark;
}

std::uint32_t* DicGetTagColors(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? nullptr : d->colors.tag;
}

// The first call sets up the view with default margins and returns before any relayout; later
// calls keep the current margins and lay the text out again only on request. Values are cut to 16
// bits.
DicStatus DicSetViewRect(DicEngine* engine, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height, std::int8_t spacing, std::int8_t headerGap,
                         int relayout) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    DicGeometry& g = d->geometry;
    g.viewX = static_cast<std::uint16_t>(x);
    g.viewY = static_cast<std::uint16_t>(y);
    g.viewWidth = static_cast<std::uint16_t>(width);
    g.viewHeight = static_cast<std::uint16_t>(height);
    g.spacing = spacing;
    g.headerGap = headerGap;
    // A first view of 100 by 80 at the origin gets a text area of 96 by 76 at 2, 2. The prefetch
    // count is also derived here, 48 for 12 visible lines, which replaces a value set earlier by
    // DicSetPrefetchLines.
    if (!d->viewInitialised) {
        ApplyMargins(d, kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin);
        d->transparent = 0;
        d->prefetchLines = 4 * d->visibleLines;
        d->viewInitialised = 1;
        d->redrawAll = 1;
        return kDicOk;
    }
    // Must run before Relayout, which breaks lines to the new text width.
    ApplyMargins(d, g.marginTop, g.marginBottom, g.marginLeft, g.marginRight);
    if (relayout)
        Relayout(engine);
    d->redrawAll = 1;
    return kDicOk;
}

DicStatus DicClearView(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    if (engine->entryText != nullptr) {
        // Two zero bytes end the text whether it is read as bytes or as UTF-16.
        engine->entryText[0] = 0;
        engine->entryText[1] = 0;
    }
    DicDisplayForgetEntry(d);
    DicResetDisplay(engine);
    const DicGeometry& g = d->geometry;
    if (d->viewInitialised)
        ApplyMargins(d, kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin);
    else
        ApplyMargins(d, g.marginTop, g.marginBottom, g.marginLeft, g.marginRight);
    d->redrawAll = 1;
    return kDicOk;
}

// The flags are stored even when nothing is laid out again, so without relayout they apply from
// the next parse or load on.
DicStatus DicSetDisplayFlags(DicEngine* engine, std::uint32_t flags, std::uint32_t parameter,
                             int relayout) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    const std::uint32_t old = d->displayFlags;
    d->displayFlags = flags;
    d->displayParameter = parameter;
    if (!relayout || !HasText(d))
        return kDicOk;
    // The exclusive or leaves only the bits that changed. A change of kDicFlagNoMasking goes
    // through a full reload of the entry; for other changes the text in hand is parsed and laid
    // out again.
    if (((old ^ flags) & kDicFlagNoMasking) != 0)
        return DicReloadEntry(engine);
    return Reparse(engine, true);
}

// Call this after the first DicSetViewRect, which computes its own value.
DicStatus DicSetPrefetchLines(DicEngine* engine, std::int32_t count) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    d->prefetchLines = count;
    return kDicOk;
}

DicStatus DicSetDirectionLock(DicEngine* engine, std::uint32_t value) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    d->directionLock = value;
    return kDicOk;
}

DicStatus DicSetTransparent(DicEngine* engine, std::uint32_t value) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    d->transparent = value;
    return kDicOk;
}

DicStatus DicSetScrollClamp(DicEngine* engine, std::uint32_t value) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    d->scrollClamp = value;
    return kDicOk;
}

DicStatus DicSetPinnedHeader(DicEngine* engine, std::uint32_t value) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    d->pinnedHeader = value;
    // Cleared whether the header is being pinned or released, so a host that wants header words
    // must call DicSetSelectionStyle again after this.
    d->headerWords = 0;
    return kDicOk;
}

DicStatus DicSetSelectionStyle(DicEngine* engine, std::uint32_t style, std::uint32_t headerWords) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    d->selectionStyle = style;
    // Header words cannot be selected while the header is pinned, so the request is dropped rather
    // than kept for later.
    d->headerWords = d->pinnedHeader ? 0 : headerWords;
    return kDicOk;
}

DicStatus DicSetKeywordMarking(DicEngine* engine, std::uint32_t value) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    // A full repaint is requested only on a real change, so setting the same value again costs
    // nothing.
    if (d->keywordMarking != value)
        d->redrawAll = 1;
    d->keywordMarking = value;
    return kDicOk;
}

DicStatus DicSetStyleBreaksWords(DicEngine* engine, std::uint32_t value, int reparse) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    // The highlighted range was found with the old word boundaries, so it is ended before they can
    // change. This happens even if the value turns out to be the same.
    DicSetHighlight(engine, 0, 0);
    const bool changed = d->styleBreaksWords != value;
    d->styleBreaksWords = value;
    // Bit 2 parses again without a new line layout: word boundaries change here, line breaks do
    // not.
    if (changed && reparse)
        return DicResetView(engine, 2);
    return kDicOk;
}

DicStatus DicSetCaretColor(DicEngine* engine, std::uint32_t color) {
    // A null engine gets its own code, as in the other caret entry points; another invalid handle
    // gets kDicErrBadHandle.
    if (engine == nullptr)
        return kDicErrNullEngine;
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    d->selection.caretColor = color;
    return kDicOk;
}

// This and the getters below answer 0 for a bad handle, which cannot be told apart from a real 0.
std::uint32_t DicGetEntryDatabase(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? 0 : d->dictionaryId;
}

std::uint32_t DicGetDisplayFlags(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? 0 : d->displayFlags;
}

std::uint32_t DicGetSelectionStyle(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? 0 : d->selectionStyle;
}

std::uint32_t DicGetScrollClamp(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? 0 : d->scrollClamp;
}

std::uint32_t DicGetPinnedHeader(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? 0 : d->pinnedHeader;
}

std::uint32_t DicGetHighlight(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? 0 : d->highlightMode;
}

std::int32_t DicGetHeaderLines(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? 0 : d->headerLines;
}

std::int32_t DicGetTopLine(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? 0 : d->topLine;
}

std::int32_t DicGetVisibleLines(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? 0 : d->visibleLines;
}

std::uint32_t DicHasSelection(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? 0 : d->selection.active;
}

std::uint32_t DicGetCaretMode(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? 0 : d->selection.caretMode;
}

std::uint32_t DicGetCaretSelect(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? 0 : d->selection.caretSelect;
}

// Valid indexes are 0 to 3. A failure is -1 because 0 is a possible count.
std::int32_t DicGetTagCount(DicEngine* engine, std::uint32_t index) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr || index > 3)
        return -1;
    return d->tagCounters[index];
}

// Exact once the layout is complete. Before that it returns the lines so far or, with estimate,
// scales them by the share of shown characters they hold. The estimate walks the whole text on
// each call.
std::int32_t DicGetLineCount(DicEngine* engine, int estimate) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return 0;
    const std::int32_t laid = d->laidOutLines;
    if (d->layoutComplete || !estimate)
        return laid;
    // Position where the laid-out text ends; characters before it are the sample and those after
    // it are still to be laid out.
    const std::uint32_t boundary = d->lines[laid];
    std::uint32_t before = 0;
    std::uint32_t after = 0;
    std::uint32_t p = 0;
    while (p < d->textLength) {
        int opening = 0;
        const std::uint32_t tag = DicTagAt(d, p, &opening);
        // A hidden section is jumped over as a whole, since its characters take no room on any
        // line and would distort the ratio.
        if (opening && tag >= 1 && tag < kDicNoTag && !DicTagShown(d->displayFlags, tag)) {
            p += DicHiddenSectionLength(d, p, tag);
            continue;
        }
        if (p < boundary)
            ++before;
        else
            ++after;
        // Steps by whole characters, so one that takes several units counts once.
        p += DicCharUnits(d, p);
    }
    // Nothing visible has been laid out, so there is no ratio to scale by, and the division below
    // would be by zero.
    if (before == 0)
        return laid;
    // Scaled by ten, then rounded to the nearest line. With 10 lines holding 300 of 500
    // characters, 500 * 10 * 10 / 300 is 166, and (166 + 5) / 10 gives 17. The 64-bit product
    // keeps long texts from overflowing.
    const std::uint64_t lines =
        ((static_cast<std::uint64_t>(before + after) * static_cast<std::uint32_t>(laid) * 10) /
             before +
         5) /
        10;
    return static_cast<std::int32_t>(lines);
}

std::int32_t DicGetBodyLineCount(DicEngine* engine, int estimate) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return 0;
    // The total includes the header lines, so they are taken off whether or not the total is an
    // estimate.
    return DicGetLineCount(engine, estimate) - d->headerLines;
}

// Shows text that belongs to no dictionary. It is copied into the engine's entry buffer and cut to
// fit, then goes through the same layout load as an entry, with kind standing in for the
// dictionary id.
DicStatus DicShowText(DicEngine* engine, const void* text, std::uint32_t kind) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    if (text == nullptr)
        return kDicErrNullArgument;
    // Only the pointer is kept here. DicSaveView stores it and DicRestoreView reads the text
    // through it again, so the caller's text must stay alive as long as a saved view may be
    // restored.
    d->freeText = text;
    const std::uint32_t capacity = DicEntryTextCapacity(engine);
    if (kind == 0xFF01) {
        const auto* in = static_cast<const char16_t*>(text);
        auto* out = reinterpret_cast<char16_t*>(engine->entryText);
        std::uint32_t n = 0;
        // The capacity is in bytes, so half of it is the number of units, one of which is kept for
        // the terminator. A capacity of 10 takes at most 4 units.
        for (; n + 1 < capacity / 2 && in[n] != 0; ++n)
            out[n] = in[n];
        out[n] = 0;
    } else {
        const auto* in = static_cast<const std::uint8_t*>(text);
        std::uint32_t n = 0;
        // Two bytes are held back for the double terminator, so a capacity of 10 takes at most 8
        // bytes of text.
        for (; n + 2 < capacity && in[n] != 0; ++n)
            engine->entryText[n] = in[n];
        engine->entryText[n] = 0;
        engine->entryText[n + 1] = 0;
    }
    // The previous entry is cleared in both the engine and the display, so the free text is not
    // taken for part of a dictionary.
    DicMemSet(&engine->currentEntry, 0, sizeof(engine->currentEntry));
    DicMemSet(&d->entry, 0, sizeof(d->entry));
    engine->currentDatabase = nullptr;
    engine->currentDictionaryId = kind;
    return DicLoadEntryLayout(engine);
}

DicStatus DicSaveView(DicEngine* engine, std::uint32_t slot) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    // There are two slots; a number above 1 means slot 1.
    DicViewSlot& v = d->views[slot > 1 ? 1 : slot];
    DicMemSet(&v, 0, sizeof(v));
    v.entry = d->entry;
    v.freeText = d->freeText;
    v.dictionaryId = d->dictionaryId;
    v.displayFlags = d->displayFlags;
    v.keywordMarking = d->keywordMarking;
    v.geometry = d->geometry;
    // The top is saved as a text position, not as a line number, because a restore under another
    // geometry breaks the lines differently.
    v.topStart = d->lines[d->topLine];
    v.selectionActive = d->selection.active;
    // Without an active selection or highlight mode the range stays zero from the clearing above.
    if (d->selection.active || d->highlightMode) {
        v.start = d->selection.start;
        v.end = d->selection.end;
    }
    if (d->highlightMode) {
        v.highlightMode = d->highlightMode;
        v.highlightStart = d->highlightStart;
        v.highlightEnd = d->highlightEnd;
    }
    return kDicOk;
}

DicStatus DicRestoreView(DicEngine* engine, std::uint32_t slot, int restoreGeometry) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    // A copy, so the calls below work from fixed values whatever they do to the display.
    const DicViewSlot v = d->views[slot > 1 ? 1 : slot];
    // Flags and geometry go in before the text is opened, because parsing and line breaking depend
    // on them.
    d->displayFlags = v.displayFlags;
    d->keywordMarking = v.keywordMarking;
    if (restoreGeometry)
        d->geometry = v.geometry;
    DicStatus status;
    // Ids from 0xFF00 up are free text, shown again from the saved pointer; lower ones are opened
    // as dictionary entries. With nothing to show, the view is cleared and the selection is not
    // restored.
    if (v.dictionaryId >= 0xFF00) {
        if (v.dictionaryId == kDicNoEntryId || v.freeText == nullptr)
            return DicClearView(engine);
        status = DicShowText(engine, v.freeText, v.dictionaryId);
    } else {
        status = DicOpenEntry(engine, v.dictionaryId, &v.entry);
    }
    if (status != kDicOk)
        return status;
    DicLayoutLines(d, v.topStart);
    const std::int32_t line = DicLineOfPosition(d, v.topStart);
    if (line > d->topLine)
        DicScrollLines(engine, line - d->topLine);
    // Restored last, since opening and scrolling work on the same display. The previous range is
    // set equal to the current one, so no old range is left to erase.
    d->selection.active = v.selectionActive;
    d->selection.start = d->selection.previousStart = v.start;
    d->selection.end = d->selection.previousEnd = v.end;
    if (v.highlightMode) {
        d->highlightMode = v.highlightMode;
        d->highlightStart = v.highlightStart;
        d->highlightEnd = v.highlightEnd;
    }
    return kDicOk;
}

std::int32_t DicRandomIndex(DicEngine* engine, std::int32_t n) {
    // Without a random source, or for an empty table, the answer is 0, so a caller with an empty
    // table must not use it as an index.
    if (!DicIsValidEngine(engine) || engine->host.rand == nullptr || n <= 0)
        return 0;
    // The result indexes a table of n: a host whose random numbers go negative still gets an
    // index below n, never a negative one.
    const std::int32_t index = engine->host.rand() % n;
    // The remainder takes the sign of the random number: -7 % 5 is -2, which becomes 3.
    return index < 0 ? index + n : index;
}
