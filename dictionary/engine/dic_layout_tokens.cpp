// Token reader, direction runs and widths.
#include "engine/dic_layout_tokens.h"

#include "engine/dic_display_text.h"
#include "engine/dic_draw_wrappers.h"
#include "engine/dic_line_lookup.h"
#include "engine/dic_markup_style.h"
#include "engine/dic_text_codes.h"

namespace {

// Splits marked-up text into pieces that can be measured in one go and adds up their widths.
// DicRunEnd finds how far the text keeps one direction, DicNextToken takes the next symbol or
// plain stretch inside that run, and DicRangeWidth and DicTokenWidth walk these two levels. Tags
// and hidden sections are stepped over and add no width. The results depend on the parsed entry:
// its tags, bracket pairs, paragraph directions and style table, whose cursor is the starting
// point for finding the end of a hidden section.
bool IsDigit(std::uint16_t u) {
    return u >= '0' && u <= '9';
}

// From 0xC0 up these are letters except for the multiplication and division signs, 0xD7 and 0xF7,
// which stay neutral in CharDirection.
bool IsLatin1Letter(std::uint16_t u) {
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
           (u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7);
}

// Skips a tag at position: the units it takes (its text, or its hidden section).
std::uint32_t SkipTag(const DicDisplay* display, std::uint32_t position, std::uint32_t tag,
                      int opening) {
    // A closing tag takes just its own text, and so does a shown opening tag, whose contents are
    // then read as usual. A hidden opening tag takes its whole section with it.
    if (!opening)
        return DicTagTextLength(display->tags, tag, 0);
    if (DicTagShown(display->displayFlags, tag))
        return DicTagTextLength(display->tags, tag, 1);
    return DicHiddenSectionLength(display, position, tag);
}

// Cuts a stretch of a right-to-left UTF-16 run: a number (digits, with a '/' right after a
// digit), a lone leading space, or text up to the first digit or Latin-1 character other than
// '/' and space (less a trailing space). Numbers are tokens of their own, so that they keep
// their left-to-right order inside the run, on screen and in the hit test alike.
std::uint32_t CutRightToLeft(const DicDisplay* display, std::uint32_t start, std::uint32_t end) {
    const std::uint16_t first = DicUnitAt(display, start);
    std::uint32_t q = start;
    if (IsDigit(first)) {
        // A '/' joins only right after a digit: "12/34" is one token, while "1//2" gives "1/", "/"
        // and "2".
        while (q < end) {
            const std::uint16_t u = DicUnitAt(display, q);
            if (!IsDigit(u) && !(u == '/' && q > start && IsDigit(DicUnitAt(display, q - 1))))
                break;
            ++q;
        }
        return q;
    }
    if (first == ' ')
        return start + 1;
    while (q < end) {
        const std::uint16_t u = DicUnitAt(display, q);
        if (IsDigit(u) || (u < 0x100 && u != '/' && u != ' '))
            break;
        ++q;
    }
    // The first unit itself stopped the loop, as '(' does. It becomes a token of one unit so that
    // the reader moves on.
    if (q == start)
        return start + 1;
    // The space is left for the next call, which returns it alone: two Arabic letters, a space and
    // "12" come out as [0, 2), [2, 3) and [3, 5).
    if (q - start > 1 && DicUnitAt(display, q - 1) == ' ')
        --q;
    return q;
}

// Direction of a UTF-16 character at position in a run: +1/-1, or 0 for a neutral one.
std::int32_t CharDirection(const DicDisplay* display, std::uint32_t position,
                           std::int32_t paragraphDirection) {
    const std::uint16_t u = DicUnitAt(display, position);
    if (u == '"' || u == ':')
        return paragraphDirection;
    std::uint16_t partner = 0;
    std::uint32_t opening = 0;
    if (DicBracketPartnerW(u, &partner, &opening)) {
        const std::int32_t pair = DicBracketAt(&display->brackets, position, opening ? 1 : 0);
        if (pair >= 0) {
            // A matched bracket is right to left only where both its pair and the paragraph are;
            // in every other case it counts as +1.
            const std::int32_t d = display->brackets.entries[pair].direction;
            return d == paragraphDirection ? paragraphDirection : 1;
        }
    }
    // Spaces, digits and unmatched ASCII brackets are neutral and join the run around them. Of the
    // characters that remain, only 0x0600 to 0x06FF run right to left.
    if (u < 0x100 && !IsLatin1Letter(u))
        return 0;
    return (u >= 0x0600 && u <= 0x06FF) ? -1 : 1;
}

}  // namespace

