// The player's 390 x 67 strip between the art and the buttons: the progress bar with the A-B
// region and the handle, and the elapsed and total times drawn from the digit bitmaps 191 and
// 192. PaintStrip draws into the strip's memory DC; the view copies it to the window.
#pragma once

#include <windows.h>

#include <array>

namespace tunora {

inline constexpr int kStripWidth = 390;
inline constexpr int kStripHeight = 67;
inline constexpr POINT kStripOrigin = {55, 254};
// Every y of the strip and the seek bar moves down this much in the album display.
inline constexpr int kAlbumDisplayShift = 59;
inline constexpr int kBarPixels = 368;

// The A-B repeat state: 0 none, 1 point A set, 2 both set; points in seconds.
struct AbPoints {
    int state = 0;
    int a = 0;
    int b = 0;
};

// The bar's filled width for position of total seconds; a position past the total or a total
// of 0 draws as 0 of 100.
int ProgressPixels(int position, int total);

// The six digits of H:M:S, two each. Hours above 99 show 99 (the digit strip has ten digits).
std::array<int, 6> ClockDigits(int seconds);

// The seek handle's hit rectangle in window coordinates for a bar filled w pixels.
RECT HandleRect(int filledPixels, bool albumDisplay);

// Draws the strip (background, bar, A-B region, handle, both times) into strip, a DC holding a
// 390 x 67 bitmap. Returns the filled width. Null digit bitmaps leave the times out.
int PaintStrip(HDC strip, HBITMAP elapsedDigits, HBITMAP totalDigits, int position, int total,
               const AbPoints& ab);

}  // namespace tunora
