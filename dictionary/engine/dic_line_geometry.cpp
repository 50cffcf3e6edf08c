// Line geometry and hit testing.
#include "engine/dic_line_geometry.h"

#include "engine/dic_display_text.h"
#include "engine/dic_draw_wrappers.h"
#include "engine/dic_layout_tokens.h"
#include "engine/dic_line_lookup.h"

namespace {

// Converts between points on the page and text positions, in both directions and for mixed reading
// directions. Vertically, lines are mapped to drawing slots and slot heights are added up from the
// text top; horizontally, WalkLine goes through a line's direction runs, tokens and characters and
// hands each character's extent to a visitor. DicXOnLine and DicPositionAt are two visitors of
// that one walk, so a position turned into an x and a point turned into a position rest on the
// same measurements. Heights recorded in the selection data take precedence over estimates, so
// vertical results can change once lines are drawn.
std::int32_t Abs(std::int32_t v) {
    return v < 0 ? -v : v;
}

// The gap below the header counts only while the header's last line can be on the page: always
// when pinned, otherwise until the top line has moved past it.
bool HeaderBoundaryVisible(const DicDisplay* d) {
    return d->headerLines > 0 && (d->pinnedHeader || d->topLine < d->headerLines);
}

// Slots a page may hold: the visible lines and a partial one below them.
std::int32_t SlotLimit(const DicDisplay* d) {
    const std::int32_t header = d->pinnedHeader ? d->headerLines : 0;
    return d->visibleLines + 1 + header;
}

}  // namespace

DicLineFrame DicLineGeometry(const DicDisplay* d, std::int32_t line, std::int32_t* clampX) {
    DicLineFrame frame{};
    // The index laidOutLines itself is allowed, since the lines table has one closing entry after
    // the last line's start. Other indexes fall back to position 0.
    const std::uint32_t start = (line >= 0 && line <= d->laidOutLines) ? d->lines[line] : 0;
    frame.paragraphDirection = DicParagraphDirectionAt(d, start);
    frame.direction = d->directionLock ? d->direction : frame.paragraphDirection;
    const bool header = line < d->headerLines;
    const std::int32_t left = header ? d->geometry.headerLeft : d->geometry.bodyLeft;
    const std::int32_t width = header ? d->geometry.headerWidth : d->geometry.bodyWidth;
    // With left 10 and width 200, a right-to-left line starts at 210 and has its far edge at 10.
    frame.startX = frame.direction == -1 ? left + width : left;
    frame.farX = frame.direction == -1 ? left : left + width;
    if (clampX != nullptr) {
        if (*clampX < left)
            *clampX = left;
        if (*clampX > left + width)
            *clampX = left + width;
    }
    return frame;
}

DicLinePen DicLineReadingStart(const DicDisplay* d, const DicLineFrame& frame,
                               std::uint32_t start, std::uint32_t end) {
    DicLinePen pen{frame.startX, frame.direction};
    if (pen.direction != frame.paragraphDirection) {
        // For a frame starting at 210 with direction -1, a left-to-right paragraph 80 wide moves
        // the pen to 130 and then reads rightwards, ending at 210.
        pen.x += static_cast<std::int32_t>(DicRangeWidth(d, start, end)) * pen.direction;
        pen.direction = frame.paragraphDirection;
    }
    return pen;
}

std::int32_t DicVisibleLine(const DicDisplay* d, std::int32_t slot) {
    if (d->pinnedHeader)
        return slot < d->headerLines ? slot : slot + d->topLine;
    return d->topLine + slot;
}

std::int32_t DicSlotOfLine(const DicDisplay* d, std::int32_t line) {
    if (d->pinnedHeader)
        return line < d->headerLines ? line : line - d->topLine;
    return line - d->topLine;
}

std::int32_t DicEstimatedLineHeight(const DicDisplay* d, std::int32_t line) {
    const std::uint32_t start = (line >= 0 && line <= d->laidOutLines) ? d->lines[line] : 0;
    const DicFontInfo style = DicStyleRecordNear(d, start);
    // Going through 16 bits first keeps a negative font number from being sign-extended into a
    // huge one.
    const auto font = static_cast<std::uint32_t>(static_cast<std::uint16_t>(style.font));
    const std::uint32_t a = DicLineHeightOf(d, font);
    const std::uint32_t b = DicGlyphHeightOf(d, font);
    return static_cast<std::int32_t>(a > b ? a : b);
}

std::int32_t DicSlotHeight(const DicDisplay* d, std::int32_t slot) {
    // A recorded height of 0 counts as not drawn. Slots outside the recorded range, negative ones
    // included, also use the estimate.
    if (slot >= 0 && slot < static_cast<std::int32_t>(kDicDrawnHeightSlots) &&
        d->selection.drawnHeights[slot] > 0)
        return d->selection.drawnHeights[slot];
    return DicEstimatedLineHeight(d, DicVisibleLine(d, slot));
}

