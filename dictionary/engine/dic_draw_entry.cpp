// Drawing the visible lines of the displayed entry.
#include "engine/dic_draw_entry.h"

#include "engine/dic_display_record.h"
#include "engine/dic_display_text.h"
#include "engine/dic_draw_wrappers.h"
#include "engine/dic_layout_tokens.h"
#include "engine/dic_line_geometry.h"
#include "engine/dic_line_lookup.h"
#include "engine/dic_markup_style.h"

namespace {

// Repaints the visible lines of the entry through the host callbacks. DicDrawEntry checks the
// handle, callbacks and text, then runs one EntryPainter pass: backgrounds on a full redraw, the
// choice of changed ranges, the lines from top to bottom, and the caret last. A line is split into
// direction runs, a run into tokens, and a text token into stretches that share one selection
// state, with one pen carried through them. The display record keeps the previous selection ends,
// the drawn caret and the redraw flag between passes, so the next pass can tell what changed.
struct Band {
    std::uint32_t start;
    std::uint32_t end;
    // Both ranges are half-open, so {5, 9} does not meet a line starting at 9. An empty band meets
    // nothing, which is how an unchanged selection end causes no repaint.
    bool Meets(std::uint32_t a, std::uint32_t b) const { return start < end && start < b && a < end; }
};

// Orders the two ends: a selection start moved from 20 to 12 gives {12, 20}, the text whose state
// changed. Equal ends give an empty band.
Band Between(std::uint32_t a, std::uint32_t b) {
    return a < b ? Band{a, b} : Band{b, a};
}

std::uint32_t FontOf(const DicFontInfo& style) {
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(style.font));
}

// Tags in this range do not end StyleAt's search for the record that decides the keyword
// background.
bool IsPureStyleTag(std::uint32_t tag) {
    return tag >= 18 && tag <= 23;
}

class EntryPainter {
public:
    explicit EntryPainter(DicDisplay* display) : m_d(display) {}

    // Runs one pass in a fixed order. It needs at least one laid-out line, because the line table
    // is read from the first line on; DicDrawEntry checks that.
    void Paint() {
        DicDisplay* d = m_d;
        DicSelectionBlock& sel = d->selection;
        const std::int32_t firstLine = d->pinnedHeader ? 0 : d->topLine;
        // Allows one line more than the last known visible count, then cuts to the laid-out lines
        // because lines[line + 1] is read as the end of each line.
        std::int32_t lastLine = d->topLine + d->visibleLines + 1;
        if (lastLine > d->laidOutLines)
            lastLine = d->laidOutLines;
        const std::int32_t bottom =
            static_cast<std::int32_t>(d->geometry.textTop + d->geometry.textHeight);
        if (d->redrawAll && !d->transparent)
            PaintBackgrounds(firstLine);
        // Must come before caretNow is read and before the loop: it can switch the caret off and
        // set caretMoved, and both decide which lines are repainted.
        ChooseBands();
        const std::int32_t caretNow = CaretPosition();
        std::int32_t y = static_cast<std::int32_t>(d->geometry.textTop);
        const bool startedInHeader = firstLine < d->headerLines;
        for (std::int32_t slot = 0;; ++slot) {
            const std::int32_t line = DicVisibleLine(d, slot);
            if (line >= lastLine || line >= d->laidOutLines)
                break;
            const std::uint32_t start = d->lines[line];
            const std::uint32_t end = d->lines[line + 1];
            // A moved caret touches two lines, the one it left and the one it now stands on, and
            // both need repainting. A caret that is off has position -1, so only the old line
            // counts.
            const bool caretHere =
                sel.caretMoved &&
                (DicLineOfPosition(d, sel.previousCaret) == line ||
                 (caretNow >= 0 && DicLineOfPosition(d, static_cast<std::uint32_t>(caretNow)) == line));
            const bool draw = d->redrawAll || m_bandA.Meets(start, end) ||
                              m_bandB.Meets(start, end) || caretHere;
            std::int32_t height;
            if (draw) {
                const std::int32_t estimate = DicEstimatedLineHeight(d, line);
                if (!d->transparent)
                    PaintLineBackground(line, y, estimate);
                const std::int32_t drawn = DrawLine(line, start, end, y);
                // The background was filled to the estimate, but the line may turn out taller. The
                // larger value moves y on, so that the next line does not overlap this one.
                height = drawn > estimate ? drawn : estimate;
                if (slot < static_cast<std::int32_t>(kDicDrawnHeightSlots))
                    sel.drawnHeights[slot] = static_cast<std::int16_t>(height);
            } else {
                // A skipped line still takes up its height, otherwise the lines below it would be
                // drawn too high.
                height = DicSlotHeight(d, slot);
            }
            y += d->geometry.spacing + height;
            if (startedInHeader && line == d->headerLines - 1)
                y += d->geometry.headerGap;
            // Here y is already the top of the next line, so this asks whether another line of the
            // same height would fit. With bottom 100, height 20 and spacing 2, tops run 0, 22, 44,
            // 66; after slot 3, y is 88 and 88 + 20 exceeds 100, so four lines are visible.
            if (y + height > bottom) {
                // The slots drawn: under a pinned header that can stop among the header
                // lines, where counting from the top line would go negative.
                d->visibleLines = slot + 1;
                break;
            }
        }
        // Comes after the lines, since a line's background fill would otherwise cover the caret.
        PaintCaret(lastLine);
        // The state is settled only now because the band choice and the line loop above still
        // compare against the old values.
        d->redrawAll = 0;
        sel.caretMoved = 0;
        sel.previousStart = sel.start;
        sel.previousEnd = sel.end;
    }

private:
    // Text position of the caret, or -1 when the caret is off or its index lies outside the stop
    // table. The index test has to come before the array read.
    std::int32_t CaretPosition() const {
        const DicSelectionBlock& sel = m_d->selection;
        if (!sel.caretMode || sel.caretIndex >= kDicMaxCaretStops)
            return -1;
        return static_cast<std::int32_t>(sel.caretStops[sel.caretIndex]);
    }