std::uint32_t DicHiddenSectionLength(const DicDisplay* display, std::uint32_t position,
                                     std::uint32_t tag) {
    // The returned record is not needed; the scan below starts from the table's cursor and passes
    // over records at or before position.
    DicStyleRecordNear(display, position);
    const DicFontInfoTable* table = display->styleTable;
    std::uint32_t end = display->textLength;
    for (std::uint32_t r = table->cursor + 1; r < table->count; ++r) {
        const std::uint32_t at = table->records[r].start;
        if (at <= position)
            continue;
        int opening = 0;
        const std::uint32_t found = DicTagAt(display, at, &opening);
        // Tags numbered 5 and up end after their own closing tag. If neither rule finds an end,
        // the section runs to the end of the text.
        if (tag >= 5 && found == tag && !opening) {
            end = at + DicTagTextLength(display->tags, tag, 0);
            break;
        }
        // Sections of %F, %K, %P and %M run to the next of those four.
        if (tag < 5 && opening && found >= 1 && found <= 4) {
            end = at;
            break;
        }
    }
    // Line ends after the section are hidden with it, so that it leaves no blank line behind.
    while (DicIsLineEnd(DicUnitAt(display, end)))
        ++end;
    if (end > display->textLength)
        end = display->textLength;
    // At least 1, so that a caller adding the result always moves forward.
    return end > position ? end - position : 1;
}

// Gives the distance to the first tag or symbol escape, or length if there is none. A '%' that
// DicTagAt does not recognise remains ordinary text.
std::uint32_t DicNextTagOffset(const DicDisplay* display, std::uint32_t position,
                               std::uint32_t length) {
    for (std::uint32_t i = 0; i < length; ++i) {
        if (DicUnitAt(display, position + i) != '%')
            continue;
        int opening = 0;
        if (DicTagAt(display, position + i, &opening) != kDicNoTag)
            return i;
    }
    return length;
}

// Steps over tags until it meets a symbol or text, then narrows *start and *end to that token. For
// "cat%Kx" read from 0 in token mode the first token is [0, 3).
std::uint32_t DicNextToken(const DicDisplay* display, std::uint32_t* start, std::uint32_t* end,
                           std::uint32_t* symbol, std::int32_t direction, int mode) {
    std::uint32_t p = *start;
    std::uint32_t lastTag = kDicNoTag;
    int opening = 0;
    std::uint32_t tag = kDicNoTag;
    while (p < *end) {
        tag = DicTagAt(display, p, &opening);
        if (tag == kDicNoTag || tag == kDicTagEscape)
            break;
        lastTag = tag;
        p += SkipTag(display, p, tag, opening);
    }
    // Only tags were left: the last one is returned and *start and *end stay as they were, so
    // callers must not use them as a token. An empty range returns kDicNoTag the same way, which
    // is why callers check for remaining text first.
    if (p >= *end)
        return lastTag;
    if (tag == kDicTagEscape) {
        *start = p;
        *end = p + DicEscapeAt(display, p, symbol);
        return kDicTagEscape;
    }
    std::uint32_t e;
    if (mode == kDicCharacterMode) {
        e = p + (display->utf16 ? DicClusterUnitsAt(display, p) : DicCharUnits(display, p));
    } else {
        e = p + DicNextTagOffset(display, p, *end - p);
    }
    if (e > *end)
        e = *end;
    // Applied after clipping, so a right-to-left stretch is cut further within the range already
    // found.
    if (display->utf16 && direction < 0)
        e = CutRightToLeft(display, p, e);
    *start = p;
    *end = e;
    return kDicNoTag;
}

std::int32_t DicRunEnd(const DicDisplay* display, std::uint32_t start, std::uint32_t* end,
                       std::int32_t paragraphDirection) {
    // Code-page characters have no direction: the whole range is one run.
    if (!display->utf16)
        return paragraphDirection;
    // A leading space is a run by itself in the paragraph's direction, so it does not take the
    // direction of the word after it.
    if (display->utf16 && DicUnitAt(display, start) == ' ') {
        if (start + 1 < *end)
            *end = start + 1;
        return paragraphDirection;
    }
    // Stays 0 until a character with a direction turns up; neutral ones before it belong to the
    // run it decides.
    std::int32_t run = 0;
    std::uint32_t p = start;
    while (p < *end) {
        int opening = 0;
        const std::uint32_t tag = DicTagAt(display, p, &opening);
        std::int32_t direction = 0;
        std::uint32_t length = 1;
        if (tag != kDicNoTag && tag != kDicTagEscape) {
            p += SkipTag(display, p, tag, opening);
            continue;
        }
        if (tag == kDicTagEscape) {
            direction = 1;
            length = DicEscapeAt(display, p, nullptr);
        } else if (display->utf16) {
            direction = CharDirection(display, p, paragraphDirection);
        } else {
            length = DicCharUnits(display, p);
        }
        if (direction != 0) {
            if (run == 0) {
                run = direction;
            } else if (direction != run) {
                // The run ends before the first character of the other direction, and a space
                // between the two is left out. Two Arabic letters, a space and "ab" give [0, 2)
                // right to left, the space alone, then [3, 5) left to right.
                std::uint32_t e = p;
                if (e > start + 1 && DicUnitAt(display, e - 1) == ' ')
                    --e;
                *end = e;
                return run;
            }
        }
        p += length;
    }
    return run != 0 ? run : paragraphDirection;
}

