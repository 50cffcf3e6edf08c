// Caret stops, caret and highlight movement, pen-drag selection.
#include "engine/dic_caret_moves.h"

#include "engine/dic_display_scroll.h"
#include "engine/dic_display_text.h"
#include "engine/dic_draw_entry.h"
#include "engine/dic_layout_lines.h"
#include "engine/dic_layout_tokens.h"
#include "engine/dic_line_geometry.h"
#include "engine/dic_line_lookup.h"
#include "engine/dic_markup_parse.h"
#include "engine/dic_markup_style.h"

namespace {

std::int32_t Abs(std::int32_t v) {
    return v < 0 ? -v : v;
}

// First line the caret may use when stepping back.
std::int32_t FirstCaretLine(const DicDisplay* d) {
    return d->headerWords ? 0 : d->headerLines;
}

// Lays out the line after `line` when it is not laid out yet.
void EnsureLineAfter(DicDisplay* d, std::int32_t line) {
    // The table holds one boundary more than there are lines, so lines[laidOutLines] is the end of
    // the last laid-out line. Once layoutComplete is set nothing is added, so callers test again
    // for a next line.
    if (line + 1 >= d->laidOutLines && !d->layoutComplete)
        DicLayoutLines(d, static_cast<std::int32_t>(d->lines[d->laidOutLines]));
}

bool IsLastLaidOutLine(const DicDisplay* d, std::int32_t line) {
    return line >= d->laidOutLines - 1;
}

void FinishCaretStep(DicDisplay* d) {
    DicUpdateCaretRect(d);
    DicUpdateCaretSelection(d);
}

// Saves the old range before overwriting it and keeps highlight and selection on the same word.
// sel.active is left alone; DicHighlightMove sets it.
void Select(DicDisplay* d, DicWordRange word) {
    DicSelectionBlock& sel = d->selection;
    sel.previousStart = sel.start;
    sel.previousEnd = sel.end;
    sel.start = d->highlightStart = word.start;
    sel.end = d->highlightEnd = word.end;
}

bool SamePoint(DicPoint a, DicPoint b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

// Walks the line and records the end of each character or escape as a stop. Tags add none, so the
// caret stands before the tags that follow a character: a line at 100 with a letter, a three-unit
// tag and a letter has stops 100, 101 and 105.
int DicBuildCaretStops(DicDisplay* d, std::int32_t line, int atEnd) {
    if (line < 0 || line >= d->laidOutLines)
        return 0;
    DicSelectionBlock& sel = d->selection;
    sel.caretLine = line;
    for (std::uint32_t& stop : sel.caretStops)
        stop = 0;
    const std::uint32_t start = d->lines[line];
    const std::uint32_t end = d->lines[line + 1];
    std::uint32_t n = 0;
    sel.caretStops[n++] = start;
    std::uint32_t p = start;
    while (p < end) {
        int opening = 0;
        const std::uint32_t tag = DicTagAt(d, p, &opening);
        if (tag != kDicNoTag && tag != kDicTagEscape) {
            // A closing tag, or an opening tag whose section is shown, is skipped by its own text
            // alone. A hidden section is skipped whole, so the caret cannot enter it.
            if (!opening || DicTagShown(d->displayFlags, tag))
                p += DicTagTextLength(d->tags, tag, opening);
            else
                p += DicHiddenSectionLength(d, p, tag);
            continue;
        }
        if (tag == kDicTagEscape)
            p += DicEscapeAt(d, p, nullptr);
        else
            p += d->utf16 ? DicClusterUnitsAt(d, p) : DicCharUnits(d, p);
        if (n < kDicMaxCaretStops)
            sel.caretStops[n++] = p < end ? p : end;
    }
    // Until layout is complete the last laid-out line counts as wrapped too. Stops 10, 11, 12 and
    // 13 on a wrapped line give a count of 3; a line without characters keeps its start.
    const bool last = IsLastLaidOutLine(d, line) && d->layoutComplete;
    // The caret never stands at the end of a wrapped line: that place is the next line's start.
    std::uint32_t count = (!last && n > 1) ? n - 1 : n;
    // Tags after the last character would otherwise keep the caret off the end of the text: a last
    // stop at 57 before a closing tag that ends at 60 becomes 60.
    if (last && sel.caretStops[count - 1] < end)
        sel.caretStops[count - 1] = end;
    sel.caretCount = count;
    sel.caretIndex = atEnd ? count - 1 : 0;
    return 1;
}

std::uint32_t DicCaretPosition(const DicDisplay* d) {
    const DicSelectionBlock& sel = d->selection;
    if (sel.caretCount == 0 || sel.caretIndex >= kDicMaxCaretStops)
        return 0;
    return sel.caretStops[sel.caretIndex];
}

DicRect DicCaretRect(DicDisplay* d, std::uint32_t position) {
    std::int32_t height = 0;
    const std::int32_t centre = DicLineCentreY(d, position, &height);
    DicRect rect{};
    std::int32_t line = DicLineOfPosition(d, position);
    // While stops exist, caretLine gives x but position gives y and height, so position must lie
    // on caretLine. DicUpdateCaretRect meets this by passing the current stop.
    if (d->selection.caretCount > 0 && d->selection.caretLine >= 0)
        line = d->selection.caretLine;
    rect.x = DicXOnLine(d, line, position);
    rect.width = 1;
    rect.height = height;
    rect.y = centre - height / 2;
    return rect;
}

void DicUpdateCaretRect(DicDisplay* d) {
    d->selection.caretRect = DicCaretRect(d, DicCaretPosition(d));
}

void DicUpdateCaretSelection(DicDisplay* d) {
    DicSelectionBlock& sel = d->selection;
    if (!sel.caretSelect)
        return;
    const std::uint32_t caret = DicCaretPosition(d);
    sel.previousStart = sel.start;
    sel.previousEnd = sel.end;
    // The anchor stays put while the caret may be on either side of it: anchor 20 and caret 12
    // select 12 to 20. When they meet, the range is empty and active is cleared.
    sel.start = static_cast<std::uint16_t>(sel.anchor < caret ? sel.anchor : caret);
    sel.end = static_cast<std::uint16_t>(sel.anchor < caret ? caret : sel.anchor);
    sel.active = sel.anchor != caret ? 1 : 0;
}

int DicCaretStep(DicEngine* engine, int forward) {
    DicDisplay* d = engine->display;
    DicSelectionBlock& sel = d->selection;
    if (sel.caretCount == 0)
        return 0;
    if (forward) {
        if (sel.caretIndex >= sel.caretCount)
            return 0;
        sel.previousCaret = sel.caretStops[sel.caretIndex];
        ++sel.caretIndex;
        if (sel.caretIndex >= sel.caretCount) {
            const std::uint32_t lineEnd = d->lines[sel.caretLine + 1];
            EnsureLineAfter(d, sel.caretLine);
            DicScrollIntoView(engine, lineEnd, lineEnd);
            // No line follows even after EnsureLineAfter, so the index goes back to the last stop,
            // where DicCaretPosition and later steps need it.
            if (IsLastLaidOutLine(d, sel.caretLine)) {
                --sel.caretIndex;
                return 0;
            }
            DicBuildCaretStops(d, sel.caretLine + 1, 0);
        }
    } else {
        sel.previousCaret = sel.caretStops[sel.caretIndex];
        if (sel.caretIndex > 0) {
            --sel.caretIndex;
        } else {
            if (sel.caretLine <= FirstCaretLine(d))
                return 0;
            // The previous line's last stop lies before its final character, because its end is
            // the place the caret is leaving: from 10 the caret goes back to 9.
            DicBuildCaretStops(d, sel.caretLine - 1, 1);
        }
    }
    const std::uint32_t position = DicCaretPosition(d);
    DicScrollIntoView(engine, position, position);
    FinishCaretStep(d);
    return 1;
}

int DicCaretLineStep(DicEngine* engine, int down) {
    DicDisplay* d = engine->display;
    DicSelectionBlock& sel = d->selection;
    if (sel.caretCount == 0)
        return 0;
    if (!down && sel.caretLine <= FirstCaretLine(d))
        return 0;
    const std::uint32_t old = DicCaretPosition(d);
    // Read before anything scrolls, so caretRect must be current. FinishCaretStep replaces it
    // after the move, so passing through a short line can change the column used by the next step.
    const std::int32_t referenceX = sel.caretRect.x;
    if (down) {
        const std::uint32_t lineEnd = d->lines[sel.caretLine + 1];
        EnsureLineAfter(d, sel.caretLine);
        DicScrollIntoView(engine, lineEnd, lineEnd);
        if (IsLastLaidOutLine(d, sel.caretLine))
            return 0;
        DicBuildCaretStops(d, sel.caretLine + 1, 1);
    } else {
        DicBuildCaretStops(d, sel.caretLine - 1, 1);
        const std::uint32_t start = d->lines[sel.caretLine];
        DicScrollIntoView(engine, start, start);
    }
    sel.previousCaret = old;
    const std::int32_t y = DicLineCentreY(d, d->lines[sel.caretLine], nullptr);
    const std::uint32_t q = DicPositionAt(d, DicPoint{referenceX, y}, 1, nullptr);
    // Takes the last stop not beyond q: with stops 100, 101 and 105 and q at 103, the caret goes
    // to 101. Index 0 remains when q lies before the line.
    std::uint32_t index = sel.caretCount - 1;
    while (index > 0 && sel.caretStops[index] > q)
        --index;
    sel.caretIndex = index;
    FinishCaretStep(d);
    return 1;
}

int DicCaretMove(DicEngine* engine, int horizontal, int forward) {
    DicDisplay* d = engine->display;
    if (!d->selection.caretMode)
        return 0;
    const std::uint32_t before = DicCaretPosition(d);
    const int moved = horizontal ? DicCaretStep(engine, forward) : DicCaretLineStep(engine, forward);
    // The positions are compared instead of using the step's result, so the flag is set only on a
    // real change. It is not cleared here.
    if (DicCaretPosition(d) != before)
        d->selection.caretMoved = 1;
    return moved;
}

int DicHighlightStep(DicEngine* engine, int forward) {
    DicDisplay* d = engine->display;
    // Forward, the search starts at the end of the current word; backward, at the unit before its
    // start, held at 0 so that the subtraction cannot wrap.
    const std::uint32_t at = forward ? d->highlightEnd
                                     : (d->highlightStart > 0 ? d->highlightStart - 1u : 0u);
    const DicWordRange word = DicFindWord(d->wordTable, at, d->headerWords ? 1 : 0, forward);
    if (word.start >= word.end || word.start == d->highlightStart)
        return 0;
    Select(d, word);
    DicScrollIntoView(engine, word.start, word.end);
    return 1;
}

DicPoint DicWordCentre(DicDisplay* d, std::uint32_t start, std::uint32_t end, std::int32_t line) {
    DicPoint centre{};
    if (line < 0 || line >= d->laidOutLines)
        return centre;
    const std::uint32_t lineStart = d->lines[line];
    const std::uint32_t lineEnd = d->lines[line + 1];
    // Only the word's part on this line is measured: on a line from 50 to 80, a word from 70 to 95
    // counts as 70 to 80.
    const std::uint32_t a = start > lineStart ? start : lineStart;
    const std::uint32_t b = end < lineEnd ? end : lineEnd;
    centre.x = (DicXOnLine(d, line, a) + DicXOnLine(d, line, b)) / 2;
    centre.y = DicLineCentreY(d, lineStart, nullptr);
    return centre;
}

// Finds the first word beyond the current line, takes the line it lies on as target, then walks
// the words there for the one whose centre is nearest in x to the current word's.
int DicHighlightLineStep(DicEngine* engine, int down) {
    DicDisplay* d = engine->display;
    DicEntryWordTable* words = d->wordTable;
    const int allow = d->headerWords ? 1 : 0;
    const DicWordRange current{d->highlightStart, d->highlightEnd};
    if (current.start >= current.end)
        return 0;
    std::int32_t line;
    DicWordRange first{0, 0};
    bool haveFirst = false;
    if (down) {
        // The end is exclusive, so end - 1 is the word's last unit. A wrapped word moves down from
        // its last line and up from its first.
        line = DicLineOfPosition(d, current.end - 1u);
        if (d->laidOutLines - line < 3 && !d->layoutComplete)
            DicLayoutLines(d, -1);
        if (line + 1 < d->laidOutLines) {
            first = DicFindWord(words, d->lines[line + 1], allow, 1);
            haveFirst = first.start < first.end;
        }
    } else {
        line = DicLineOfPosition(d, current.start);
        if (line > 0 && d->lines[line] > 0) {
            first = DicFindWord(words, d->lines[line] - 1u, allow, 0);
            haveFirst = first.start < first.end && first.start < d->lines[line];
        }
    }
    const std::uint32_t firstIndex = words->cursor;
    const bool atEdge = down ? (words->count == 0 || current.start >= words->words[words->count - 1].start)
                             : (current.start <= words->words[allow ? 0 : words->firstBody].start);
    // With no word to go to, the first or last word scrolls the text by one line instead, and the
    // scroll's result is returned.
    if (!haveFirst) {
        if (atEdge)
            return static_cast<int>(DicScrollLines(engine, down ? 1 : -1));
        return 0;
    }
    std::int32_t target;
    if (down) {
        // The word found may begin on the current line and wrap; the line of its end is then the
        // target. Lines without words are passed over, so the target can be more than one line
        // away.
        const std::int32_t startLine = DicLineOfPosition(d, first.start);
        target = startLine > line ? startLine : DicLineOfPosition(d, first.end - 1u);
    } else {
        const std::int32_t endLine = DicLineOfPosition(d, first.end - 1u);
        target = endLine < line ? endLine : DicLineOfPosition(d, first.start);
    }
    const std::int32_t referenceX = DicWordCentre(d, current.start, current.end, line).x;
    const std::uint32_t targetStart = d->lines[target];
    const std::uint32_t targetEnd = target + 1 <= d->laidOutLines ? d->lines[target + 1] : d->textLength;
    std::int32_t previousDistance = 2 * static_cast<std::int32_t>(d->geometry.textWidth);
    bool chosen = false;
    DicWordRange choice{0, 0};
    const std::uint32_t lowest = allow ? 0 : words->firstBody;
    for (std::uint32_t i = firstIndex; i < words->count;) {
        const DicWordRange w = words->words[i];
        if (down ? w.start >= targetEnd : w.end <= targetStart)
            break;
        const std::int32_t distance = Abs(DicWordCentre(d, w.start, w.end, target).x - referenceX);
        // Each distance is compared with the one before it, not with the smallest. Along a line
        // the distances fall and then rise, so 90, 30, 20, 60 leaves the third word chosen.
        if (distance < previousDistance) {
            choice = w;
            chosen = true;
        }
        previousDistance = distance;
        if (down) {
            ++i;
        } else {
            // Stopping before the decrement keeps the unsigned index from wrapping below 0 and
            // keeps header words out when they are not allowed.
            if (i <= lowest)
                break;
            --i;
        }
    }
    if (!chosen || (choice.start == current.start && choice.end == current.end))
        return 0;
    Select(d, choice);
    DicScrollIntoView(engine, choice.start, choice.end);
    return 1;
}

int DicHighlightMove(DicEngine* engine, int horizontal, int forward) {
    DicDisplay* d = engine->display;
    if (!d->highlightMode)
        return 0;
    d->selection.active = 1;
    return horizontal ? DicHighlightStep(engine, forward) : DicHighlightLineStep(engine, forward);
}

void DicPenDrag(DicEngine* engine, std::int32_t x, std::int32_t y) {
    DicDisplay* d = engine->display;
    DicSelectionBlock& sel = d->selection;
    const DicPoint point{x, y};
    if (SamePoint(point, sel.lastHit))
        return;
    DicPointInSelection(d, x, y);
    sel.active = 1;
    if (SamePoint(point, sel.dragFirst) || SamePoint(point, sel.dragSecond))
        return;
    // Orders the points as in reading, by y and then by x: a press at (50, 10) comes before a pen
    // at (20, 30).
    const bool pressFirst = sel.press.y < y || (sel.press.y == y && sel.press.x <= x);
    sel.dragFirst = pressFirst ? sel.press : point;
    sel.dragSecond = pressFirst ? point : sel.press;
    const std::uint32_t a = DicPositionAt(d, sel.dragFirst, 1, nullptr);
    const std::uint32_t b = DicPositionAt(d, sel.dragSecond, 1, nullptr);
    sel.previousStart = sel.start;
    sel.previousEnd = sel.end;
    sel.start = static_cast<std::uint16_t>(a < b ? a : b);
    sel.end = static_cast<std::uint16_t>(a < b ? b : a);
    // A range that is exactly one short tag or escape collapses to its start: a three-unit tag at
    // 40 turns 40 to 43 into 40 to 40. Three plain letters leave units at 0 and stay selected.
    const std::uint32_t length = sel.end - sel.start;
    if (length >= 1 && length <= 4) {
        int opening = 0;
        const std::uint32_t tag = DicTagAt(d, sel.start, &opening);
        std::uint32_t units = 0;
        if (tag == kDicTagEscape)
            units = DicEscapeAt(d, sel.start, nullptr);
        else if (tag != kDicNoTag)
            units = DicTagTextLength(d->tags, tag, opening);
        if (units == length)
            sel.end = sel.start;
    }
    if (sel.start != sel.previousStart || sel.end != sel.previousEnd)
        DicDrawEntry(engine);
}