    // A selection ended while the caret was on (filled style) takes the caret off at this
    // repaint, during a caret selection too; the caret's line is repainted to wipe it.
    void TakeCaretOff() {
        DicSelectionBlock& sel = m_d->selection;
        if (!sel.caretOffRequest)
            return;
        if (m_d->selectionStyle == 0 && sel.caretMode) {
            // The position is read before caretMode is cleared, because CaretPosition answers -1
            // afterwards and the line to wipe could no longer be found.
            const std::int32_t caret = CaretPosition();
            if (caret >= 0)
                sel.previousCaret = static_cast<std::uint32_t>(caret);
            sel.caretMoved = 1;
            sel.caretMode = 0;
            sel.caretSelect = 0;
        }
        sel.caretOffRequest = 0;
    }

    // Sets the two text ranges whose lines need repainting, one for each end of the selection.
    // Moving only the end from 30 to 40 leaves band A empty and makes band B {30, 40}, so lines
    // wholly inside the unchanged selection are left alone.
    void ChooseBands() {
        DicDisplay* d = m_d;
        DicSelectionBlock& sel = d->selection;
        TakeCaretOff();
        m_bandA = Between(sel.previousStart, sel.start);
        m_bandB = Between(sel.previousEnd, sel.end);
        // With a plain caret in the filled style, the caret's movement replaces the selection ends
        // as the changed range. An unknown caret position gives an empty band.
        if (d->selectionStyle == 0 && sel.caretMode && !sel.caretSelect) {
            const std::int32_t caret = CaretPosition();
            m_bandA = Between(sel.previousCaret, caret < 0 ? sel.previousCaret : caret);
            m_bandB = Band{0, 0};
        }
        // The caret's rectangle already stands at its new place: the one erased is where it
        // was painted last, also when the caret has been switched off since.
        if (d->selectionStyle != 0 && !d->redrawAll && sel.caretMoved) {
            const DicRect& r = sel.drawnCaret;
            const std::int32_t top = static_cast<std::int32_t>(d->geometry.textTop);
            const std::int32_t bottom = top + static_cast<std::int32_t>(d->geometry.textHeight);
            // A height of 0 means that PaintCaret drew no caret in the last pass, so there is
            // nothing to take back. A top edge outside the text area is skipped as well.
            if (r.height > 0 && r.y >= top && r.y < bottom)
                DicInvertArea(d, r.x, r.y, r.x + r.width, r.y + r.height, d->colors.mark[8]);
        }
    }

