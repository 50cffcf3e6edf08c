// Selection, word highlight and caret entry points.
#include "engine/dic_display_selection.h"

#include "engine/dic_caret_moves.h"
#include "engine/dic_display_record.h"
#include "engine/dic_display_scroll.h"
#include "engine/dic_draw_entry.h"
#include "engine/dic_layout_lines.h"
#include "engine/dic_line_copy.h"
#include "engine/dic_line_geometry.h"
#include "engine/dic_line_lookup.h"
#include "engine/dic_markup_parse.h"
#include "engine/dic_string.h"

namespace {

// Entry points reach the display through this check, so a handle that fails it gives null here and
// each caller turns that into its own failure value.
DicDisplay* DisplayOf(DicEngine* engine) {
    return DicIsValidEngine(engine) ? engine->display : nullptr;
}

// The line table may be read only when this holds. Text that was loaded but failed to parse has
// laidOutLines at 0 and so counts as having no lines.
bool HasLines(const DicDisplay* d) {
    return d->text != nullptr && d->laidOutLines > 0;
}

// Both bounds are allowed results: with lo 2 and hi 98, 1 gives 2, 98 stays 98 and 120 gives 98.
std::int32_t Clamp(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Shared path of the four highlight keys. Horizontal keys pass 1 and a forward flag already
// adjusted for text direction; up and down pass 0, with forward 1 meaning down. A bad handle or an
// empty layout gives 0 before the move code is reached.
std::uint32_t HighlightKey(DicEngine* engine, int horizontal, int forward) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr || !HasLines(d))
        return 0;
    return static_cast<std::uint32_t>(DicHighlightMove(engine, horizontal, forward));
}

// Caret counterpart of HighlightKey, with the same guards and the same meaning of the two flags.
std::uint32_t CaretKey(DicEngine* engine, int horizontal, int forward) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr || !HasLines(d))
        return 0;
    return static_cast<std::uint32_t>(DicCaretMove(engine, horizontal, forward));
}

}  // namespace

// Unlike the host entry points this does not check the handle, so callers must have validated the
// engine first. Highlight mode, caret mode and the pen flag are left as they were; only the range,
// its previous copy and the active flag are cleared.
void DicEndSelection(DicEngine* engine) {
    DicDisplay* d = engine->display;
    DicSelectionBlock& sel = d->selection;
    if (sel.active || sel.start != sel.end) {
        // The old range moves to previousStart and previousEnd while the current one collapses to
        // nothing, so the draw below sees what to erase. A selection of 10 to 20 becomes previous
        // 10 to 20 and current 20 to 20.
        sel.previousStart = sel.start;
        sel.previousEnd = sel.end;
        sel.start = sel.end;
        sel.selectedText[0] = 0;
        if (d->selectionStyle == 0 && sel.caretMode)
            sel.caretOffRequest = 1;
        if (HasLines(d))
            DicDrawEntry(engine);
    }
    // Cleared only after the draw, which still needs the previous range. This also runs when
    // nothing was selected, so stale values cannot survive.
    sel.start = sel.end = 0;
    sel.previousStart = sel.previousEnd = 0;
    sel.active = 0;
}

DicStatus DicSetHighlight(DicEngine* engine, std::uint32_t on, std::uint32_t pickFirst) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    // Must come before the mode changes, so that the old selection is repainted under the mode it
    // was made in.
    DicEndSelection(engine);
    d->highlightMode = on;
    if (on && pickFirst && HasLines(d)) {
        d->selection.caretMode = 0;
        d->selection.caretSelect = 0;
        const std::int32_t line = DicFirstSelectableLine(d);
        // The line table holds one entry past the last line, its end position, so clamping to
        // laidOutLines still reads a valid start when no selectable line is found.
        const std::uint32_t from = d->lines[line < d->laidOutLines ? line : d->laidOutLines];
        const DicWordRange word = DicFindWord(d->wordTable, from, d->headerWords ? 1 : 0, 1);
        // An empty range means no word was found; highlight mode then stays on with nothing
        // selected.
        if (word.start < word.end) {
            d->selection.start = d->highlightStart = word.start;
            d->selection.end = d->highlightEnd = word.end;
            DicScrollIntoView(engine, word.start, word.end);
        }
    }
    // The flag follows the range, so it is 0 when the mode is switched off or no word was picked.
    d->selection.active = d->selection.start != d->selection.end ? 1 : 0;
    return kDicOk;
}

