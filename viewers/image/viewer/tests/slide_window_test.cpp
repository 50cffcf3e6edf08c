// The slide worker's window (which slides stay prepared) and the show's steps, as tables over
// flag arrays: 1 a picture, 0 anything else or a picture that failed.
#include "slide_window.h"

#include "slide_interval.h"

#include <gtest/gtest.h>

#include <vector>

namespace pictora {
namespace {

// Checks the slide show's index and interval arithmetic with tables, with no worker or timer
// running. The window function returns the nearest usable entry before the index, the index itself
// and up to three usable ones after it, going round the ends of the list. The step function walks
// the same flags in one direction, and the interval functions step through a fixed series of times
// and write the message that shows one. Window results are compared as whole vectors, so their
// order counts as well as their content.
struct WindowCase {
    const char* name;
    std::vector<DWORD> flags;
    int index;
    std::vector<int> wanted;
};

TEST(SlideWindow, PreviousCurrentAndNextThree) {
    // With flags 0 1 0 1 1 0 1 1 1 and index 3, going back skips 2 and finds 1; going forward
    // takes 4, skips 5 and takes 6 and 7. When there are too few pictures, an entry reached from
    // both sides is listed once.
    const WindowCase cases[] = {
        {"middle", {1, 1, 1, 1, 1, 1, 1, 1}, 3, {2, 3, 4, 5, 6}},
        {"wraps back to the last", {1, 1, 1, 1, 1, 1, 1}, 0, {6, 0, 1, 2, 3}},
        {"wraps forward", {1, 1, 1, 1, 1, 1, 1}, 5, {4, 5, 6, 0, 1}},
        {"skips folders and failures", {0, 1, 0, 1, 1, 0, 1, 1, 1}, 3, {1, 3, 4, 6, 7}},
        {"fewer pictures than five", {1, 0, 1, 1}, 2, {0, 2, 3}},
        {"one picture", {0, 1, 0}, 1, {1}},
        {"none usable", {0, 0, 0}, 1, {}},
        {"index out of range", {1, 1}, 5, {}},
    };
    for (const WindowCase& c : cases)
        EXPECT_EQ(WantedSlides(c.flags, c.index), c.wanted) << c.name;
}

TEST(SlideWindow, StepSkipsToTheNextUsableEntryWithWrap) {
    struct Case {
        const char* name;
        std::vector<DWORD> flags;
        int index;
        int direction;
        int expected;
    };
    // If no other entry is usable the index comes back unchanged, even when its own flag is 0.
    const Case cases[] = {
        {"next", {1, 1, 1}, 0, 1, 1},
        {"wraps to the first", {1, 1, 1}, 2, 1, 0},
        {"back wraps to the last", {1, 1, 1}, 0, -1, 2},
        {"skips zero entries", {1, 0, 0, 1}, 0, 1, 3},
        {"back skips zero entries", {1, 0, 0, 1}, 3, -1, 0},
        {"alone stays", {0, 1, 0}, 1, 1, 1},
        {"nothing usable stays", {0, 0, 0}, 1, -1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepSlideIndex(c.flags, c.index, c.direction), c.expected) << c.name;
}

TEST(SlideInterval, StepsAndCycles) {
    struct Case {
        UINT from;
        bool up;
        UINT to;
    };
    // Both ends wrap: 60000 goes up to 1000, and 1000 goes down to 60000. A value outside the
    // series, such as 7000, moves to its neighbour in that direction, 10000 or 5000.
    const Case cases[] = {
        {2000, true, 3000},  {5000, true, 10000}, {60000, true, 1000}, {7000, true, 10000},
        {2000, false, 1000}, {10000, false, 5000}, {1000, false, 60000}, {7000, false, 5000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepSlideInterval(c.from, c.up), c.to) << c.from << (c.up ? " up" : " down");
}

TEST(SlideInterval, MessageIsCutToItsBuffer) {
    WCHAR text[8];
    // The size is counted in characters and includes the terminator, so eight leave room for
    // seven: "Interva".
    FormatIntervalMessage(u"Interval : %d sec", 60, text, std::size(text));
    EXPECT_EQ(std::u16string(text), u"Interva");
    FormatIntervalMessage(u"%d s", 3, text, std::size(text));
    EXPECT_EQ(std::u16string(text), u"3 s");
}

}  // namespace
}  // namespace pictora
