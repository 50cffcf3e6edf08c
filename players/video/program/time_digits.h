// The video player's time texts and the glyphs of its two digit displays: "hh:mm:ss" for the
// full-screen overlay, and the cells of the digit strip (bitmaps 177 and 178) that make up the
// windowed pages' position and duration. Pure arithmetic; the view draws.
#pragma once

#include <array>
#include <string>

namespace cinora {

// "%02d:%02d:%02d" of hours, minutes and seconds.
std::u16string FormatTime(int seconds);

// The digit displays: eight glyphs (hour tens, hour units, colon, minute tens, minute units,
// colon, second tens, second units) at these x positions of the 105 x 24 box.
inline constexpr std::array<int, 8> kDigitPlaceX = {0, 15, 29, 38, 53, 67, 76, 91};
inline constexpr int kDigitWidth = 14;
inline constexpr int kColonWidth = 9;
inline constexpr int kDigitHeight = 24;
inline constexpr int kColonGlyph = 11;  // the colon's cell, at x 165 of the strip
inline constexpr int kBlankGlyph = 10;  // the "no time" digit, at x 150

struct DigitGlyph {
    int sourceX;  // in the strip
    int width;
};

// The eight glyphs of a time; with reset every digit place shows the blank glyph.
std::array<DigitGlyph, 8> TimeGlyphs(int seconds, bool reset);

}  // namespace cinora