    // Header background, separator and body background of a full redraw.
    void PaintBackgrounds(std::int32_t firstLine) {
        DicDisplay* d = m_d;
        const DicGeometry& g = d->geometry;
        const auto left = static_cast<std::int32_t>(g.viewX);
        const auto right = static_cast<std::int32_t>(g.viewX + g.viewWidth);
        const auto top = static_cast<std::int32_t>(g.viewY);
        const auto bottom = static_cast<std::int32_t>(g.viewY + g.viewHeight);
        // With no header line in view, the whole view takes the body colour and needs no
        // separator.
        if (firstLine >= d->headerLines) {
            DicFillArea(d, left, top, right, bottom, d->colors.text[5]);
            return;
        }
        std::int32_t s = static_cast<std::int32_t>(g.textTop);
        // The font in force at a line's start comes from an earlier style record, so its height is
        // carried in and counts even if the line has no record of its own.
        std::uint32_t carried = DicLineHeightOf(d, FontOf(DicStyleRecordNear(d, d->lines[firstLine])));
        for (std::int32_t line = firstLine; line < d->headerLines && line < d->laidOutLines; ++line) {
            std::uint32_t tallest = carried;
            const DicFontInfoTable* table = d->styleTable;
            for (std::uint32_t r = 0; r < table->count; ++r) {
                const DicFontInfo& record = table->records[r];
                if (record.start < d->lines[line] || record.start >= d->lines[line + 1])
                    continue;
                // The carried height follows the latest record, even a smaller one, while tallest
                // keeps the line's maximum. A line that starts at 20 and switches to 14 counts 20,
                // and the next line starts with 14.
                carried = DicLineHeightOf(d, FontOf(record));
                if (carried > tallest)
                    tallest = carried;
            }
            s += g.spacing + static_cast<std::int32_t>(tallest);
        }
        // Centres the separator between header text and body. With spacing 2, gap 6 and one line
        // of height 20 from top 0, the text ends at 20, s is 22 and the body starts at 28; adding
        // (6 - 2) / 2 gives 24, midway between 20 and 28.
        s += (g.headerGap - g.spacing) / 2;
        // The header fills the view down to its bottom edge, so neither separator nor body is
        // visible.
        if (s >= bottom) {
            DicFillArea(d, left, top, right, bottom, d->colors.text[1]);
            return;
        }
        DicFillArea(d, left, top, right, s, d->colors.text[1]);
        DicHorizontalLine(d, s, left, right, d->colors.text[3]);
        DicFillArea(d, left, s + 1, right, bottom, d->colors.text[5]);
    }

    void PaintLineBackground(std::int32_t line, std::int32_t y, std::int32_t height) {
        const DicLineFrame frame = DicLineGeometry(m_d, line, nullptr);
        const std::uint32_t color =
            line < m_d->headerLines ? m_d->colors.text[1] : m_d->colors.text[5];
        DicFillArea(m_d, frame.startX, y, frame.farX, y + height, color);
    }

    // Draws the line run by run from its reading start and returns the tallest height drawn, which
    // Paint compares with its estimate.
    std::int32_t DrawLine(std::int32_t line, std::uint32_t start, std::uint32_t end,
                          std::int32_t y) {
        const DicLineFrame frame = DicLineGeometry(m_d, line, nullptr);
        const DicLinePen reading = DicLineReadingStart(m_d, frame, start, end);
        std::int32_t pen = reading.x;
        const std::int32_t dir = reading.direction;
        std::int32_t height = 0;
        std::uint32_t p = start;
        while (p < end) {
            std::uint32_t e = end;
            const std::int32_t run = DicRunEnd(m_d, p, &e, frame.paragraphDirection);
            // Steps on by at least one unit, so the loop ends even when no run end beyond p is
            // found.
            if (e <= p)
                e = p + 1;
            std::int32_t h;
            if (run == dir) {
                h = DrawRun(p, e, run, &pen, y);
            } else {
                // A run against the line's direction starts at its far edge and draws back. With
                // dir 1, pen 10 and width 30, the pen jumps to 40, the run brings it back to 10,
                // and the second step sets it to 40 for the next run.
                const auto width = static_cast<std::int32_t>(DicTokenWidth(m_d, p, e, run));
                pen += width * dir;
                h = DrawRun(p, e, run, &pen, y);
                pen += width * dir;
            }
            if (h > height)
                height = h;
            p = e;
        }
        return height;
    }