std::int32_t DicLineAtY(const DicDisplay* d, std::int32_t y) {
    const std::int32_t spacing = d->geometry.spacing;
    const std::int32_t gap = d->geometry.headerGap;
    // Starting half a spacing above the text shares the space between two lines between them, so
    // no y inside the text falls between bands.
    std::int32_t running = static_cast<std::int32_t>(d->geometry.textTop) - spacing / 2;
    const std::int32_t first = DicVisibleLine(d, 0);
    if (y < running)
        return first - 1;
    const bool boundary = HeaderBoundaryVisible(d);
    const std::int32_t limit = SlotLimit(d);
    std::int32_t line = first;
    for (std::int32_t slot = 0; slot < limit; ++slot) {
        line = DicVisibleLine(d, slot);
        if (line >= d->laidOutLines)
            return line;
        std::int32_t band = DicSlotHeight(d, slot) + spacing;
        if (boundary && line == d->headerLines - 1)
            band += gap / 2;
        // The header gap is split between its neighbours: a gap of 5 gives 2 to the last header
        // line and the remaining 3 to the first body line, so the odd pixel is not lost.
        if (boundary && slot > 0 && DicVisibleLine(d, slot - 1) == d->headerLines - 1)
            band += gap - gap / 2;
        if (y < running + band)
            return line;
        running += band;
    }
    return line + 1;
}

std::int32_t DicLineCentreY(const DicDisplay* d, std::uint32_t position, std::int32_t* height) {
    std::int32_t line = DicLineOfPosition(d, position);
    if (line < 0)
        line = 0;
    const std::int32_t slot = DicSlotOfLine(d, line);
    const std::int32_t spacing = d->geometry.spacing;
    std::int32_t y = static_cast<std::int32_t>(d->geometry.textTop);
    // With text top 20, spacing 4 and heights 16 and 10, slot 1 starts at 40 and its middle is 45.
    // Here the header gap is added whole, as the start of a line is wanted and not its band.
    for (std::int32_t k = 0; k < slot; ++k) {
        y += DicSlotHeight(d, k) + spacing;
        if (HeaderBoundaryVisible(d) && DicVisibleLine(d, k) == d->headerLines - 1)
            y += d->geometry.headerGap;
    }
    // A line above the page has a negative slot; this loop then steps upwards from the text top
    // and the one before does not run.
    for (std::int32_t k = slot; k < 0; ++k)
        y -= DicSlotHeight(d, k) + spacing;
    const std::int32_t h = DicSlotHeight(d, slot);
    if (height != nullptr)
        *height = h;
    return y + h / 2;
}

// A pinned header keeps its lines on the page, so the first body line is found past them at
// headerLines + topLine. Without pinning, header lines that may not be used are skipped only while
// they are still in view.
std::int32_t DicFirstSelectableLine(const DicDisplay* d) {
    if (d->pinnedHeader)
        return d->headerWords ? 0 : d->headerLines + d->topLine;
    if (d->headerWords)
        return d->topLine;
    return d->topLine > d->headerLines ? d->topLine : d->headerLines;
}

std::int32_t DicXOfPosition(DicDisplay* d, std::uint32_t q) {
    std::int32_t line = DicLineOfPosition(d, q);
    if (line < 0)
        line = 0;
    return DicXOnLine(d, line, q);
}

