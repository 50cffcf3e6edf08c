// Scrolling and view resets.
#include "engine/dic_display_scroll.h"

#include "engine/dic_caret_moves.h"
#include "engine/dic_display_record.h"
#include "engine/dic_layout_lines.h"
#include "engine/dic_markup_parse.h"

namespace {

// First line of the scrolling part of the page.
std::int32_t FirstBodySlotLine(const DicDisplay* d) {
    // A pinned header stays at the top of the page, so the moving part starts below it: topLine 10
    // with 2 pinned header lines gives 12.
    return d->topLine + (d->pinnedHeader ? d->headerLines : 0);
}

}  // namespace

// Moves the view by n lines, down for positive n, and returns 1 only if the top line changed.
// Callers that loop rely on the 0 to stop.
std::uint32_t DicScrollLines(DicEngine* engine, std::int32_t n) {
    if (!DicIsValidEngine(engine) || n == 0)
        return 0;
    DicDisplay* d = engine->display;
    const std::int32_t top = d->topLine;
    std::int32_t newTop;
    if (n > 0) {
        if (!d->layoutComplete && d->laidOutLines - d->visibleLines <= top + n) {
            const std::int32_t ask = n + d->visibleLines - d->laidOutLines + top;
            const std::int32_t saved = d->prefetchLines;
            if (ask > d->prefetchLines)
                d->prefetchLines = ask;
            DicLayoutLines(d, -1);
            d->prefetchLines = saved;
        }
        // Tested after the extra layout, when the line count is final: if the rest already fits on
        // the page, there is nothing to scroll to.
        if (d->layoutComplete && d->laidOutLines - top <= d->visibleLines)
            return 0;
        newTop = top + n;
        // The order of the limits matters. The clamp keeps the last page full, but for 5 lines on
        // a page of 20 it gives -15, which the last test brings back to 0. Without the clamp, the
        // last line can still reach the top.
        if (d->scrollClamp && newTop > d->laidOutLines - d->visibleLines)
            newTop = d->laidOutLines - d->visibleLines;
        if (newTop > d->laidOutLines - 1)
            newTop = d->laidOutLines - 1;
        if (newTop < 0)
            newTop = 0;
    } else {
        if (top == 0)
            return 0;
        newTop = top + n < 0 ? 0 : top + n;
    }
    if (newTop == top)
        return 0;
    d->topLine = newTop;
    // With a pinned header the line can pass the end: top 29 plus 3 header lines gives 32, cut to
    // 30 when 30 lines are laid out.
    std::int32_t anchorLine = FirstBodySlotLine(d);
    if (anchorLine > d->laidOutLines)
        anchorLine = d->laidOutLines;
    d->anchor = d->lines[anchorLine];
    d->redrawAll = 1;
    // The caret rectangle is updated only after topLine has moved.
    if (d->selection.caretMode)
        DicUpdateCaretRect(d);
    return 1;
}

DicStatus DicResetView(DicEngine* engine, std::uint32_t bits) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    DicDisplay* d = engine->display;
    // Taking the whole text as the previous selection goes with the full redraw.
    if (bits & 1) {
        d->redrawAll = 1;
        d->selection.previousStart = 0;
        d->selection.previousEnd = d->textLength;
    }
    // Parsing needs a loaded text and a real id; otherwise the bit is ignored and the result is
    // kDicOk.
    if ((bits & 2) && d->text != nullptr && d->dictionaryId != kDicNoEntryId)
        return DicParseEntry(d);
    return kDicOk;
}

void DicScrollIntoView(DicEngine* engine, std::uint32_t start, std::uint32_t end) {
    DicDisplay* d = engine->display;
    // The line index is checked before it is used to read lines. Scrolling goes up one line at a
    // time until start is no longer above the first body line.
    while (FirstBodySlotLine(d) < d->laidOutLines && start < d->lines[FirstBodySlotLine(d)]) {
        if (!DicScrollLines(engine, -1))
            break;
    }
    const std::uint32_t limit = end < d->textLength ? end : d->textLength;
    for (;;) {
        // The header lines cancel out, so this is topLine + visibleLines, the first line under the
        // page: top 10 with 20 visible gives 30. Scrolling stops once that line starts at or after
        // the limit. As this pass runs last, a range taller than the page ends with its end in
        // view.
        const std::int32_t below = FirstBodySlotLine(d) + d->visibleLines -
                                   (d->pinnedHeader ? d->headerLines : 0);
        if (below >= d->laidOutLines && !d->layoutComplete)
            DicLayoutLines(d, -1);
        if (below >= d->laidOutLines || d->lines[below] >= limit)
            break;
        if (!DicScrollLines(engine, 1))
            break;
    }
}
