#include "time_digits.h"

#include <windows.h>

namespace cinora {

namespace {

constexpr int kGlyphStep = 15;  // a digit's cell in the strip is 15 pixels wide

DigitGlyph Digit(int glyph) { return {glyph * kGlyphStep, kDigitWidth}; }

}  // namespace

std::u16string FormatTime(int seconds) {
    WCHAR text[16];
    wsprintfW(text, u"%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return text;
}

std::array<DigitGlyph, 8> TimeGlyphs(int seconds, bool reset) {
    const DigitGlyph colon{kColonGlyph * kGlyphStep, kColonWidth};
    if (reset || seconds < 0) {
        const DigitGlyph blank = Digit(kBlankGlyph);
        return {blank, blank, colon, blank, blank, colon, blank, blank};
    }
    // A damaged "Total Time" can carry more than 99 hours; the tens glyph would be read from
    // past the digits of the strip, so the display stops at 99.
    int hours = seconds / 3600;
    if (hours > 99)
        hours = 99;
    const int minutes = (seconds / 60) % 60;
    const int secs = seconds % 60;
    return {Digit(hours / 10),   Digit(hours % 10), colon, Digit(minutes / 10),
            Digit(minutes % 10), colon,             Digit(secs / 10), Digit(secs % 10)};
}

}  // namespace cinora