// Without highlight mode or laid-out lines this returns 0 and leaves the selection alone. A miss
// inside highlight mode ends the selection but keeps the mode on. A hit only records the new range
// and does not draw.
std::uint32_t DicSelectWordAt(DicEngine* engine, std::int32_t x, std::int32_t y) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr || !d->highlightMode || !HasLines(d))
        return 0;
    int beyond = 0;
    const std::uint32_t position = DicPositionAt(d, DicPoint{x, y}, 0, &beyond);
    const DicWordRange word = DicFindWord(d->wordTable, position, d->headerWords ? 1 : 0, 1);
    const DicGeometry& g = d->geometry;
    const bool insideText = y >= static_cast<std::int32_t>(g.textTop) &&
                            y < static_cast<std::int32_t>(g.textTop + g.textHeight);
    // The word lookup may answer with a word that does not cover the position, so containment is
    // tested here. For a word of 40 to 46, position 45 hits and 46 misses.
    if (insideText && !beyond && word.start <= position && position < word.end) {
        DicSelectionBlock& sel = d->selection;
        sel.previousStart = sel.start;
        sel.previousEnd = sel.end;
        sel.start = d->highlightStart = word.start;
        sel.end = d->highlightEnd = word.end;
        sel.active = 1;
        return 1;
    }
    DicEndSelection(engine);
    return 0;
}

// With direction -1 the left key moves forward through the text; with direction 1 it moves
// backward, and DicHighlightRight mirrors this.
std::uint32_t DicHighlightLeft(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? 0 : HighlightKey(engine, 1, d->direction == -1);
}

std::uint32_t DicHighlightRight(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? 0 : HighlightKey(engine, 1, d->direction >= 1);
}

std::uint32_t DicHighlightUp(DicEngine* engine) {
    return HighlightKey(engine, 0, 0);
}

std::uint32_t DicHighlightDown(DicEngine* engine) {
    return HighlightKey(engine, 0, 1);
}

DicStatus DicSetCaretMode(DicEngine* engine, std::uint32_t on) {
    if (engine == nullptr)
        return kDicErrNullEngine;
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    DicEndSelection(engine);
    DicSelectionBlock& sel = d->selection;
    // Compared as on or off, so going from 1 to another nonzero value does not count as a change
    // and requests no caret repaint.
    if ((sel.caretMode != 0) != (on != 0)) {
        sel.caretMoved = 1;
        // The line the caret leaves is repainted without it.
        if (sel.caretMode)
            sel.previousCaret = DicCaretPosition(d);
    }
    sel.active = 0;
    sel.caretSelect = 0;
    sel.caretOffRequest = 0;
    sel.caretMode = on;
    // Stops are built for the first selectable line, and the caret rectangle is updated only if
    // that succeeds, since it is derived from those stops.
    if (on) {
        d->highlightMode = 0;
        if (HasLines(d) && DicBuildCaretStops(d, DicFirstSelectableLine(d), 0))
            DicUpdateCaretRect(d);
    }
    return kDicOk;
}

std::uint32_t DicCaretLeft(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? 0 : CaretKey(engine, 1, d->direction == -1);
}

std::uint32_t DicCaretRight(DicEngine* engine) {
    DicDisplay* d = DisplayOf(engine);
    return d == nullptr ? 0 : CaretKey(engine, 1, d->direction >= 1);
}

