// The seek bar without a window: taps and drags in seconds, the hit areas in both layouts, a
// held fast-forward's steps and A-B repeat's states.
#include "player/seek_bar.h"

#include <gtest/gtest.h>

#include <vector>

namespace tunora {
namespace {

TEST(SeekBar, TapAndDragPositions) {
    struct Case {
        int x;
        std::optional<int> tap;
        int preview;
    };
    // The bar runs from x 66 to 434. That is 368 pixels, so with a length of 368 s each pixel is
    // one second and 250 - 66 = 184. Outside the bar a tap gives nothing, but a drag is held at
    // the nearer end: 65 gives 0 and 500 gives 368.
    const Case kCases[] = {{250, 184, 184}, {66, 0, 0},     {434, 368, 368},
                           {435, std::nullopt, 368}, {65, std::nullopt, 0},
                           {500, std::nullopt, 368}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(TapSeekSeconds(c.x, 368), c.tap);
        EXPECT_EQ(PreviewSeconds(c.x, 368), c.preview);
    }
}

TEST(SeekBar, HitAreasMoveWithTheAlbumDisplay) {
    struct Case {
        POINT point;
        bool album;
        bool bar;
        bool art;
    };
    // The bar is hit at y 290 in the normal layout and at 349 in the album one, where 290 belongs
    // to the large art instead. The point (300, 100) is art only with the album display on.
    const Case kCases[] = {
        {{100, 290}, false, true, false}, {{150, 290}, true, false, true},
        {{100, 349}, true, true, false},  {{60, 100}, false, false, true},
        {{300, 100}, false, false, false}, {{300, 100}, true, false, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y) +
                     (c.album ? " album" : ""));
        EXPECT_EQ(InSeekBar(c.point, c.album), c.bar);
        EXPECT_EQ(InArtArea(c.point, c.album), c.art);
    }
}

TEST(SeekBar, HeldFastForwardSpeedsUpAndStopsAtTheEnd) {
    SeekRun run;
    run.Begin();
    std::vector<int> positions;
    std::vector<int> intervals;
    for (int tick = 0; tick < 6; ++tick) {
        // The media position is read on the first tick only.
        positions.push_back(run.Step(kForwardTimerId, tick == 0 ? 150 : 0, 200, 10));
        intervals.push_back(run.IntervalMs());
    }
    // Steps of 10 from 150 are held at the length of 200. The interval drops from 500 to 30 ms
    // with the fourth step.
    EXPECT_EQ(positions, (std::vector<int>{160, 170, 180, 190, 200, 200}));
    EXPECT_EQ(intervals, (std::vector<int>{500, 500, 500, 30, 30, 30}));
    // Ending hands out the final position once and puts the run back to its idle state and first
    // interval, ready for the next hold.
    EXPECT_EQ(run.End(200), 200);
    EXPECT_FALSE(run.Seeking());
    EXPECT_EQ(run.IntervalMs(), 500);
    EXPECT_EQ(run.End(200), std::nullopt);  // nothing more to apply
}

TEST(SeekBar, RewindClampsAtZeroAndReleaseBeforeTheFirstTickDropsTheRun) {
    SeekRun run;
    run.Begin();
    // 3 - 5 would be -2, so the step is held at 0, and 0 is still a position to apply at the end.
    EXPECT_EQ(run.Step(kRewindTimerId, 3, 100, 5), 0);
    EXPECT_EQ(run.End(100), 0);

    SeekRun tapped;
    tapped.Begin();
    // No step has run yet, so there is a pending run to drop, and End then has no position to
    // give.
    EXPECT_TRUE(tapped.DropPending());
    EXPECT_EQ(tapped.End(100), std::nullopt);
}

TEST(SeekBar, AbRepeatStates) {
    AbRepeat ab;
    // Starts false and is checked after the second and third toggles, which shows that only
    // setting a valid B asks for the jump to A.
    bool seekToA = false;
    ab.Toggle(30, &seekToA);
    EXPECT_EQ(ab.Points().state, 1);
    ab.Toggle(30, &seekToA);  // B at A keeps state 1
    EXPECT_EQ(ab.Points().state, 1);
    EXPECT_FALSE(seekToA);
    ab.Toggle(45, &seekToA);
    EXPECT_EQ(ab.Points().state, 2);
    EXPECT_TRUE(seekToA);
    // B itself, 45, still belongs to the region; playback is past it from 46 on.
    EXPECT_TRUE(ab.PastB(46));
    EXPECT_FALSE(ab.PastB(45));
    EXPECT_FALSE(ab.Check(40));  // inside the region
    EXPECT_TRUE(ab.Check(50));   // a seek outside clears it
    EXPECT_EQ(ab.Points().state, 0);
    // Check has already cleared the points, so Reset reports that there was nothing to clear.
    EXPECT_FALSE(ab.Reset());
    EXPECT_EQ(AbRepeat::Images(1), std::make_pair(1774, 1872));
}

}  // namespace
}  // namespace tunora
