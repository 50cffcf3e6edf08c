// The grid's key moves and flick arithmetic.
#include "thumbnail_motion.h"

#include <algorithm>
#include <cmath>

namespace pictora {
namespace {

// The factors of the flick's steps; they add up to 1, so the whole distance is covered.
constexpr double kProfile[kFlickSteps] = {
    0.07, 0.07, 0.07, 0.07, 0.07, 0.06, 0.06, 0.06,   0.06,   0.05,   0.05,  0.05,  0.04,
    0.04, 0.04, 0.03, 0.03, 0.02, 0.02, 0.01, 0.0075, 0.0075, 0.0075, 0.005, 0.0025};
constexpr double kMaxSpeed = 6.0;
constexpr double kFlickReach = 563.0;  // pixels per unit of speed
constexpr int kKeptSamples = 4;

// The first entry shown when the selection jumps to the end of the list.
int LastPageFirst(int count) {
    // The division rounds the hidden rows up: 25 entries give (25 - 16) / 3 = 3 rows, so entry 9
    // comes first.
    return count > kCellsShown ? (count - 16) / kGridColumns * kGridColumns : 0;
}

int FirstGoingBack(int index, int first) {
    return index < first ? std::max(first - kGridColumns, 0) : first;
}

// Moves on by one row only when the index is in the row just below the view; an index 21 or more
// past first leaves the view alone.
int FirstGoingOn(int index, int first) {
    return index >= first + kCellsShown && index - first < 21 ? first + kGridColumns : first;
}

void Stop(FlickState& flick) {
    flick.velocity = 0;
    flick.step = 0;
}

bool AtEnd(FlickState& flick) {
    if (flick.scroll < 0) {
        flick.scroll = 0;
        return true;
    }
    // Adding 0.5 before the cut rounds to pixels, so a scroll a fraction short of the last row
    // already counts as there.
    if (static_cast<int>((flick.scroll + 0.5) / kCellHeight) >= flick.maxRow) {
        flick.scroll = flick.maxRow * kCellHeight;
        return true;
    }
    return false;
}

}  // namespace

// Needs a non-empty list and a valid index, which ApplyMove checks. Moves past an edge wrap
// around.
GridMove MoveSelection(GridKey key, int index, int count, int first) {
    switch (key) {
        case GridKey::kUp:
            if (index >= kGridColumns)
                return {index - kGridColumns, FirstGoingBack(index - kGridColumns, first)};
            else {
                // Goes to the same column of the last row, or one row higher if that cell is
                // empty: with 20 entries, index 2 gives 18 + 2 = 20, which is past the end, so 17.
                int last = (count - 1) / kGridColumns * kGridColumns + index;
                return {last >= count ? last - kGridColumns : last, LastPageFirst(count)};
            }
        case GridKey::kDown:
            if (count - index > kGridColumns)
                return {index + kGridColumns, FirstGoingOn(index + kGridColumns, first)};
            return {index % kGridColumns, 0};
        case GridKey::kLeft:
            if (index > 0)
                return {index - 1, FirstGoingBack(index - 1, first)};
            return {count - 1, LastPageFirst(count)};
        case GridKey::kRight:
            if (index + 1 < count)
                return {index + 1, FirstGoingOn(index + 1, first)};
            return {0, 0};
    }
    return {index, first};
}

int MaxRowOf(int count) {
    // Negative for 13 entries or fewer; Refresh uses it only for lists longer than kCellsShown.
    return (count - 16) / kGridColumns;
}

double FlickSpeed(std::deque<DWORD>& ticks, std::deque<int>& ys) {
    if (!ticks.empty()) {
        // The newest sample is left out of the speed. Both queues are trimmed together, since
        // their elements belong in pairs.
        ticks.pop_back();
        ys.pop_back();
    }
    while (ticks.size() > kKeptSamples) {
        ticks.pop_front();
        ys.pop_front();
    }
    if (ticks.size() < 2)
        return 0;
    // The weighted sum of the steps' speeds is the mean speed over the kept span.
    double span = static_cast<double>(ticks.back() - ticks.front());
    double speed = span > 0 ? (ys.back() - ys.front()) / span : 0;
    return std::clamp(speed, -kMaxSpeed, kMaxSpeed);
}

void StartFlick(FlickState& flick, double speed) {
    double distance = speed * kFlickReach;
    long target = std::lround(flick.scroll - distance);
    // The part of the target beyond a row boundary is added to the distance, so the steps together
    // end on a whole row. From scroll 0 at speed -1 the target is 563, and the flick covers 563
    // less that part.
    long rest = target - (target / kCellHeight) * kCellHeight;
    flick.velocity = distance + static_cast<double>(rest);
    flick.scroll -= kProfile[0] * flick.velocity;
    if (AtEnd(flick))
        flick.velocity = 0;
    // Step 0 was applied above, so the first tick continues with factor 1. If an end was reached,
    // the zero velocity makes that tick finish.
    flick.step = 1;
}

bool FlickTick(FlickState& flick) {
    // True tells the caller that the flick is over, here after the last factor or when the start
    // already hit an end.
    if (flick.step >= kFlickSteps || flick.velocity == 0) {
        Stop(flick);
        return true;
    }
    double old = flick.scroll;
    flick.scroll -= kProfile[flick.step] * flick.velocity;
    ++flick.step;
    if (flick.scroll < 0) {
        Stop(flick);
        flick.scroll = 0;
        return true;
    }
    long rounded = std::lround(flick.scroll);
    if (rounded / kCellHeight >= flick.maxRow) {
        Stop(flick);
        flick.scroll = flick.maxRow * kCellHeight;
        return true;
    }
    if (flick.scroll == old) {
        Stop(flick);
        flick.scroll = (rounded / kCellHeight) * kCellHeight;
        return true;
    }
    return false;
}

}  // namespace pictora