std::uint32_t DicCaretUp(DicEngine* engine) {
    return CaretKey(engine, 0, 0);
}

std::uint32_t DicCaretDown(DicEngine* engine) {
    return CaretKey(engine, 0, 1);
}

// Switching on pins the anchor at the caret. Switching off leaves the caret where it is or, with
// restore, takes it back to the anchor. Asking for the current state changes nothing, so a second
// switch-on cannot move the anchor.
DicStatus DicSetCaretSelect(DicEngine* engine, std::uint32_t on, std::uint32_t restore) {
    if (engine == nullptr)
        return kDicErrNullEngine;
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    DicSelectionBlock& sel = d->selection;
    if ((sel.caretSelect != 0) == (on != 0))
        return kDicOk;
    sel.caretMoved = 1;
    if (on) {
        sel.anchor = DicCaretPosition(d);
        sel.anchorIndex = sel.caretIndex;
        sel.anchorLine = sel.caretLine;
    } else if (restore && HasLines(d) && DicBuildCaretStops(d, sel.anchorLine, 0)) {
        // The rebuilt line can have fewer stops than when the anchor was set: index 7 with 5 stops
        // becomes 4, the last one.
        sel.caretIndex = sel.anchorIndex < sel.caretCount ? sel.anchorIndex : sel.caretCount - 1;
        const std::uint32_t position = DicCaretPosition(d);
        DicScrollIntoView(engine, position, position);
        DicUpdateCaretRect(d);
    }
    // The range collapses to one position, the anchor or the caret, while the old range is kept as
    // previous for the next repaint. Nothing is drawn here.
    const std::uint32_t at = on ? sel.anchor : DicCaretPosition(d);
    sel.previousStart = sel.start;
    sel.previousEnd = sel.end;
    sel.start = sel.end = static_cast<std::uint16_t>(at);
    sel.active = 0;
    sel.caretSelect = on;
    return kDicOk;
}

std::uint32_t DicPenDown(DicEngine* engine, std::int32_t x, std::int32_t y) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr || !HasLines(d))
        return 0;
    DicSelectionBlock& sel = d->selection;
    // Tested before DicEndSelection, which clears the range this depends on.
    const int inside = DicPointInSelection(d, x, y);
    // A press on an active selection keeps it and starts no drag, so penDown stays unset and
    // DicPenUp can report the tap.
    if (sel.active && inside) {
        sel.caretMode = 0;
        return 1;
    }
    DicEndSelection(engine);
    sel.penDown = 1;
    sel.press = sel.previous = sel.current = DicPoint{x, y};
    sel.dragFirst = sel.dragSecond = DicPoint{-1, -1};
    sel.caretMode = 0;
    return static_cast<std::uint32_t>(inside);
}

std::uint32_t DicPenMove(DicEngine* engine, std::int32_t x, std::int32_t y) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr || !HasLines(d))
        return 0;
    const DicGeometry& g = d->geometry;
    // A pen that leaves the text area keeps dragging at its edge. With textLeft 2 and textWidth
    // 96, x is held between 2 and 98.
    x = Clamp(x, static_cast<std::int32_t>(g.textLeft), static_cast<std::int32_t>(g.textLeft + g.textWidth));
    y = Clamp(y, static_cast<std::int32_t>(g.textTop), static_cast<std::int32_t>(g.textTop + g.textHeight));
    DicSelectionBlock& sel = d->selection;
    if (!sel.penDown)
        return 0;
    sel.previous = sel.current;
    sel.current = DicPoint{x, y};
    DicPenDrag(engine, x, y);
    return 0;
}

std::uint32_t DicPenUp(DicEngine* engine, std::int32_t x, std::int32_t y) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr || !HasLines(d))
        return 0;
    DicSelectionBlock& sel = d->selection;
    // A finished drag returns 0 and becomes active only if it covered something. Without a drag,
    // the result tells whether the pen was lifted inside the selection.
    if (sel.penDown) {
        sel.penDown = 0;
        sel.active = sel.start != sel.end ? 1 : 0;
        return 0;
    }
    return static_cast<std::uint32_t>(DicPointInSelection(d, x, y));
}

