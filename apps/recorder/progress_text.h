// The recorder's time texts and the geometry of its progress bar: a fill of up to 327 pixels
// drawn as a 1-pixel left cap, a middle of up to 325 and a 1-pixel right cap, and the slider
// handle placed at the end of the middle part.
#pragma once

#include <windows.h>

#include <string>

namespace voxcap {

// The bar's width in pixels, which positions are scaled to.
inline constexpr int kBarWidth = 327;
// The bar's left edge in window coordinates, where the slider handle stands at 0.
inline constexpr int kBarLeft = 29;
inline constexpr int kHandleWidth = 3;

// "%02d:%02d:%02d" of hours, minutes and seconds.
std::u16string TimeText(DWORD seconds);

struct ProgressFill {
    int fill;     // position x 327 / total (0 for a total of 0), at most 327
    int left;     // min(fill, 1)
    int middle;   // min(fill - 1, 325), not below 0
    int right;    // fill - 326 when positive
    int handleX;  // the handle's left edge in window coordinates
};
ProgressFill FillFor(DWORD positionS, DWORD totalS);

// The seconds a handle at window x stands for (the handle's centre on the bar), 0..total.
DWORD SecondsAtHandle(int handleX, DWORD totalS);

}  // namespace voxcap
