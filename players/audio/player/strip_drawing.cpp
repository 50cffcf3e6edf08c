/*
 * Paints the strip back to front: background, track, fill, A-B region, handle, then the digits
 * with their key colour left transparent. Seconds become pixels on one 368 pixel scale shared by
 * the fill and the A-B points. PaintStrip returns the filled width, which HandleRect takes to
 * place the handle's hit area in window coordinates.
 */
#include "strip_drawing.h"

#include <algorithm>

namespace tunora {
namespace {

constexpr COLORREF kBackground = RGB(193, 193, 193);
constexpr COLORREF kBarTrack = RGB(230, 230, 230);
constexpr COLORREF kBarFill = RGB(187, 57, 83);
constexpr COLORREF kAbGrey = RGB(148, 148, 148);
constexpr COLORREF kDigitKey = RGB(255, 0, 255);
// Strip x 11 is window x 66, as the strip starts at window x 55; the seek bar's hit area begins
// there too.
constexpr int kBarLeft = 11;
constexpr int kBarTop = 40;
constexpr int kBarBottom = 43;

// Digits are 14 x 24 at x = digit x 15 of the bitmap, the colon 9 x 24 at x 165.
constexpr int kDigitWidth = 14;
constexpr int kDigitHeight = 24;
constexpr int kDigitPitch = 15;
constexpr int kColonX = 165;
constexpr int kColonWidth = 9;
constexpr int kElapsedX = 11;
constexpr int kTotalX = 274;
// Offsets of the six digits and two colons from a time's start x.
constexpr int kDigitOffsets[6] = {0, 15, 38, 53, 76, 91};
// Each colon fills the gap between two pairs: the second digit ends at 15 + 14 = 29, and 29 + 9 =
// 38 starts the third.
constexpr int kColonOffsets[2] = {29, 67};

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    const RECT rect{left, top, right, bottom};
    // Deleted again below, or each repaint would leak GDI brushes.
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void DrawTime(HDC strip, HBITMAP digits, int x, int seconds) {
    if (!digits)
        return;
    const auto values = ClockDigits(seconds);
    for (int i = 0; i < 6; ++i)
        TransparentImage(strip, x + kDigitOffsets[i], 0, kDigitWidth, kDigitHeight, digits,
                         values[i] * kDigitPitch, 0, kDigitWidth, kDigitHeight, kDigitKey);
    for (int offset : kColonOffsets)
        TransparentImage(strip, x + offset, 0, kColonWidth, kDigitHeight, digits, kColonX, 0,
                         kColonWidth, kDigitHeight, kDigitKey);
}

}  // namespace

int ProgressPixels(int position, int total) {
    // Also keeps a total of 0 from reaching the division. Position 90 of 180 gives 90 x 368 / 180
    // = 184 pixels, while 200 of 180 gives 0.
    if (position > total || total <= 0) {
        position = 0;
        total = 100;
    }
    return static_cast<int>(static_cast<long long>(std::max(position, 0)) * kBarPixels / total);
}

std::array<int, 6> ClockDigits(int seconds) {
    // 3725 seconds become 0, 1, 0, 2, 0, 5. A negative time shows as zero, so no digit index is
    // below 0.
    seconds = std::max(seconds, 0);
    // Past 99 hours the hour digits would index beyond the strip's ten digits.
    const int hours = std::min(seconds / 3600, 99);
    const int minutes = (seconds / 60) % 60;
    const int secs = seconds % 60;
    return {hours / 10, hours % 10, minutes / 10, minutes % 10, secs / 10, secs % 10};
}

RECT HandleRect(int filledPixels, bool albumDisplay) {
    const int shift = albumDisplay ? kAlbumDisplayShift : 0;
    // A 25 pixel square around the bar's end at 66 + filledPixels.
    return {filledPixels + 54, 283 + shift, filledPixels + 79, 308 + shift};
}

int PaintStrip(HDC strip, HBITMAP elapsedDigits, HBITMAP totalDigits, int position, int total,
               const AbPoints& ab) {
    const int filled = ProgressPixels(position, total);
    // The bar's scale: the times below show the values as given, the bar falls back to 0 of 100.
    const int scale = position > total || total <= 0 ? 100 : total;
    // Strip x of a point in seconds, on the fill's scale so that both line up: 45 of 180 gives 11
    // + 92 = 103.
    const auto at = [&](int seconds) {
        return kBarLeft + static_cast<int>(static_cast<long long>(seconds) * kBarPixels / scale);
    };
    Fill(strip, 0, 0, kStripWidth, kStripHeight, kBackground);
    Fill(strip, kBarLeft, kBarTop, kBarLeft + kBarPixels, kBarBottom, kBarTrack);
    Fill(strip, kBarLeft, kBarTop, kBarLeft + filled, kBarBottom, kBarFill);
    // With only A set the grey part runs from A to the playing position and grows with it.
    if (ab.state == 1)
        Fill(strip, at(ab.a), kBarTop, kBarLeft + filled, kBarBottom, kAbGrey);
    else if (ab.state == 2)
        Fill(strip, at(ab.a), kBarTop, at(ab.b), kBarBottom, kAbGrey);
    // Three pixels wide around the bar's end at 11 + filled. Rows 29 to 54 are window y 283 to
    // 308, the height of HandleRect without the album display.
    Fill(strip, filled + 10, 29, filled + 13, 54, ab.state ? kAbGrey : kBarFill);
    DrawTime(strip, elapsedDigits, kElapsedX, position);
    DrawTime(strip, totalDigits, kTotalX, total);
    return filled;
}

}  // namespace tunora
