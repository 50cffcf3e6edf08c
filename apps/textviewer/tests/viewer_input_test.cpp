// leafread's input decisions: the command line the shell starts it with, the double tap, the
// swipe that turns a page, and the placements per mode.
#include "viewer_input.h"

#include <gtest/gtest.h>

#include <string>

namespace leafread {
namespace {

// The switch is matched in any case, and the path is what follows the last colon, without its
// quotes: /FN:x:"\SD Card\c.txt" gives \SD Card\c.txt. Autoplay can be true with an empty path, as
// in "/AUTOPLAY /FN:", so the flag alone does not promise a file.
TEST(ViewerCommandLine, AutoplayOpensTheQuotedPathAfterTheLastColon) {
    struct Case {
        const char16_t* commandLine;
        bool autoplay;
        const char16_t* path;
    };
    const Case kCases[] = {
        {u"/AUTOPLAY /FN:\"\\NAND\\Media\\Documents\\a.txt\"", true,
         u"\\NAND\\Media\\Documents\\a.txt"},
        {u"/autoplay /fn:\"\\NAND\\b.txt\"", true, u"\\NAND\\b.txt"},
        {u"/AutoPlay /FN:x:\"\\SD Card\\c.txt\"", true, u"\\SD Card\\c.txt"},
        {u"/AUTOPLAY \\NAND\\a.txt", false, u""},  // no ':' at all: a normal start
        {u"/AUTOPLAY /FN:", true, u""},
        {u"/FN:\"\\NAND\\a.txt\"", false, u""},
        {u"", false, u""},
        {nullptr, false, u""},
    };
    for (const Case& c : kCases) {
        // A string cannot be built from a null pointer, so the trace uses a replacement text. The
        // parser still gets the null itself.
        std::u16string line = c.commandLine ? c.commandLine : u"(null)";
        SCOPED_TRACE(std::string(line.begin(), line.end()));
        ViewerCommandLine parsed = ParseViewerCommandLine(c.commandLine);
        EXPECT_EQ(parsed.autoplay, c.autoplay);
        EXPECT_EQ(parsed.path, c.path);
    }
}

// Both limits are inclusive: 300 ms is a double tap and 301 ms is not. Two taps at the same clock
// value count as well.
TEST(DoubleTap, TwoTapsWithin300MsOr400MsInFullScreen) {
    struct Case {
        DWORD gapMs;
        bool fullScreen;
        bool isDouble;
    };
    const Case kCases[] = {
        {300, false, true}, {301, false, false}, {400, true, true},
        {401, true, false}, {0, false, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.gapMs) + (c.fullScreen ? " full screen" : " windowed"));
        // A new object for each case keeps the taps of the case before from pairing with this
        // one's first tap.
        DoubleTap taps;
        EXPECT_FALSE(taps.Tap(100000, c.fullScreen));
        EXPECT_EQ(taps.Tap(100000 + c.gapMs, c.fullScreen), c.isDouble);
    }
    // The first tap after start never completes one, whatever the clock says.
    DoubleTap fresh;
    // A clock of 10 is within 300 ms of zero, so a last-tap time that simply began at 0 would be
    // taken for a first tap here.
    EXPECT_FALSE(fresh.Tap(10, false));
}

// Down or right gives 1 and up or left gives -1, starting at 13 pixels. The axis is vertical in a
// window and horizontal in full screen; movement along the other axis is ignored, so 40 pixels
// across in a window give 0. In line mode the result is 0 on either axis.
TEST(SwipeStep, ThirteenPixelsTurnAPageAlongTheModesAxis) {
    struct Case {
        int dx, dy;
        bool fullScreen, lineMode;
        int step;
    };
    const Case kCases[] = {
        {0, 12, false, false, 0},   {0, 13, false, false, 1}, {0, -12, false, false, 0},
        {0, -13, false, false, -1}, {40, 0, false, false, 0}, {13, 0, true, false, 1},
        {-13, 0, true, false, -1},  {0, 60, true, false, 0},  {0, 60, false, true, 0},
        {60, 0, true, true, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy) +
                     (c.fullScreen ? " full" : "") + (c.lineMode ? " lines" : ""));
        EXPECT_EQ(SwipeStep(200, 200, 200 + c.dx, 200 + c.dy, c.fullScreen, c.lineMode), c.step);
    }
}

// The last two numbers of a rectangle are width and height, not a corner. The windowed text area
// of Files ends at 55 + 373 = 428, 17 pixels short of its pane's right edge at 445. In full screen
// 30 + 770 and 17 + 463 reach the corner at 800 by 480.
TEST(ViewerLayout, EachModeHasItsPaneAndTextArea) {
    struct Case {
        DWORD mode;
        PaneRect pane, area;
        bool fullScreen;
    };
    const Case kCases[] = {
        {kModeDocuments, {55, 0, 690, 448}, {55, 30, 673, 418}, false},
        {kModeFiles, {55, 0, 390, 448}, {55, 30, 373, 418}, false},
        {kModeBookmark, {55, 0, 390, 448}, {55, 30, 373, 418}, false},
        {kModeSettings, {55, 0, 390, 448}, {55, 30, 373, 418}, false},
        {kModeFiles | kModeFullScreen, {0, 0, 800, 480}, {30, 17, 770, 463}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode);
        const ViewerLayout& layout = LayoutOf(c.mode);
        EXPECT_EQ((std::vector<int>{layout.pane.x, layout.pane.y, layout.pane.w, layout.pane.h}),
                  (std::vector<int>{c.pane.x, c.pane.y, c.pane.w, c.pane.h}));
        EXPECT_EQ((std::vector<int>{layout.textArea.x, layout.textArea.y, layout.textArea.w,
                                    layout.textArea.h}),
                  (std::vector<int>{c.area.x, c.area.y, c.area.w, c.area.h}));
        EXPECT_EQ(layout.fullScreen, c.fullScreen);
    }
    EXPECT_TRUE(InArea({55, 30, 373, 418}, 55, 30));
    // The left and top edges belong to the area but the right edge does not: 55 + 373 = 428 is the
    // first x outside.
    EXPECT_FALSE(InArea({55, 30, 373, 418}, 428, 30));
}

}  // namespace
}  // namespace leafread