const void* DicGetSelectedText(DicEngine* engine, std::uint32_t convertSymbols) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return nullptr;
    DicSelectionBlock& sel = d->selection;
    // The whole buffer is zeroed so that no text of an earlier call remains. The returned pointer
    // refers to this one buffer, which the next call overwrites and DicEndSelection empties.
    DicMemSet(sel.selectedText, 0, sizeof(sel.selectedText));
    if (sel.active && sel.start < sel.end && d->text != nullptr) {
        // UTF-16 text fills the 301 units; byte text the same count of bytes.
        DicCopyText(d, sel.selectedText, kDicSelectedTextUnits, sel.start,
                    static_cast<std::uint32_t>(sel.end - sel.start), static_cast<int>(convertSymbols));
    }
    return sel.selectedText;
}

std::uint32_t DicCopySelectedText(DicEngine* engine, void* buffer, std::uint32_t size,
                                  std::uint32_t convertSymbols) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr || buffer == nullptr || size == 0)
        return 0;
    const DicSelectionBlock& sel = d->selection;
    // On this path the caller's buffer is left untouched, so its content means something only when
    // 1 is returned.
    if (!sel.active || sel.start >= sel.end || d->text == nullptr)
        return 0;
    DicCopyText(d, buffer, size, sel.start, static_cast<std::uint32_t>(sel.end - sel.start),
                static_cast<int>(convertSymbols));
    return 1;
}

std::uint32_t DicGetSelectionLines(DicEngine* engine, std::int32_t* first, std::int32_t* last) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr || (first == nullptr && last == nullptr))
        return 0;
    const DicSelectionBlock& sel = d->selection;
    // Either output pointer may be null, but not both.
    const bool has = sel.active && HasLines(d);
    if (first != nullptr)
        *first = has ? DicLineOfPosition(d, sel.start) : 0;
    if (last != nullptr)
        *last = has ? DicLineOfPosition(d, sel.end) : 0;
    return has ? 1 : 0;
}

DicStatus DicSelectRange(DicEngine* engine, std::uint32_t start, std::uint32_t length) {
    DicDisplay* d = DisplayOf(engine);
    if (d == nullptr)
        return kDicErrBadHandle;
    DicSelectionBlock& sel = d->selection;
    // Both ends are cut to the text: with 100 units, start 90 and length 30 select 90 to 100.
    if (start > d->textLength)
        start = d->textLength;
    std::uint32_t end = start + length;
    if (end > d->textLength)
        end = d->textLength;
    sel.previousStart = sel.start;
    sel.previousEnd = sel.end;
    sel.active = 1;
    sel.caretMode = 0;
    sel.start = static_cast<std::uint16_t>(start);
    sel.end = static_cast<std::uint16_t>(end);
    // The range is already stored, so text without lines keeps its selection and only scrolling
    // and drawing are skipped.
    if (!HasLines(d))
        return kDicOk;
    // Moves up until the top line begins at or before start; a refused scroll ends the loop.
    while (d->topLine > 0 && d->lines[d->topLine] > start) {
        if (!DicScrollLines(engine, -1))
            break;
    }
    for (;;) {
        const std::int32_t below = d->topLine + d->visibleLines;
        // More lines are laid out only when the page reaches the end of the table, and
        // laidOutLines is read again afterwards because it may have grown.
        if (below >= d->laidOutLines && !d->layoutComplete)
            DicLayoutLines(d, -1);
        if (below >= d->laidOutLines || d->lines[below] > end)
            break;
        if (!DicScrollLines(engine, 1))
            break;
    }
    DicDrawEntry(engine);
    return kDicOk;
}
