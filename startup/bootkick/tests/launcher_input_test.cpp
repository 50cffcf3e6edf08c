// The launcher's held power key, OK button and corner sequence.
#include "launcher_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace bootkick {
namespace {

TEST(PowerKeyHold, PowersOffOnTheSeventhPollOfThePowerKeyOnly) {
    struct Case {
        const char* what;
        std::vector<BYTE> polls;
        int powerOffAt;  // index of the poll that powers off, -1 for none
    };
    // In the release row the three polls before the 0 are lost, and the seven at indexes 4 to 10
    // power off at 10. With volume up between, only six polls follow the 3, so nothing happens.
    const Case kCases[] = {
        {"seven polls of the power key", {1, 1, 1, 1, 1, 1, 1}, 6},
        {"six are not enough", {1, 1, 1, 1, 1, 1}, -1},
        {"a release starts the count again", {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1}, 10},
        // Volume up (3) has bit 0 set: it must not count as the power key.
        {"volume up held", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, -1},
        {"volume up between power polls", {1, 1, 1, 3, 1, 1, 1, 1, 1, 1}, -1},
        {"volume down held", {4, 4, 4, 4, 4, 4, 4, 4}, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The count lives in the object, so each case needs a fresh one.
        PowerKeyHold hold;
        int poweredOffAt = -1;
        for (size_t i = 0; i < c.polls.size(); ++i) {
            // Poll stands on the left of the && so that every poll reaches the hold, while only
            // the first power-off is noted.
            if (hold.Poll(c.polls[i]) && poweredOffAt < 0)
                poweredOffAt = static_cast<int>(i);
        }
        EXPECT_EQ(poweredOffAt, c.powerOffAt);
    }
}

TEST(CornerSequence, EndsOnlyAfterTheFourCornersInTurn) {
    struct Press {
        int x, y;
    };
    const Press kTopLeft{5, 5}, kTopRight{390, 5}, kBottomRight{390, 100}, kBottomLeft{5, 100},
        kMiddle{200, 30};
    struct Case {
        const char* what;
        std::vector<Press> presses;
        bool ends;  // on the last press
    };
    // After top-left, top-right, top-left the sequence stands at its first step, so the remaining
    // three corners end it. A middle press drops all progress, and bottom-right and bottom-left
    // alone cannot finish. An x of 20 is already outside the top-left corner, so that row never
    // begins.
    const Case kCases[] = {
        {"in turn", {kTopLeft, kTopRight, kBottomRight, kBottomLeft}, true},
        {"top-left again restarts", {kTopLeft, kTopRight, kTopLeft, kTopRight, kBottomRight,
                                     kBottomLeft}, true},
        {"top-right again returns to the second step",
         {kTopLeft, kTopRight, kBottomRight, kTopRight, kBottomRight, kBottomLeft}, true},
        {"a press elsewhere clears it",
         {kTopLeft, kTopRight, kMiddle, kBottomRight, kBottomLeft}, false},
        {"wrong order", {kTopLeft, kBottomRight, kTopRight, kBottomLeft}, false},
        {"without the first corner", {kTopRight, kBottomRight, kBottomLeft}, false},
        {"corner edges are outside", {{20, 0}, kTopRight, kBottomRight, kBottomLeft}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        CornerSequence corners;
        bool ended = false;
        for (size_t i = 0; i < c.presses.size(); ++i) {
            // Overwritten at each press, so after the loop it holds the answer to the last one;
            // the check below demands false for those before it.
            ended = corners.Press(c.presses[i].x, c.presses[i].y);
            if (i + 1 < c.presses.size()) {
                EXPECT_FALSE(ended) << "press " << i;
            }
        }
        EXPECT_EQ(ended, c.ends);
    }
}

// The right and bottom limits are exclusive: x 244 is in and 245 out, y 95 is in and 96 out. Each
// rejected point misses by one coordinate only.
TEST(OkButton, CoversItsRectangle) {
    EXPECT_TRUE(InOkButton(155, 63));
    EXPECT_TRUE(InOkButton(244, 95));
    EXPECT_FALSE(InOkButton(245, 70));
    EXPECT_FALSE(InOkButton(200, 96));
    EXPECT_FALSE(InOkButton(154, 70));
}

}  // namespace
}  // namespace bootkick
