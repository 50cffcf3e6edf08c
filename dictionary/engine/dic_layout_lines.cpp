// Filling and breaking lines.
#include "engine/dic_layout_lines.h"

#include "engine/dic_char_class.h"
#include "engine/dic_display_text.h"
#include "engine/dic_draw_wrappers.h"
#include "engine/dic_layout_tokens.h"
#include "engine/dic_line_lookup.h"
#include "engine/dic_markup_parse.h"
#include "engine/dic_markup_style.h"
#include "engine/dic_text_codes.h"

namespace {

// Breaks the parsed text into lines and records in display->lines where each one starts.
// DicLayoutLines resumes at the last recorded start and calls DicLayoutLine once per line; that
// cuts the paragraph into direction runs and hands each to DicFillRun, which measures token by
// token until the width is used up. When a run overflows, DicLineBreakPosition may move the stop
// back to the start of a word. Paragraphs, brackets and styles are read from the display, so the
// entry must be parsed and the display reset before the first call.
constexpr std::uint32_t kRunWindow = 512;

// Units of a bracket at position (opening or closing as asked); 0 when there is none.
std::uint32_t BracketUnits(const DicDisplay* display, std::uint32_t position, bool wantOpening) {
    std::uint32_t opening = 0;
    if (display->utf16) {
        std::uint16_t partner = 0;
        if (DicBracketPartnerW(DicUnitAt(display, position), &partner, &opening) &&
            (opening != 0) == wantOpening)
            return 1;
        return 0;
    }
    if (position >= display->textLength)
        return 0;
    std::uint32_t length = 0;
    // A bracket that would reach past textLength is not counted, so it cannot push a word's end
    // beyond the text.
    if (DicBracketPartnerCp949(DicText8(display, position), nullptr, &length, &opening) &&
        (opening != 0) == wantOpening && position + length <= display->textLength)
        return length;
    return 0;
}

bool IsTrailingPunctuation(std::uint16_t u) {
    return u == '!' || u == ',' || u == '.' || u == ':' || u == ';' || u == '?';
}

// Paragraphs numbered below headerCount take the header width, the rest the body width. The cast
// makes a negative number huge, so it counts as body; a negative width becomes 0 because the
// callers calculate in unsigned numbers.
std::uint32_t AreaWidth(const DicDisplay* display, std::int32_t paragraph) {
    const bool header = static_cast<std::uint32_t>(paragraph) < display->paragraphs.headerCount;
    const std::int32_t width = header ? display->geometry.headerWidth : display->geometry.bodyWidth;
    return width > 0 ? static_cast<std::uint32_t>(width) : 0;
}

}  // namespace

// Widens the word at position by the punctuation and closing brackets after it and one opening
// bracket before it, so that these stay with the word. With the word at [5, 9) in "say (word), x",
// end grows to 11 over ')' and ',' and start drops to 4; text that stopped fitting at 7 is then
// broken at 4.
std::uint32_t DicLineBreakPosition(DicDisplay* display, std::uint32_t position) {
    DicWordRange word = DicFindWord(display->wordTable, position, 1, 1);
    if (!(word.start <= position && position < word.end))
        word = DicFindWord(display->wordTable, position, 1, 0);
    std::uint32_t start = word.start;
    std::uint32_t end = word.end;
    for (;;) {
        if (IsTrailingPunctuation(DicUnitAt(display, end))) {
            ++end;
            continue;
        }
        const std::uint32_t closing = BracketUnits(display, end, false);
        if (closing == 0)
            break;
        end += closing;
    }
    // An opening bracket in double-byte text can take two bytes, so the pair at start - 2 is tried
    // before the single unit at start - 1. One bracket at most is taken here, while the closing
    // side loops.
    if (start >= 2 && display->dbcs && DicUnitAt(display, start - 2) > 128 &&
        BracketUnits(display, start - 2, true) == 2)
        start -= 2;
    else if (start >= 1 && BracketUnits(display, start - 1, true) == 1)
        start -= 1;
    if (!(start <= position && position < end))
        return position;
    // Only words of these four scripts move down whole; other text is broken right where it
    // stopped fitting. The class is read at word.start because the widened start may be a bracket.
    switch (DicClassAt(display, word.start)) {
    case kDicClassLatin:
    case kDicClassCyrillic:
    case kDicClassArabic:
    case kDicClassThai: return start;
    default: return position;
    }
}

