// DrawText: prefix characters, line breaks at CR/LF and between words, ellipses, alignment in
// the rectangle, DT_CALCRECT measuring, and drawing each line as ExtTextOut would.
#include "api_guard.h"
#include "font.h"
#include "raster.h"
#include "text_layout.h"

#include <nemar/crt_wide.h>

#include <algorithm>

namespace nemar::gdi {

namespace {

// Turns a string into measured lines, then either draws them or only reports their size. DrawTextW
// checks its pointers and calls DrawTextInDc, which strips the prefix marks and has BreakLines cut
// the result into spans, wrapped by WrapParagraph when asked. Each span becomes a Line that
// Measure lays out and AddEndEllipsis may shorten. Underline positions travel as indexes into the
// stripped text until BreakLines makes them relative to their line.
constexpr char16_t kEllipsis[] = u"...";
// Tab stops of DT_EXPANDTABS: every eight average character widths.
constexpr int kTabStopChars = 8;

// chars[i] belongs to text[i], and width is the sum of the advances. Whoever changes text must
// call Measure again, or drawing and underlining use stale positions.
struct Line {
    std::u16string text;
    std::vector<LaidOutChar> chars;
    int width = 0;
    int underlined = -1;  // index of the prefixed character in `text`, or -1
};

// "&x" underlines x and "&&" shows one "&"; a trailing "&" is dropped.
std::u16string StripPrefixes(std::u16string_view text, std::vector<std::size_t>* underlined) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out.push_back(text[i]);
            continue;
        }
        // A lone "&" at the very end has nothing to mark, so the loop stops without emitting it.
        if (i + 1 >= text.size())
            break;
        ++i;
        // The index is taken before the character is appended, so it counts positions in the
        // output. "A&&B&C" gives "A&BC" with 3 recorded, the place of C; the doubled "&" records
        // nothing.
        if (text[i] != u'&')
            underlined->push_back(out.size());
        out.push_back(text[i]);
    }
    return out;
}

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == 0x3000;
}

// Ideographs and kana may break on either side without a space.
bool BreaksFreely(char16_t c) {
    // Hangul syllables (from 0xAC00) lie outside these ranges, so Korean words break only at
    // spaces, like Latin ones.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFF60);
}

void Measure(Line& line, const TextFont& font, bool expandTabs) {
    line.chars = LayOut(font, line.text);
    line.width = 0;
    for (std::size_t i = 0; i < line.chars.size(); ++i) {
        if (line.text[i] == u'\t' && expandTabs) {
            // A tab reaches the next multiple of stop, counted from the start of the line. With an
            // average width of 6, stop is 48, so a tab at 50 advances 46 and ends at 96; a tab
            // exactly on a stop advances a full 48. The lower bound of 1 keeps the remainder below
            // from dividing by zero.
            int stop = std::max(1, static_cast<int>(font.metrics.tmAveCharWidth) * kTabStopChars);
            line.chars[i].advance = stop - line.width % stop;
        }
        line.width += line.chars[i].advance;
    }
}

// Splits one paragraph (no CR/LF inside) into lines no wider than maxWidth where it can: at
// spaces (which are dropped at the break) and around ideographs. A word wider than the
// rectangle keeps a line of its own.
void WrapParagraph(std::u16string_view text, const std::vector<LaidOutChar>& chars, int maxWidth,
                   std::vector<std::pair<std::size_t, std::size_t>>* lines) {
    // The spans written are relative to this paragraph; BreakLines adds the paragraph's start.
    // Each round moves pos forward, because a cut is always past lineStart.
    std::size_t pos = 0, end = text.size();
    while (pos < end) {
        std::size_t lineStart = pos, lineEnd = end, next = end;
        std::size_t lastBreak = lineStart;  // a break before this index; lineStart = none
        int width = 0;
        for (std::size_t i = lineStart; i < end; ++i) {
            int w = chars[i].advance;
            // A space never forces a break, so spaces may hang over the edge, and the first
            // character is accepted whatever its width.
            if (width + w > maxWidth && i > lineStart && !IsSpace(text[i])) {
                // With every advance 10 and maxWidth 50, "ab cdef" overflows at "e". The last
                // break is the space at 2, so the lines are [0,2) and [3,7).
                std::size_t cut = lastBreak > lineStart ? lastBreak : i;
                if (lastBreak == lineStart) {
                    // No break so far: the word runs on to its end.
                    while (cut < end && !IsSpace(text[cut]) &&
                           !(BreaksFreely(text[cut]) || BreaksFreely(text[cut - 1])))
                        ++cut;
                }
                lineEnd = cut;
                next = cut;
                break;
            }
            width += w;
            if (IsSpace(text[i]))
                lastBreak = i;
            else if (i + 1 < end && (BreaksFreely(text[i]) || BreaksFreely(text[i + 1])))
                lastBreak = i + 1;
        }
        // Spaces at a break belong to neither line.
        std::size_t trimmed = lineEnd;
        // Trimming applies only where the line was cut; spaces at the end of the paragraph stay in
        // its last line and count in its width.
        while (trimmed > lineStart && IsSpace(text[trimmed - 1]) && lineEnd != end)
            --trimmed;
        while (next < end && IsSpace(text[next]))
            ++next;
        lines->emplace_back(lineStart, trimmed);
        pos = next;
    }
}

