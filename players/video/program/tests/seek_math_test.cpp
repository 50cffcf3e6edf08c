/*
 * Checks the arithmetic behind three ways of seeking: holding a step button, touching the progress
 * bar and marking an A-B loop. TimerSeek and ABMarks carry state between calls, so the order of
 * calls in their tests matters; the bar functions depend on their arguments alone.
 */
#include "seek_math.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace cinora;

TEST(SeekMath, HeldNextStepsAccelerateAfterFourSteps) {
    TimerSeek seek;
    std::vector<int> targets;
    std::vector<unsigned> periods;
    for (int i = 0; i < 6; ++i) {
        // The position passed stays at 100 while the targets climb to 160, so the seek adds to its
        // own last target until Reset. The period is read after each step and drops from 500 to 30
        // with the fourth.
        targets.push_back(seek.Step(true, 10, 100, 300));
        periods.push_back(seek.PeriodMs());
    }
    EXPECT_EQ(targets, (std::vector<int>{110, 120, 130, 140, 150, 160}));
    EXPECT_EQ(periods, (std::vector<unsigned>{500, 500, 500, 30, 30, 30}));
    seek.Reset();
    EXPECT_EQ(seek.PeriodMs(), 500u);
    EXPECT_EQ(seek.Step(false, 60, 30, 300), 0);  // clamped at the start
    EXPECT_EQ(seek.Step(true, 400, 0, 300), 300);  // and at the end
}

TEST(SeekMath, BarTapsAndDragsMapXToTime) {
    struct Case {
        const char* name;
        const BarGeometry* bar;
        int x;
        bool drag;
        std::optional<int> time;
    };
    // The windowed bar runs from 66 to 434, so x 250 gives (250 - 66) * 300 / 368 = 150. A drag
    // may overshoot either end by 9 pixels, to 57 or 443, and snaps to that end; a tap may not.
    const Case kCases[] = {
        {"tap at the left end", &kWindowedBar, 66, false, 0},
        {"tap at the right end", &kWindowedBar, 434, false, 300},
        {"tap in the middle", &kWindowedBar, 250, false, 150},
        {"tap beside the bar", &kWindowedBar, 60, false, std::nullopt},
        {"drag into the left snap", &kWindowedBar, 57, true, 0},
        {"drag into the right snap", &kWindowedBar, 443, true, 300},
        {"drag past the snap", &kWindowedBar, 444, true, std::nullopt},
        {"overlay drag at 700", &kOverlayBar, 700, true, 300},
        {"overlay drag at 750", &kOverlayBar, 750, true, std::nullopt},
        {"overlay drag at 81", &kOverlayBar, 81, true, 0},
        {"overlay tap at 400", &kOverlayBar, 400, false, 150},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto time = c.drag ? TimeAtDragX(*c.bar, c.x, 300) : TimeAtBarX(*c.bar, c.x, 300);
        EXPECT_EQ(time, c.time);
    }
}

TEST(SeekMath, ABMarksSetLoopAndClear) {
    constexpr long long kSecond = 10'000'000;
    ABMarks ab;
    EXPECT_FALSE(ab.Press(20 * kSecond));
    EXPECT_EQ(ab.mode, 1);
    EXPECT_EQ(ab.aSeconds, 20);
    // B must lie later than A, so a press at the same time is refused and A stays set.
    EXPECT_FALSE(ab.Press(20 * kSecond));  // B only after A
    EXPECT_EQ(ab.mode, 1);
    // B keeps the 5 extra units of 100 ns, so exactly 25 s is not yet past it, though bSeconds is
    // cut to 25.
    EXPECT_TRUE(ab.Press(25 * kSecond + 5));
    EXPECT_EQ(ab.mode, 2);
    EXPECT_EQ(ab.bSeconds, 25);
    EXPECT_FALSE(ab.PastB(25 * kSecond));
    EXPECT_TRUE(ab.PastB(26 * kSecond));
    // CheckRange takes whole seconds, unlike Press and PastB.
    ab.CheckRange(22);
    EXPECT_EQ(ab.mode, 2);
    ab.CheckRange(19);  // a seek before A ends the loop
    EXPECT_EQ(ab.mode, 0);

    ab.Press(10 * kSecond);
    ab.Press(12 * kSecond);
    ab.Press(13 * kSecond);  // the third press clears both marks
    EXPECT_EQ(ab.mode, 0);
    EXPECT_EQ(ab.aHns, 0);
}

}  // namespace
