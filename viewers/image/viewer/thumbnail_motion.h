// The thumbnail grid's motion as plain numbers: where the arrow keys move the selection and
// the first row shown, and the flick that a drag's release starts (speed from the pointer's
// samples, the distance that ends on a row boundary, the 25 decelerating steps).
#pragma once

#include <windows.h>

#include <deque>

namespace pictora {

inline constexpr int kGridColumns = 3;
inline constexpr int kCellHeight = 70;
inline constexpr int kRowsShown = 6;
inline constexpr int kCellsShown = kGridColumns * kRowsShown;  // 18
inline constexpr int kFlickSteps = 25;

enum class GridKey { kUp, kDown, kLeft, kRight };

struct GridMove {
    int index;  // the entry selected after the key
    int first;  // the first entry of the top row shown after the key
};

// The key's move from entry `index` of `count` with `first` the first entry shown.
GridMove MoveSelection(GridKey key, int index, int count, int first);

// The last row that may stand at the top: (count - 16) / 3; scrolling exists from 19 entries.
int MaxRowOf(int count);

struct FlickState {
    double scroll = 0;    // pixels scrolled off the top
    double velocity = 0;  // distance left; positive scrolls toward the top of the list
    int step = 0;         // next factor of the profile
    int maxRow = 0;
};

// Mean speed in pixels per millisecond over the samples the release keeps (the newest one
// dropped, then the oldest while more than four remain), limited to -6..6. Consumes the queues.
double FlickSpeed(std::deque<DWORD>& ticks, std::deque<int>& ys);
// Sets the distance for `speed` so that the flick ends on a row boundary, and applies the
// first step at once (clamped to the ends, which stop it).
void StartFlick(FlickState& flick, double speed);
// One timer step; true when the flick stopped (velocity and step back to 0).
bool FlickTick(FlickState& flick);

}  // namespace pictora
