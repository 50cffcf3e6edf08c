/*
 * Checks which list entry a step forward or back picks. A table drives NextStep through position,
 * list size, who asked and repeat mode, and direct calls cover PreviousStep at both ends and on an
 * empty list.
 */
#include "play_order.h"

#include <gtest/gtest.h>

namespace {

using namespace cinora;

TEST(PlayOrder, NextByRepeatModeAndRequest) {
    struct Case {
        const char* name;
        int current, count;
        bool user;
        RepeatMode mode;
        StepAction action;
        int index;
    };
    constexpr auto F = RepeatMode::Folder, RF = RepeatMode::RepeatFolder,
                   RFi = RepeatMode::RepeatFile, O = RepeatMode::Once;
    constexpr auto Play = StepAction::PlayIndex, Wrap = StepAction::Wrap,
                   End = StepAction::EndPlayback, Restart = StepAction::RestartFile;
    // With three entries the last index is 2. There an automatic advance ends, wraps or restarts
    // by mode, while a user request wraps in all four modes. The -1 left by a wrap makes the next
    // step -1 + 1 = 0. An empty list ends playback even under repeat folder, as a wrap would find
    // nothing to play.
    const Case kCases[] = {
        {"middle, automatic, folder", 0, 3, false, F, Play, 1},
        {"middle, user, once", 1, 3, true, O, Play, 2},
        {"last, automatic, folder", 2, 3, false, F, End, -1},
        {"last, automatic, once", 2, 3, false, O, End, -1},
        {"last, automatic, repeat folder", 2, 3, false, RF, Wrap, -1},
        {"last, automatic, repeat file", 2, 3, false, RFi, Restart, -1},
        {"middle, automatic, repeat file", 0, 3, false, RFi, Restart, -1},
        {"last, user, folder", 2, 3, true, F, Wrap, -1},
        {"last, user, repeat folder", 2, 3, true, RF, Wrap, -1},
        {"last, user, repeat file", 2, 3, true, RFi, Wrap, -1},
        {"last, user, once", 2, 3, true, O, Wrap, -1},
        {"after a wrap", -1, 3, true, F, Play, 0},
        {"empty list, user", -1, 0, true, RF, End, -1},
        {"empty list, automatic", 0, 0, false, RF, End, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Step step = NextStep(c.current, c.count, c.user, c.mode);
        EXPECT_EQ(step.action, c.action);
        // The index counts only for PlayIndex; the -1 in the other rows is filler.
        if (c.action == Play) {
            EXPECT_EQ(step.index, c.index);
        }
    }
}

TEST(PlayOrder, PreviousGoesBackAndWrapsToTheLast) {
    EXPECT_EQ(PreviousStep(2, 3).index, 1);
    EXPECT_EQ(PreviousStep(0, 3).index, 2);
    EXPECT_EQ(PreviousStep(-1, 3).index, 2);
    EXPECT_EQ(PreviousStep(0, 0).action, StepAction::EndPlayback);
}

}  // namespace
