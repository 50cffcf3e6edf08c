// The thumbnail grid's key moves and flicks as plain numbers.
#include "thumbnail_motion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pictora {
namespace {

// Checks the thumbnail grid's arithmetic: three columns, six rows shown, each row 70 pixels high.
// Key moves take the selected index, the entry count and the first entry shown, and return a new
// selection together with a first entry that keeps it in view. For a flick, the drag samples give
// a speed, StartFlick puts it into the state, and FlickTick is then called until it reports the
// end. A negative speed moves toward the end of the list, so the scroll value grows.
TEST(ThumbnailMotion, KeyMoves) {
    struct Case {
        const char* what;
        GridKey key;
        int index, count, first;
        GridMove want;
    } cases[] = {
        {"up a row", GridKey::kUp, 4, 10, 0, {1, 0}},
        {"up above the top row shown", GridKey::kUp, 10, 40, 9, {7, 6}},
        {"up on the first row to a full last row", GridKey::kUp, 1, 9, 0, {7, 0}},
        {"up on the first row, last row shorter", GridKey::kUp, 2, 10, 0, {8, 0}},
        {"up on the first row of a long list", GridKey::kUp, 0, 60, 0, {57, 42}},
        {"down a row", GridKey::kDown, 1, 10, 0, {4, 0}},
        {"down below the bottom row shown", GridKey::kDown, 16, 40, 0, {19, 3}},
        {"down on the last row to the top", GridKey::kDown, 8, 9, 6, {2, 0}},
        {"left", GridKey::kLeft, 3, 10, 0, {2, 0}},
        {"left on the first entry to the last", GridKey::kLeft, 0, 19, 0, {18, 3}},
        {"right", GridKey::kRight, 2, 10, 0, {3, 0}},
        {"right on the last entry to the first", GridKey::kRight, 9, 10, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        // Moving down from 16 gives 19 in row 6, so the first entry becomes 3 and rows 1 to 6
        // show. Moving up from 2 with ten entries would need 11 in the last row, so the row above
        // supplies 8.
        GridMove got = MoveSelection(c.key, c.index, c.count, c.first);
        EXPECT_EQ(got.index, c.want.index) << c.what;
        EXPECT_EQ(got.first, c.want.first) << c.what;
    }
}

TEST(ThumbnailMotion, ScrollingStartsAtNineteenEntries) {
    EXPECT_EQ(MaxRowOf(18), 0);
    EXPECT_EQ(MaxRowOf(19), 1);
    // Sixty entries fill 20 rows, of which six are visible, leaving 14 to scroll.
    EXPECT_EQ(MaxRowOf(60), 14);
}

// Samples of a drag: ticks and ys, oldest first, the release's own last.
double SpeedOf(std::deque<DWORD> ticks, std::deque<int> ys) {
    return FlickSpeed(ticks, ys);
}

// The first case keeps ticks 10 to 40 with y going from 400 to 340: -60 / 30 = -2.0. The last
// keeps 100 pixels in one tick, which is held to 6.0.
TEST(ThumbnailMotion, SpeedIsTheMeanOverTheKeptSamples) {
    // The newest sample is dropped, then the oldest while more than four remain.
    EXPECT_DOUBLE_EQ(SpeedOf({0, 10, 20, 30, 40, 50}, {900, 400, 380, 360, 340, 0}), -2.0);
    EXPECT_DOUBLE_EQ(SpeedOf({0, 10}, {100, 50}), 0.0);        // one sample left
    EXPECT_DOUBLE_EQ(SpeedOf({0, 1, 2}, {0, 100, 200}), 6.0);  // limited
}

// Runs the flick's timer steps to the end; the number of steps taken.
int RunFlick(FlickState& flick) {
    // The tick that reports the end is not counted. The cap of 100 turns a flick that never ends
    // into a failed check instead of an endless loop.
    int steps = 0;
    while (!FlickTick(flick) && steps < 100)
        ++steps;
    return steps;
}

TEST(ThumbnailMotion, FlicksEndOnARowBoundaryWithinTheGrid) {
    struct Case {
        const char* what;
        double scroll, speed;
        int maxRow;
        double wantScroll;
    } cases[] = {
        {"a slow drag snaps to the row toward the top", 100, 0, 14, 70},
        {"a flick toward the end stops at the last row", 140, -6, 5, 350},
        {"a flick toward the top stops at 0", 300, 3, 14, 0},
        {"the fastest flick moves 3378 pixels less the snap", 0, -6, 100, 3360},
    };
    // The last row's scroll is the upper bound, 5 * 70 = 350 in the second case. In the fourth,
    // 3378 lies 18 past row 48 and snaps back to 3360.
    for (const Case& c : cases) {
        FlickState flick{c.scroll, 0, 0, c.maxRow};
        StartFlick(flick, c.speed);
        RunFlick(flick);
        EXPECT_NEAR(flick.scroll, c.wantScroll, 1e-6) << c.what;
        EXPECT_EQ(flick.velocity, 0) << c.what;
        EXPECT_EQ(flick.step, 0) << c.what;
    }
}

}  // namespace
}  // namespace pictora
