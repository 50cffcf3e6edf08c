// The recorder's values without a window: time texts and the bar's fill, the setting rows'
// choices, texts and steps, and the "/AUTOREC" switch.
#include "command_line.h"
#include "progress_text.h"
#include "setting_rows.h"

#include <gtest/gtest.h>

#include <string>

namespace voxcap {
namespace {

// Checks the recorder's value functions against tables of inputs and expected results, with no
// window, device or registry. The tables concentrate on the edges: totals of 0, positions past the
// end, stored values outside the choices, and steps at both ends. SCOPED_TRACE names the failing
// row. Narrow cuts each UTF-16 unit to one char so that texts compare with plain literals, which
// holds for ASCII only.
std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

TEST(RecorderValues, TimeTextAndFill) {
    struct Case {
        DWORD position, total;
        const char* text;
        int left, middle, right, handleX;
    };
    // A total of 327 s gives one pixel per second: 326 s fill 1 + 325 + 0 pixels, and the handle
    // stands at 29 + 325 = 354.
    const Case kCases[] = {
        {0, 100, "00:00:00", 0, 0, 0, 29},       {1, 327, "00:00:01", 1, 0, 0, 29},
        {326, 327, "00:05:26", 1, 325, 0, 354},  {327, 327, "00:05:27", 1, 325, 1, 354},
        {5000, 327, "01:23:20", 1, 325, 1, 354},  // past the total: full
        {3725, 0, "01:02:05", 0, 0, 0, 29},       // a total of 0 fills nothing
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Narrow(TimeText(c.position)), c.text);
        ProgressFill fill = FillFor(c.position, c.total);
        EXPECT_EQ(fill.left, c.left);
        EXPECT_EQ(fill.middle, c.middle);
        EXPECT_EQ(fill.right, c.right);
        EXPECT_EQ(fill.handleX, c.handleX);
    }
}

// The handle's centre over the bar's 327 pixels: at the bar's left edge (29) that is already
// one pixel in, and the slider's furthest place (29 + 327 - 3) is 325 pixels in.
TEST(RecorderValues, HandlePositionGivesSeconds) {
    struct Case {
        int handleX;
        DWORD seconds;
    };
    // Seconds are pixels * total / 327, rounded down: 191 is 163 pixels in, and 163 * 600 / 327
    // gives 299. Places outside the bar are held to 0 and to the total.
    const Case kCases[] = {{29, 1}, {353, 596}, {191, 299}, {-50, 0}, {1000, 600}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.handleX);
        EXPECT_EQ(SecondsAtHandle(c.handleX, 600), c.seconds);
    }
    // With a total of 0 there is nothing to choose, wherever the handle is.
    EXPECT_EQ(SecondsAtHandle(200, 0), 0u);
}

TEST(RecorderValues, StoredSplitSecondsChooseTheRow) {
    struct Case {
        DWORD stored;
        int index;
        DWORD seconds;
    };
    // Only exact values match. 5000 is not rounded to a neighbour, and 25200, seven hours, falls
    // back to the first row and not to the last.
    const Case kCases[] = {{3600, 0, 3600},   {7200, 1, 7200},   {10800, 2, 10800},
                           {14400, 3, 14400}, {18000, 4, 18000}, {21600, 5, 21600},
                           {5000, 0, 3600},   {0, 0, 3600},      {25200, 0, 3600}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(SplitIndexFromSeconds(c.stored), c.index);
        EXPECT_EQ(SplitSecondsOf(c.index), c.seconds);
    }
}

TEST(RecorderValues, SplitTextIsGermanOnlyForAGermanSystemShowingGerman) {
    struct Case {
        WORD system;
        DWORD display;
        const char* text;
    };
    // Index 2 is three hours. With system 7 the display values 7 and 9 give "Std." and 1 gives
    // "H"; with system 9 a display value of 7 does not bring "Std." back.
    const Case kCases[] = {{7, 7, "3 Std."}, {7, 9, "3 Std."}, {7, 1, "3 H"}, {9, 7, "3 H"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Narrow(SplitText(2, c.system, c.display)), c.text);
    }
}

TEST(RecorderValues, MicrophoneLevelFromStoredValue) {
    struct Case {
        DWORD stored;
        int level;
    };
    // The value must be compared unsigned: 0xFFFFFFFF is above 10 and gives 10, where a signed -1
    // would give 1.
    const Case kCases[] = {{0, 1}, {1, 1}, {6, 6}, {10, 10}, {11, 10}, {0xFFFFFFFF, 10}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(MicLevelFromStored(c.stored), c.level);
    }
    // The low part is 2 * level + 23: 25 (0x19) for level 1 and 43 (0x2B) for level 10.
    EXPECT_EQ(MicGainWord(1), 0x20000019u);
    EXPECT_EQ(MicGainWord(10), 0x2000002Bu);
}

TEST(RecorderValues, StepsWrapAtBothEnds) {
    // True steps up and false steps down; levels run from 1 to 10, split rows from 0 to 5.
    EXPECT_EQ(StepMicLevel(10, true), 1);
    EXPECT_EQ(StepMicLevel(1, false), 10);
    EXPECT_EQ(StepMicLevel(5, true), 6);
    EXPECT_EQ(StepSplitIndex(5, true), 0);
    EXPECT_EQ(StepSplitIndex(0, false), 5);
    EXPECT_EQ(StepSplitIndex(2, false), 1);
}

TEST(RecorderValues, AutoRecordSwitch) {
    // Only 99 characters are examined: a switch ending at the 100th is cut to "/AUTORE".
    std::u16string farOut = std::u16string(91, u'x') + u" /AUTOREC";
    // Here the switch ends at the 102nd character, so the examined part stops at "/AUTO".
    std::u16string cut = std::u16string(93, u'x') + u" /AUTOREC";
    struct Case {
        std::u16string line;
        bool autoRecord;
    };
    // Case does not matter and further letters may follow, but the slash must open the line or
    // come after a space.
    const Case kCases[] = {
        {u"/AUTOREC", true}, {u"/autorec", true}, {u"x /AutoRec y", true}, {u"/AUTORECORD", true},
        {u"/AUTORE", false}, {u"AUTOREC", false}, {u"x/AUTOREC", false},   {u"", false},
        {farOut, false},     {cut, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(Narrow(c.line));
        EXPECT_EQ(HasAutoRecord(c.line.c_str()), c.autoRecord);
    }
    std::u16string fits = std::u16string(90, u'x') + u" /AUTOREC";  // the 99th is its last
    EXPECT_TRUE(HasAutoRecord(fits.c_str()));
    // A null command line counts as one without the switch.
    EXPECT_FALSE(HasAutoRecord(nullptr));
}

}  // namespace
}  // namespace voxcap