namespace {

struct CharBox {
    std::uint32_t position;  // the character's first unit
    std::uint32_t next;      // the unit after it
    std::int32_t x0;         // where its reading starts
    std::int32_t x1;         // where its reading ends
};

bool StartsNumber(const DicDisplay* d, std::uint32_t position) {
    const std::uint16_t u = DicUnitAt(d, position);
    return u >= '0' && u <= '9';
}

// Walks the characters of a line as they are drawn, run by run and token by token, giving each
// its horizontal extent. A number inside a right-to-left run reads left to right. The visitor
// returns true to stop; the result is the pen at the line's end (or where the visit stopped).
template <typename Visit>
std::int32_t WalkLine(DicDisplay* d, std::int32_t line, Visit visit) {
    const std::uint32_t start = d->lines[line];
    const std::uint32_t end = line < d->laidOutLines ? d->lines[line + 1] : start;
    const DicLineFrame frame = DicLineGeometry(d, line, nullptr);
    const DicLinePen reading = DicLineReadingStart(d, frame, start, end);
    std::int32_t pen = reading.x;
    const std::int32_t dir = reading.direction;
    std::uint32_t p = start;
    while (p < end) {
        std::uint32_t e = end;
        const std::int32_t run = DicRunEnd(d, p, &e, frame.paragraphDirection);
        if (e <= p)
            e = p + 1;
        const auto width = static_cast<std::int32_t>(DicTokenWidth(d, p, e, run));
        // A run against the reading direction is entered from its far end. With the pen at 100,
        // reading rightwards, a right-to-left run 40 wide starts at 140 and its tokens go back to
        // 100; the pen then moves on to 140.
        std::int32_t tokenPen = run == dir ? pen : pen + width * dir;
        std::uint32_t q = p;
        while (q < e) {
            std::uint32_t s = q;
            std::uint32_t te = e;
            std::uint32_t code = 0;
            const std::uint32_t token = DicNextToken(d, &s, &te, &code, run, kDicTokenMode);
            if (token != kDicTagEscape && token != kDicNoTag)
                break;
            const DicFontInfo style = DicStyleRecordNear(d, s);
            const bool number = token == kDicNoTag && run < 0 && d->utf16 && StartsNumber(d, s);
            const auto tokenWidth = static_cast<std::int32_t>(
                token == kDicTagEscape ? DicSymbolWidth(d, code, style)
                                       : DicStretchWidth(d, s, te - s, style));
            // A number in a right-to-left run occupies [pen - width, pen] and reads from its left.
            const std::int32_t origin = number ? tokenPen - tokenWidth : tokenPen;
            const std::int32_t step = number ? 1 : run;
            std::uint32_t c = s;
            while (c < te) {
                std::uint32_t next = te;
                if (token == kDicNoTag)
                    next = c + (d->utf16 ? DicClusterUnitsAt(d, c) : DicCharUnits(d, c));
                if (next > te)
                    next = te;
                // Both edges are measured from the token's start, not added up character by
                // character, so each box begins exactly where the one before it ended.
                const CharBox box{
                    c, next,
                    origin + static_cast<std::int32_t>(
                                 token == kDicNoTag ? DicStretchWidth(d, s, c - s, style) : 0) * step,
                    origin + static_cast<std::int32_t>(
                                 token == kDicNoTag ? DicStretchWidth(d, s, next - s, style)
                                                    : static_cast<std::uint32_t>(tokenWidth)) * step};
                if (visit(box))
                    return box.x0;
                c = next;
            }
            tokenPen += tokenWidth * run;
            // Moves on at least one unit even if the token is empty, so the loop ends.
            q = te > q ? te : q + 1;
        }
        pen += width * dir;
        p = e;
    }
    return pen;
}

}  // namespace

std::int32_t DicXOnLine(DicDisplay* d, std::int32_t line, std::uint32_t q) {
    if (line < 0 || line > d->laidOutLines)
        return static_cast<std::int32_t>(d->geometry.textLeft);
    // Stops at the first character ending after q, so a position inside a cluster gives the
    // cluster's start and one on a tag gives the next visible character's.
    return WalkLine(d, line, [&](const CharBox& box) { return box.next > q; });
}

std::uint32_t DicPositionAt(DicDisplay* d, DicPoint point, int nearest, int* beyond) {
    if (beyond != nullptr)
        *beyond = 0;
    if (d->laidOutLines <= 0)
        return 0;
    const std::int32_t line = DicLineAtY(d, point.y);
    const std::int32_t first = DicVisibleLine(d, 0);
    if (line < first)
        return d->lines[first < d->laidOutLines ? first : d->laidOutLines];
    if (line >= d->laidOutLines) {
        if (beyond != nullptr)
            *beyond = 1;
        return d->lines[d->laidOutLines];
    }
    const std::uint32_t end = d->lines[line + 1];
    std::int32_t x = point.x;
    const DicLineFrame frame = DicLineGeometry(d, line, &x);
    // A line aligned to the other side (direction lock) leaves room before its reading start:
    // a point there gives the line's first character, as a point before any line's start does.
    const DicLinePen reading = DicLineReadingStart(d, frame, d->lines[line], end);
    const bool beforeStart = (x - reading.x) * reading.direction < 0;
    std::uint32_t candidate = end;
    WalkLine(d, line, [&](const CharBox& box) {
        if (beforeStart) {
            candidate = box.position;
            return true;
        }
        const std::int32_t lo = box.x0 < box.x1 ? box.x0 : box.x1;
        const std::int32_t hi = box.x0 < box.x1 ? box.x1 : box.x0;
        if (x < lo || x >= hi)
            return false;
        candidate = box.position;
        // For a character from 100 to 110, x 105 keeps its position and 106 takes the next.
        // Measuring from x0 makes this hold for right-to-left characters too, where x0 is the
        // right edge.
        if (nearest && Abs(x - box.x0) * 2 > hi - lo)
            candidate = box.next;
        return true;
    });
    // With nearest, the far half of the last character also arrives here and counts as beyond.
    if (candidate >= end) {
        candidate = end;
        if (beyond != nullptr)
            *beyond = 1;
    }
    return candidate;
}

int DicPointInSelection(DicDisplay* d, std::int32_t x, std::int32_t y) {
    int beyond = 0;
    // Asks without nearest, so the far half of the last selected character still counts as inside.
    // The hit point is stored whatever the answer.
    const std::uint32_t position = DicPositionAt(d, DicPoint{x, y}, 0, &beyond);
    d->selection.lastHit = DicPoint{x, y};
    return !beyond && d->selection.start <= position && position < d->selection.end;
}