// Cuts the line so that it and "..." fit in maxWidth.
void AddEndEllipsis(Line& line, const TextFont& font, int maxWidth, bool expandTabs) {
    if (line.width <= maxWidth)
        return;
    int ellipsisWidth = TotalAdvance(LayOut(font, kEllipsis));
    int width = 0;
    std::size_t keep = 0;
    // With advances of 10, dots 12 wide and maxWidth 50, three characters stay and the line is 42
    // wide. If not even the dots fit, keep is 0 and they stand alone, wider than the limit.
    while (keep < line.chars.size() && width + line.chars[keep].advance + ellipsisWidth <= maxWidth)
        width += line.chars[keep++].advance;
    line.text = line.text.substr(0, keep) + kEllipsis;
    // An underlined character that was cut away loses its mark; its old index would otherwise
    // point at a dot or past the end of chars.
    if (line.underlined >= static_cast<int>(keep))
        line.underlined = -1;
    Measure(line, font, expandTabs);
}

std::vector<Line> BreakLines(std::u16string_view text, const std::vector<std::size_t>& underlined,
                             const TextFont& font, UINT format, int maxWidth) {
    bool expandTabs = format & DT_EXPANDTABS;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // [begin, end) of each line
    // In single-line mode CR and LF are not looked for and remain in the text as characters.
    if (format & DT_SINGLELINE) {
        spans.emplace_back(0, text.size());
    } else {
        std::size_t start = 0;
        // The loop runs one step past the last character so that the end of the text closes the
        // final paragraph.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != u'\r' && text[i] != u'\n')
                continue;
            std::u16string_view paragraph = text.substr(start, i - start);
            // WrapParagraph yields no span for empty text, so a blank line takes the other branch
            // and keeps its height.
            if ((format & DT_WORDBREAK) && !paragraph.empty()) {
                std::vector<std::pair<std::size_t, std::size_t>> wrapped;
                WrapParagraph(paragraph, LayOut(font, paragraph), maxWidth, &wrapped);
                for (auto [b, e] : wrapped)
                    spans.emplace_back(start + b, start + e);
            } else {
                spans.emplace_back(start, i);
            }
            // CR LF counts as one break: in "a\r\nb" the second paragraph starts at 3. Two LFs in
            // a row give a blank line.
            if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        // Text ending in a line break ends there: no empty line after it.
        if (spans.size() > 1 && spans.back().first == text.size())
            spans.pop_back();
    }
    std::vector<Line> lines;
    for (auto [b, e] : spans) {
        Line line;
        line.text = std::u16string(text.substr(b, e - b));
        for (std::size_t u : underlined) {
            // Only the first marked character of a line is kept.
            if (u >= b && u < e && line.underlined < 0)
                line.underlined = static_cast<int>(u - b);
        }
        Measure(line, font, expandTabs);
        if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
            AddEndEllipsis(line, font, maxWidth, expandTabs);
        lines.push_back(std::move(line));
    }
    return lines;
}

int DrawTextInDc(DeviceContext& dc, std::u16string_view text, RECT* rect, UINT format) {
    const TextFont& font = DcFont(dc);
    const TEXTMETRICW& tm = font.metrics;
    int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    int maxWidth = rect->right - rect->left;

    std::vector<std::size_t> underlined;
    std::u16string shown = (format & DT_NOPREFIX) ? std::u16string(text)
                                                  : StripPrefixes(text, &underlined);
    std::vector<Line> lines;
    // The test is on the original text: a lone "&" is stripped to nothing yet still takes one
    // line's height, while an empty string takes none.
    if (!text.empty())
        lines = BreakLines(shown, underlined, font, format, maxWidth);
    int textHeight = lineHeight * static_cast<int>(lines.size());

    // Measuring ends here, with nothing drawn. Left and top stay; right and bottom are replaced,
    // whether that grows or shrinks the rectangle.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, line.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }

    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    RegionData clip = dc.EffectiveClip();
    if (!(format & DT_NOCLIP))
        clip.IntersectRect(dc.DeviceX(rect->left), dc.DeviceY(rect->top), dc.DeviceX(rect->right),
                           dc.DeviceY(rect->bottom));
    const DcState& state = dc.State();
    int y = top;
    for (const Line& line : lines) {
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (maxWidth - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - line.width;
        int deviceX = dc.DeviceX(x), deviceTop = dc.DeviceY(y);
        int baseline = deviceTop + tm.tmAscent;
        // The background goes down before the glyphs, which it would otherwise cover.
        if (state.bkMode == OPAQUE) {
            RegionData fill = clip;
            fill.IntersectRect(deviceX, deviceTop, deviceX + line.width, deviceTop + lineHeight);
            FillRegion(dc.Target(), fill, dc.Target().PixelFromColor(state.bkColor));
        }
        DrawGlyphRun(dc.Target(), clip, font, line.chars, nullptr, deviceX, baseline,
                     state.textColor);
        if (line.underlined >= 0) {
            // The mark starts after the advances of the characters before it and is one pixel
            // high, just below the baseline.
            int start = deviceX;
            for (int i = 0; i < line.underlined; ++i)
                start += line.chars[static_cast<std::size_t>(i)].advance;
            int width = line.chars[static_cast<std::size_t>(line.underlined)].advance;
            RegionData bar = clip;
            bar.IntersectRect(start, baseline + 1, start + width, baseline + 2);
            FillRegion(dc.Target(), bar, dc.Target().PixelFromColor(state.textColor));
        }
        y += lineHeight;
    }
    // The offset from vertical alignment is included: a 16-high line centred in a 40-high
    // rectangle starts at 12 and returns 28.
    return y - rect->top;
}

}  // namespace

}  // namespace nemar::gdi

using namespace nemar::gdi;

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    return WithDc<int>(dc, 0, [&](DeviceContext& context) -> int {
        if (!text || !rect) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // A negative count means the text ends at its null; any other count is taken as given,
        // without looking for one.
        std::size_t length = count < 0 ? wcslen(text) : static_cast<std::size_t>(count);
        return DrawTextInDc(context, std::u16string_view(text, length), rect, format);
    });
}