    // Colours of the token at a position: its style record, with the keyword background.
    DicFontInfo StyleAt(std::uint32_t position) const {
        DicFontInfo style = DicStyleRecordNear(m_d, position);
        if (!m_d->keywordMarking)
            return style;
        const DicFontInfoTable* table = m_d->styleTable;
        // Searches backwards for the nearest record at or before the position that is not a pure
        // style tag; only that one decides. With a headword record at 0 and tag 20 at 5, position
        // 7 skips the tag and still gets the keyword background.
        for (std::uint32_t r = table->cursor + 1; r-- > 0;) {
            if (r >= table->count || table->records[r].start > position)
                continue;
            if (IsPureStyleTag(table->records[r].tag))
                continue;
            if (table->records[r].tag == kDicTagHeadword)
                style.background = m_d->colors.text[2];
            break;
        }
        return style;
    }

    // Draws the tokens of one run, moving the caller's pen, and returns the tallest height. The
    // filled selection style changes colours while drawing; the other style draws normally and
    // inverts afterwards.
    std::int32_t DrawRun(std::uint32_t start, std::uint32_t end, std::int32_t run,
                         std::int32_t* pen, std::int32_t y) {
        std::int32_t height = 0;
        std::uint32_t p = start;
        const DicSelectionBlock& sel = m_d->selection;
        const bool selection = sel.start < sel.end;
        const bool filled = m_d->selectionStyle == 0;
        while (p < end) {
            std::uint32_t s = p;
            std::uint32_t e = end;
            std::uint32_t code = 0;
            const std::uint32_t token = DicNextToken(m_d, &s, &e, &code, run, kDicTokenMode);
            if (token != kDicTagEscape && token != kDicNoTag)
                break;
            const DicFontInfo style = StyleAt(s);
            // Kept because drawing moves the pen, while the inversion below needs the token's
            // starting edge.
            const std::int32_t tokenX = *pen;
            if (token == kDicTagEscape) {
                // A symbol cannot be split, so its start position alone decides whether it is
                // drawn as selected.
                const bool inside = selection && filled && sel.start <= s && s < sel.end;
                const std::int32_t h = DrawSymbol(code, style, inside, pen, y, run);
                height = h > height ? h : height;
            } else {
                std::uint32_t a = s;
                while (a < e) {
                    std::uint32_t b = e;
                    // Cuts the text at the selection ends so that each stretch has one colour
                    // pair. A token 10..20 with selection 13..16 is drawn as 10..13, 13..16 and
                    // 16..20, the middle one in the selection colours.
                    if (selection && filled) {
                        if (a < sel.start && sel.start < b)
                            b = sel.start;
                        else if (a < sel.end && sel.end < b && a >= sel.start)
                            b = sel.end;
                    }
                    const bool inside = selection && filled && sel.start <= a && a < sel.end;
                    const std::int32_t h = DrawStretch(a, b, style, inside, pen, y, run);
                    height = h > height ? h : height;
                    a = b;
                }
            }
            if (selection && !filled && sel.start < e && s < sel.end)
                InvertSelectedPart(s, e, token, code, style, tokenX, y, run);
            p = e > p ? e : p + 1;
        }
        return height;
    }

    // Draws one escape code and moves the pen by its width, which is negative in a run with
    // direction -1. Codes from kDicFirstCharacterCode up are drawn as a UTF-16 character, smaller
    // ones as a glyph number.
    std::int32_t DrawSymbol(std::uint32_t code, const DicFontInfo& style, bool inside,
                            std::int32_t* pen, std::int32_t y, std::int32_t run) {
        const std::uint32_t color = inside ? m_d->colors.mark[7] : style.textColor;
        const std::uint32_t background = inside ? m_d->colors.mark[8] : style.background;
        std::uint32_t bits = style.style;
        // Transparent display leaves out the background, except under selected text, which needs
        // it to show the selection.
        if (m_d->transparent && !inside)
            bits |= kDicStyleNoBackground;
        const std::uint32_t font = FontOf(style);
        const auto width = static_cast<std::int32_t>(DicSymbolWidth(m_d, code, style)) * run;
        std::int32_t height;
        if (code >= kDicFirstCharacterCode) {
            const char16_t c[2] = {static_cast<char16_t>(code), 0};
            // A line-end code draws nothing, but its width still moves the pen.
            if (!DicIsLineEnd(c[0]))
                DicDrawText16At(m_d, *pen, y, width, c, 1, font, color, background, bits);
            height = static_cast<std::int32_t>(DicLineHeightOf(m_d, font));
        } else {
            DicDrawGlyphAt(m_d, *pen, y, width, code, font, color, background, bits);
            height = static_cast<std::int32_t>(DicGlyphHeightOf(m_d, font));
        }
        *pen += width;
        return height;
    }

