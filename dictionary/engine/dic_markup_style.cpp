// Tags inside the displayed text, the style each tag sets and the colours of symbol codes.
#include "engine/dic_markup_style.h"

#include "engine/dic_display_text.h"

namespace {

// Compares through DicUnitAt, one unit at a time, so one comparison serves both text forms. The
// first unit that differs ends it.
bool TextMatches(const DicDisplay* display, std::uint32_t position, const char* tagText) {
    // An empty tag text has no unit that could differ, so without this test it would match at
    // every position.
    if (tagText[0] == 0)
        return false;
    // Five units is the longest tag text looked at, so one that fills all five needs no
    // terminator.
    for (std::uint32_t i = 0; i < 5 && tagText[i] != 0; ++i) {
        // The cast keeps a tag byte above 0x7F from being sign-extended before it meets the
        // unsigned unit.
        if (DicUnitAt(display, position + i) != static_cast<std::uint8_t>(tagText[i]))
            return false;
    }
    return true;
}

bool IsDigit(std::uint16_t unit) {
    return unit >= '0' && unit <= '9';
}

}  // namespace

std::uint32_t DicTagAt(const DicDisplay* display, std::uint32_t position, int* opening) {
    *opening = 0;
    if (DicUnitAt(display, position) != '%')
        return kDicNoTag;
    // Openings are tried in table order before closings, and the first match wins.
    for (std::uint32_t tag = 0; tag < kDicNoTag; ++tag) {
        if (!TextMatches(display, position, display->tags[tag].open))
            continue;
        // In code-page text "%U176" is accepted as tag 0, while a "%U" without a digit after it
        // goes on to the other tags.
        if (tag == kDicTagEscape && !display->utf16 && !IsDigit(DicUnitAt(display, position + 2)))
            continue;
        *opening = 1;
        return tag;
    }
    // Tags 0 to 4 have no closing that starts with '%', so the search begins at 5. *opening is
    // still 0 from the top.
    for (std::uint32_t tag = 5; tag < kDicNoTag; ++tag) {
        if (TextMatches(display, position, display->tags[tag].close))
            return tag;
    }
    return kDicNoTag;
}

// Changes only the fields its tag governs, and a tag without a case, such as 0 or 28, leaves the
// record as it was.
void DicApplyTagStyle(const DicDisplay* display, DicFontInfo* record, std::uint32_t tag) {
    const DicColors& c = display->colors;
    const std::int16_t* font = display->fonts;
    // A negative font slot keeps the font in force and changes just the two colours.
    auto set = [&](int fontSlot, std::uint32_t color, std::uint32_t background) {
        if (fontSlot >= 0)
            record->font = font[fontSlot];
        record->textColor = color;
        record->background = background;
    };
    const std::uint32_t body = c.text[5];
    switch (tag) {
    case 1: set(0, c.mark[0], c.text[1]); break;
    case 2: set(0, c.text[0], c.text[1]); break;
    // The background depends on displayParameter: text[1] when it is set, else the common text[5].
    case 3: set(1, c.text[6], display->displayParameter != 0 ? c.text[1] : body); break;
    case 4:
    case 38:
    case 39: set(3, c.text[4], body); break;
    case 5: set(-1, c.tag[0], body); break;
    case 7: set(-1, c.tag[1], body); break;
    case 8: set(-1, c.tag[2], body); break;
    case 9: set(-1, c.tag[3], body); break;
    case 10: set(-1, c.tag[4], body); break;
    case 11: set(-1, c.tag[5], body); break;
    case 12: set(-1, c.tag[6], body); break;
    case 6: set(-1, c.tag[7], body); break;
    case 13: set(-1, c.text[0], body); break;
    case 14: set(-1, c.text[6], body); break;
    case 15:
    // This colour is fixed here, not taken from the display's colour set.
    case 16: set(-1, 0x0000FF, body); break;
    case 17: set(-1, c.tag[9], body); break;
    case 47: set(-1, c.tag[8], body); break;
    case 32: set(-1, c.tag[10], body); break;
    case 24:
    case 25:
    case 26:
    // Tags 24 to 27 take mark[1] to mark[4]: tag 26 gives 26 - 23 = 3.
    case 27: set(-1, c.mark[tag - 23], body); break;
    case 37: set(-1, c.text[8], body); break;
    case 40: set(2, c.text[7], body); break;
    case 41:
    case 42:
    case 46: set(7, c.mark[12], body); break;
    case 43: set(4, c.mark[9], body); break;
    case 44: set(5, c.mark[10], body); break;
    case 45: set(6, c.mark[11], body); break;
    // Style tags add their bit and leave font and colours alone, so nested tags such as bold
    // inside italic keep both bits.
    case 18: record->style |= kDicStyleS; break;
    case 19: record->style |= kDicStyleL01; break;
    case 20:
    case 30: record->style |= kDicStyleBold; break;
    case 21: record->style |= kDicStyleItalic; break;
    case 22: record->style |= kDicStyleUnderline; break;
    case 23: record->style |= kDicStyleStrike; break;
    default: break;
    }
}

std::uint32_t DicTagCounterIndex(std::uint32_t tag) {
    switch (tag) {
    case 38: return 0;
    case 43: return 1;
    case 44: return 2;
    case 45: return 3;
    default: return 4;
    }
}

std::uint32_t DicSymbolColor(const DicDisplay* display, std::uint32_t code, std::uint32_t color) {
    if ((code >= 176 && code <= 203) || code == 389)
        return display->colors.text[8];
    if (code >= 205 && code <= 207)
        return display->colors.mark[0];
    if (code == 204)
        return display->colors.mark[5];
    return color;
}

// Takes for granted that "%U" stands at position. For "%U176?" the value grows 1, 17, 176 while
// length goes from 2 to 5, and the closing unit makes it 6.
std::uint32_t DicEscapeAt(const DicDisplay* display, std::uint32_t position,
                          std::uint32_t* code) {
    std::uint32_t value = 0;
    std::uint32_t length = 2;
    while (IsDigit(DicUnitAt(display, position + length))) {
        value = value * 10 + static_cast<std::uint32_t>(DicUnitAt(display, position + length) - '0');
        ++length;
    }
    // The unit after the digits closes the escape ('?'); at the text's end there is none.
    if (DicUnitAt(display, position + length) != 0)
        ++length;
    // A caller that needs just the length may pass null.
    if (code != nullptr)
        *code = value;
    return length;
}