int DicFillRun(DicDisplay* display, std::uint32_t start, std::uint32_t* end, std::uint32_t* width,
               std::int32_t direction, int breakAtWords) {
    const std::uint32_t available = *width;
    std::uint32_t used = 0;
    std::uint32_t position = start;
    std::uint32_t firstVisible = 0;
    bool haveVisible = false;
    bool full = false;
    while (position < *end && !full) {
        std::uint32_t s = position;
        std::uint32_t e = *end;
        std::uint32_t code = 0;
        const std::uint32_t token = DicNextToken(display, &s, &e, &code, direction, kDicTokenMode);
        // Only tags or hidden text were left, so the range is used up without adding any width.
        if (token != kDicTagEscape && token != kDicNoTag) {
            position = *end;
            break;
        }
        const DicFontInfo style = DicStyleRecordNear(display, s);
        if (!haveVisible) {
            haveVisible = true;
            firstVisible = s;
        }
        // A symbol is placed whole or not at all: one that is too wide ends the line in front of
        // itself.
        if (token == kDicTagEscape) {
            const std::uint32_t w = DicSymbolWidth(display, code, style);
            if (used + w > available) {
                full = true;
                position = s;
                break;
            }
            used += w;
            position = e;
            continue;
        }
        const std::uint32_t length = e - s;
        const auto font = static_cast<std::uint32_t>(static_cast<std::uint16_t>(style.font));
        const DicFit fit =
            display->utf16
                ? DicFitText16(display, font, DicText16(display, s), length, available - used,
                               style.style)
                : DicFitText8(display, font, DicText8(display, s), length, available - used,
                              style.style);
        // A partial fit ends the line. So does a count of 0, which would otherwise repeat the loop
        // at the same position.
        if (!(fit.count > 0 && fit.count == length))
            full = true;
        used += fit.width;
        position = s + fit.count;
    }
    // The break moves only if it stays beyond the first visible unit, since the run would come out
    // empty otherwise. For a 30-letter word starting at 0 of which 20 letters fit, breakAt is 0,
    // so the word is split at 20.
    if (full && breakAtWords && haveVisible) {
        const std::uint32_t breakAt = DicLineBreakPosition(display, position);
        if (breakAt > firstVisible)
            position = breakAt;
    }
    *end = position;
    *width = used;
    return full ? 1 : 0;
}

std::uint32_t DicLayoutLine(DicDisplay* display, std::uint32_t* position) {
    const std::uint32_t lineStart = *position;
    std::uint32_t p = *position;
    const std::int32_t first = DicParagraphAt(&display->paragraphs, p);
    std::uint32_t used = 0;
    bool full = false;
    if (first >= 0) {
        const std::uint32_t available = AreaWidth(display, first);
        // The next paragraph is tried only while nothing has taken any width, so hidden paragraphs
        // cost no line of their own.
        for (auto i = static_cast<std::uint32_t>(first);
             i < display->paragraphs.count && used == 0 && !full; ++i) {
            const DicParagraph paragraph = display->paragraphs.entries[i];
            if (p < paragraph.start)
                p = paragraph.start;
            while (p < paragraph.end && !full) {
                // Runs are looked for within a window: a line never needs more, and a long
                // paragraph is then not walked again for every line it is broken into.
                std::uint32_t e = paragraph.end - p > kRunWindow ? p + kRunWindow : paragraph.end;
                const std::int32_t run = DicRunEnd(display, p, &e, paragraph.direction);
                // Each run gets what the earlier ones left: with 300 available and 120 used, room
                // goes in as 180 and comes back as the width this run took.
                std::uint32_t room = available > used ? available - used : 0;
                full = DicFillRun(display, p, &e, &room, run, 1) != 0;
                used += room;
                if (e <= p && !full)
                    e = p + 1;
                p = e;
            }
            // A paragraph ending in a newline closes the line even when it had no width, which
            // keeps a blank line blank instead of merging it with the next paragraph.
            if (!full && p > 0 && DicUnitAt(display, p - 1) == '\n')
                break;
        }
    }
    // A view narrower than one character still moves on, one character per line.
    if (full && used == 0 && p < display->textLength)
        p += display->utf16 ? DicClusterUnitsAt(display, p) : DicCharUnits(display, p);
    // Covers a call that found no paragraph or nothing to place. Without this step the loop in
    // DicLayoutLines would record the same start again and again up to its limit.
    if (p <= lineStart)
        p = lineStart + (display->utf16 ? DicClusterUnitsAt(display, lineStart)
                                        : DicCharUnits(display, lineStart));
    if (p > display->textLength)
        p = display->textLength;
    *position = p;
    return used;
}

DicStatus DicLayoutLines(DicDisplay* display, std::int32_t target) {
    if (!DicMeasuringPresent(display))
        return kDicErrCallbacks;
    if (display->text == nullptr)
        return kDicErrNoEntry;
    if (display->layoutComplete)
        return kDicOk;
    std::int32_t n = display->laidOutLines;
    // The table holds one entry more than there are finished lines: lines[n] is both the end of
    // line n - 1 and the start of the next one to lay out.
    std::uint32_t p = display->lines[n];
    std::int32_t limit = static_cast<std::int32_t>(kDicMaxLines);
    if (target < 0) {
        // With 40 lines laid out, prefetchLines 30 and visibleLines 12, the limit becomes 70.
        const std::int32_t batch = display->prefetchLines > display->visibleLines
                                       ? display->prefetchLines
                                       : display->visibleLines;
        limit = batch + n;
        if (limit > static_cast<std::int32_t>(kDicMaxLines))
            limit = static_cast<std::int32_t>(kDicMaxLines);
    }
    while (n < limit && p < display->textLength) {
        // A line that starts at the body tag ends the header, so the n lines before it are the
        // header lines.
        int opening = 0;
        if (DicTagAt(display, p, &opening) == kDicTagBody)
            display->headerLines = n;
        DicLayoutLine(display, &p);
        ++n;
        display->lines[n] = static_cast<std::uint16_t>(p);
        // Only new lines are compared, so a target before the resume point does not stop the loop;
        // it then runs to the end of the text or the line limit.
        if (target >= 0 && display->lines[n - 1] <= static_cast<std::uint32_t>(target) &&
            static_cast<std::uint32_t>(target) < p)
            break;
    }
    // Stays 0 when the loop stopped with text left, so that a later call carries on from lines[n].
    display->layoutComplete = p >= display->textLength ? 1 : 0;
    display->laidOutLines = n;
    return kDicOk;
}