    std::int32_t DrawStretch(std::uint32_t a, std::uint32_t b, const DicFontInfo& style,
                             bool inside, std::int32_t* pen, std::int32_t y, std::int32_t run) {
        const std::uint32_t color = inside ? m_d->colors.mark[7] : style.textColor;
        const std::uint32_t background = inside ? m_d->colors.mark[8] : style.background;
        std::uint32_t bits = style.style;
        if (m_d->transparent && !inside)
            bits |= kDicStyleNoBackground;
        const std::uint32_t font = FontOf(style);
        // The sign carries the direction: the drawing wrappers turn a negative width into a left
        // edge of x + width, and the pen moves the same way.
        const auto width = static_cast<std::int32_t>(DicStretchWidth(m_d, a, b - a, style)) * run;
        const auto length = static_cast<std::int32_t>(b - a);
        if (m_d->utf16)
            DicDrawText16At(m_d, *pen, y, width, DicText16(m_d, a), length, font, color,
                            background, bits);
        else
            DicDrawText8At(m_d, *pen, y, width, DicText8(m_d, a), length, font, color, background,
                           bits);
        *pen += width;
        return static_cast<std::int32_t>(DicLineHeightOf(m_d, font));
    }

    // Inverted selection style: the selected part of a token is inverted in mark[8].
    void InvertSelectedPart(std::uint32_t s, std::uint32_t e, std::uint32_t token,
                            std::uint32_t code, const DicFontInfo& style, std::int32_t tokenX,
                            std::int32_t y, std::int32_t run) {
        const DicSelectionBlock& sel = m_d->selection;
        std::int32_t from;
        std::int32_t to;
        if (token == kDicTagEscape) {
            from = tokenX;
            to = tokenX + static_cast<std::int32_t>(DicSymbolWidth(m_d, code, style)) * run;
        } else {
            const std::uint32_t a = sel.start > s ? sel.start : s;
            const std::uint32_t b = sel.end < e ? sel.end : e;
            // Both edges are measured from the token's start, not from each other. For token
            // 10..20 and selection 13..16 they lie at the widths of the first 3 and first 6 units;
            // with run -1 they come out reversed, and DicInvertArea orders them.
            from = tokenX + static_cast<std::int32_t>(DicStretchWidth(m_d, s, a - s, style)) * run;
            to = tokenX + static_cast<std::int32_t>(DicStretchWidth(m_d, s, b - s, style)) * run;
        }
        const auto height = static_cast<std::int32_t>(DicLineHeightOf(m_d, FontOf(style)));
        DicInvertArea(m_d, from, y, to, y + height, m_d->colors.mark[8]);
    }

    void PaintCaret(std::int32_t lastLine) {
        DicSelectionBlock& sel = m_d->selection;
        // Cleared first, so a caret that is off or out of view leaves no rectangle for the next
        // pass to erase.
        sel.drawnCaret = DicRect{};
        if (!sel.caretMode)
            return;
        // Under a pinned header the scrolled text begins below the header lines, so the first line
        // that may show the caret moves down by their number.
        const std::int32_t first = m_d->topLine + (m_d->pinnedHeader ? m_d->headerLines : 0);
        if (sel.caretLine < first || sel.caretLine >= lastLine)
            return;
        const DicRect& r = sel.caretRect;
        sel.drawnCaret = r;
        if (m_d->selectionStyle != 0)
            DicInvertArea(m_d, r.x, r.y, r.x + r.width, r.y + r.height, sel.caretColor);
        else
            DicFillArea(m_d, r.x, r.y, r.x + r.width, r.y + r.height, sel.caretColor);
    }

    DicDisplay* m_d;
    Band m_bandA{0, 0};
    Band m_bandB{0, 0};
};

}  // namespace

std::uint32_t DicDrawEntry(DicEngine* engine) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    DicDisplay* d = engine->display;
    if (!DicCallbacksPresent(d, kDicNeedText))
        return 0;
    // Paint relies on this check for a first line to read. Leaving here or above keeps redrawAll
    // pending, so a later call still makes the full repaint.
    if (d->text == nullptr || d->textLength == 0 || d->laidOutLines == 0)
        return 1;
    EntryPainter(d).Paint();
    return 0;
}