// Codes below kDicFirstCharacterCode are measured as glyphs, the others as one UTF-16 character. A
// line end is passed with length 0, so that it is not measured as a character.
std::uint32_t DicSymbolWidth(const DicDisplay* display, std::uint32_t code,
                             const DicFontInfo& style) {
    const auto font = static_cast<std::uint32_t>(static_cast<std::uint16_t>(style.font));
    if (code < kDicFirstCharacterCode)
        return DicGlyphWidthOf(display, font, code, style.style);
    const char16_t c[2] = {static_cast<char16_t>(code), 0};
    return DicTextWidth16(display, font, c, DicIsLineEnd(c[0]) ? 0 : 1, style.style);
}

std::uint32_t DicStretchWidth(const DicDisplay* display, std::uint32_t start, std::uint32_t length,
                              const DicFontInfo& style) {
    const auto font = static_cast<std::uint32_t>(static_cast<std::uint16_t>(style.font));
    if (length == 0)
        return 0;
    if (display->utf16)
        return DicTextWidth16(display, font, DicText16(display, start),
                              static_cast<std::int32_t>(length), style.style);
    return DicTextWidth8(display, font, DicText8(display, start), static_cast<std::int32_t>(length),
                         style.style);
}

// One style per token is enough, because a text token stops at the next tag. The direction must be
// the run's, since it decides how right-to-left text is cut.
std::uint32_t DicTokenWidth(const DicDisplay* display, std::uint32_t start, std::uint32_t end,
                            std::int32_t direction) {
    std::uint32_t width = 0;
    std::uint32_t p = start;
    while (p < end) {
        std::uint32_t s = p;
        std::uint32_t e = end;
        std::uint32_t code = 0;
        const std::uint32_t token = DicNextToken(display, &s, &e, &code, direction, kDicTokenMode);
        if (token != kDicTagEscape && token != kDicNoTag)
            break;
        const DicFontInfo style = DicStyleRecordNear(display, s);
        width += token == kDicTagEscape ? DicSymbolWidth(display, code, style)
                                        : DicStretchWidth(display, s, e - s, style);
        p = e > p ? e : p + 1;
    }
    return width;
}

std::uint32_t DicRangeWidth(const DicDisplay* display, std::uint32_t start, std::uint32_t end) {
    // The direction is read once, at start, and applied to the whole range, so the range should
    // lie within one paragraph.
    const std::int32_t paragraph = DicParagraphDirectionAt(display, start);
    std::uint32_t width = 0;
    std::uint32_t p = start;
    while (p < end) {
        std::uint32_t e = end;
        const std::int32_t run = DicRunEnd(display, p, &e, paragraph);
        width += DicTokenWidth(display, p, e, run);
        // Moves on by at least one unit even if the run came back empty, which would otherwise
        // repeat forever.
        p = e > p ? e : p + 1;
    }
    return width;
}

// The width covers the character alone, while *next also passes any tags in front of it. Direction
// 1 keeps the right-to-left cutting out of this measurement.
std::uint32_t DicCharWidth(const DicDisplay* display, std::uint32_t position, std::uint32_t* next) {
    std::uint32_t s = position;
    std::uint32_t e = display->textLength;
    std::uint32_t code = 0;
    const std::uint32_t token = DicNextToken(display, &s, &e, &code, 1, kDicCharacterMode);
    if (token != kDicTagEscape && token != kDicNoTag) {
        *next = display->textLength;
        return 0;
    }
    *next = e;
    const DicFontInfo style = DicStyleRecordNear(display, s);
    return token == kDicTagEscape ? DicSymbolWidth(display, code, style)
                                  : DicStretchWidth(display, s, e - s, style);
}
