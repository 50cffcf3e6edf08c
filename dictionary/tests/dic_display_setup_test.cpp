// Display set-up entry points: first geometry margins, colour records, saved views, the
// visible line count of small views, the highlight at the entry's end, the line count
// estimated from the laid-out part, and views taller than the remembered line heights.
#include "engine/dic_display_scroll.h"
#include "engine/dic_display_selection.h"
#include "engine/dic_layout_lines.h"
#include "engine/dic_line_geometry.h"
#include "tests/display_test_support.h"

#include <gtest/gtest.h>

#include <climits>

namespace dictest {
namespace {

class DisplaySetupTest : public DisplayTest {};

TEST_F(DisplaySetupTest, FirstGeometryCallSetsMarginsOfTwo) {
    const DicGeometry& g = Display()->geometry;
    EXPECT_EQ(g.marginTop, 2u);
    EXPECT_EQ(g.marginLeft, 2u);
    DicSetViewRect(m_engine, 10, 20, 300, 100, 0, 0, 0);
    EXPECT_EQ(g.textLeft, 12u);
    EXPECT_EQ(g.textTop, 22u);
    EXPECT_EQ(g.textWidth, 296u);
    EXPECT_EQ(g.textHeight, 96u);
    EXPECT_EQ(DicGetVisibleLines(m_engine), 6);  // (96 - 16) / 16 + 1
    DicSetViewRect(m_engine, 0, 0, 100, 3, 0, 0, 0);  // smaller than its margins
    EXPECT_EQ(g.textHeight, 0u);
    EXPECT_EQ(DicGetVisibleLines(m_engine), 0);
}

TEST_F(DisplaySetupTest, HeaderGapTallerThanTheViewLeavesNoVisibleLines) {
    View(104, 40, 0, 100);
    EXPECT_EQ(DicGetVisibleLines(m_engine), 0);
    ASSERT_EQ(Show8("%Kkey%Ma\nb\nc\nd\n"), kDicOk);
    EXPECT_EQ(DicGetVisibleLines(m_engine), 0);  // not (36 - 100 - 16) / 16 + 1
    EXPECT_EQ(DicSelectRange(m_engine, 8, 1), kDicOk);
    DicScrollLines(m_engine, 2);
    DicScrollLines(m_engine, -1);
    EXPECT_GE(DicGetTopLine(m_engine), 0);
    DicDrawEntry(m_engine);
}

TEST_F(DisplaySetupTest, TextColoursOverwriteMarkAndTagColours) {
    std::uint32_t text[9];
    for (int i = 0; i < 9; ++i)
        text[i] = 0x500u + static_cast<std::uint32_t>(i);
    DicSetTextColors(m_engine, text);
    const std::uint32_t* mark = DicGetMarkColors(m_engine);
    EXPECT_EQ(mark[0], 0x500u);
    EXPECT_EQ(mark[3], 0x504u);
    EXPECT_EQ(mark[7], 0x505u);
    EXPECT_EQ(mark[12], 0x504u);
    EXPECT_EQ(DicGetTagColors(m_engine)[10], 0x504u);
    EXPECT_EQ(DicGetColors(m_engine), Display()->colors.text);
}

TEST_F(DisplaySetupTest, SavedViewComesBackWithTopLineAndSelection) {
    View(104, 60);
    const std::u16string text = u"%Ma\nb\nc\nd\ne\nf\ng";
    ASSERT_EQ(Show16(text), kDicOk);
    DicScrollLines(m_engine, 2);
    DicSelectRange(m_engine, 6, 1);
    DicSaveView(m_engine, 7);  // slot 1
    ASSERT_EQ(Show16(u"%Mother"), kDicOk);
    EXPECT_EQ(DicGetTopLine(m_engine), 0);
    ASSERT_EQ(DicRestoreView(m_engine, 1, 0), kDicOk);
    EXPECT_EQ(DicGetTopLine(m_engine), 2);
    EXPECT_EQ(DicHasSelection(m_engine), 1u);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(DicGetSelectedText(m_engine, 0))), u"c");
}

TEST_F(DisplaySetupTest, HighlightDownFromTheLastWordScrollsTheView) {
    View(104, 60);  // three lines
    ASSERT_EQ(Show16(u"%Ma\nb\nc\nd\ne\n\n\n"), kDicOk);  // two empty lines after "e"
    DicSetHighlight(m_engine, 1, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(DicHighlightDown(m_engine), 1u);
    const std::int32_t top = DicGetTopLine(m_engine);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(DicGetSelectedText(m_engine, 0))), u"e");
    EXPECT_EQ(DicHighlightDown(m_engine), 1u);  // no word below: the view moves a line
    EXPECT_EQ(DicGetTopLine(m_engine), top + 1);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(DicGetSelectedText(m_engine, 0))), u"e");
}

TEST_F(DisplaySetupTest, NullEngineAnswersOfTheCaretEntryPoints) {
    EXPECT_EQ(DicSetCaretColor(nullptr, 1), kDicErrNullEngine);
    EXPECT_EQ(DicSetCaretSelect(nullptr, 1, 0), kDicErrNullEngine);
    EXPECT_EQ(DicGetCaretMode(nullptr), 0u);
    EXPECT_EQ(DicCaretRight(nullptr), 0u);
    EXPECT_EQ(DicHighlightDown(nullptr), 0u);
    EXPECT_EQ(DicRandomIndex(m_engine, 0), 0);
}

TEST_F(DisplaySetupTest, RandomIndexStaysBelowTheCountWhateverTheHostReturns) {
    static int next = 0;
    DicHostCallbacks callbacks = m_host.Callbacks();
    callbacks.rand = [] { return next; };
    Open(callbacks);
    struct Case {
        int random;
        std::int32_t n;
        std::int32_t index;
    };
    const Case cases[] = {
        {17, 5, 2},  {4, 5, 4},   {-3, 5, 2},           {INT_MIN, 7, 5},
        {INT_MIN, -1, 0}, {9, -4, 0}, {INT_MAX, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.random << " % " << c.n);
        next = c.random;
        EXPECT_EQ(DicRandomIndex(m_engine, c.n), c.index);
    }
    callbacks.rand = nullptr;
    Open(callbacks);
    EXPECT_EQ(DicRandomIndex(m_engine, 5), 0);
}

TEST_F(DisplaySetupTest, LineCountEstimateScalesTheLaidOutLinesByTheTextUnits) {
    View(104, 40);  // two visible lines
    DicSetPrefetchLines(m_engine, 2);
    struct Case {
        const char* name;
        std::string text;
        std::uint32_t flags;
        std::int32_t estimate;
    };
    // Two lines are laid out; a = units before the third line's start, b = units after it;
    // the estimate is (((a + b) * 2 * 10) / a + 5) / 10.
    const Case cases[] = {
        // a = 6 ("%Ma\nb\n", the tag counting as two characters), b = 6.
        {"plain", "%Ma\nb\nc\nd\ne\n", 0x1FFF7, 4},
        // b = 1: 23 / 10 rounds to 2, fewer than the three real lines.
        {"rounded down", "%Ma\nb\nc", 0x1FFF7, 2},
        // A shown %E section counts its tags and text: b = 18.
        {"shown section", "%Ma\nb\nc%Exxxxxxxxxx%e\nd\n", 0x1FFF7, 8},
        // Hidden, it counts nothing, the LF after it included: b = 3.
        {"hidden section", "%Ma\nb\nc%Exxxxxxxxxx%e\nd\n", 0x1F7F7, 3},
        // A hidden section in the laid-out part leaves a at 6.
        {"hidden before", "%M%Exxxxxx%ea\nb\nc\nd\n", 0x1F7F7, 3},
        // Two-byte characters count once: b = 4, not the 7 bytes.
        {"double-byte", "%Ma\nb\n\xB0\xA1\xB0\xA1\xB0\xA1\n", 0x1FFF7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DicSetDisplayFlags(m_engine, c.flags, 1, 0);
        ASSERT_EQ(Show8(c.text), kDicOk);
        ASSERT_EQ(Display()->laidOutLines, 2);
        ASSERT_EQ(Display()->layoutComplete, 0u);
        EXPECT_EQ(DicGetLineCount(m_engine, 1), c.estimate);
        EXPECT_EQ(DicGetLineCount(m_engine, 0), 2);
        EXPECT_EQ(DicGetBodyLineCount(m_engine, 1), c.estimate);  // no header lines
        // Once everything is laid out the count is exact.
        ASSERT_EQ(DicLayoutLines(Display(), 0xFFFF), kDicOk);
        EXPECT_EQ(DicGetLineCount(m_engine, 1), Display()->laidOutLines);
    }
}

TEST_F(DisplaySetupTest, ViewTallerThanTheRememberedHeightsDrawsAndHitTestsEveryLine) {
    View(104, 600);  // 37 visible lines, more than the 30 heights the drawing keeps
    ASSERT_EQ(DicGetVisibleLines(m_engine), 37);
    std::string text = "%M";
    for (int i = 0; i < 45; ++i)
        text += "a" + std::to_string(10 + i) + "\n";
    ASSERT_EQ(Show8(text), kDicOk);
    const auto y = [](int line) { return 2 + 16 * line; };
    m_draw.Clear();
    DicDrawEntry(m_engine);
    const std::vector<std::string> draws = m_draw.TextDraws();
    ASSERT_EQ(draws.size(), 37u);  // line 37 would end below the view
    EXPECT_EQ(draws[35], "2," + std::to_string(y(35)) + ":a45");
    EXPECT_EQ(draws.back(), "2," + std::to_string(y(36)) + ":a46");
    EXPECT_EQ(DicGetVisibleLines(m_engine), 37);

    // A selection changed on line 34 repaints that line alone, where the full drawing put it.
    DicSelectRange(m_engine, Display()->lines[34] + 1, 2);
    m_draw.Clear();
    DicSelectRange(m_engine, Display()->lines[34] + 1, 1);
    const std::string at = "," + std::to_string(y(34)) + ":";
    const std::vector<std::string> repaint = {"2" + at + "a", "12" + at + "4", "22" + at + "4"};
    EXPECT_EQ(m_draw.TextDraws(), repaint);

    // Hit tests and line middles below the 30th line.
    DicDisplay* d = Display();
    int beyond = 0;
    EXPECT_EQ(DicLineAtY(d, y(33) + 3), 33);
    EXPECT_EQ(DicPositionAt(d, DicPoint{15, y(33) + 3}, 0, &beyond), d->lines[33] + 1);
    std::int32_t height = 0;
    EXPECT_EQ(DicLineCentreY(d, d->lines[35], &height), y(35) + 8);
    EXPECT_EQ(height, 16);
    DicPenDown(m_engine, 3, y(32) + 3);
    DicPenMove(m_engine, 25, y(32) + 3);
    DicPenUp(m_engine, 25, y(32) + 3);
    EXPECT_EQ(std::string(static_cast<const char*>(DicGetSelectedText(m_engine, 0))), "a4");
}

TEST_F(DisplaySetupTest, NewGeometryLaysOutAgainKeepingTheTopTextAndTheSelection) {
    View(104, 40);  // three words a line, two lines visible
    ASSERT_EQ(Show8("%Maa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp"), kDicOk);
    ASSERT_EQ(DicScrollLines(m_engine, 2), 1u);
    const std::vector<std::string> wide = {"%Maa bb cc ", "dd ee ff ", "gg hh ii ", "jj kk ll "};
    const std::vector<std::string> lines = Lines8();
    ASSERT_GE(lines.size(), 4u);
    ASSERT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), wide);
    const std::uint32_t gg = Display()->lines[2];
    ASSERT_EQ(DicSelectRange(m_engine, gg + 3, 2), kDicOk);  // "hh"
    ASSERT_EQ(DicGetTopLine(m_engine), 2);

    // Narrower: two words a line; the line holding "gg" is at the top again.
    ASSERT_EQ(DicSetViewRect(m_engine, 0, 0, 74, 40, 0, 0, 1), kDicOk);
    EXPECT_EQ(Lines8()[3], "gg hh ");
    EXPECT_EQ(DicGetTopLine(m_engine), 3);
    EXPECT_EQ(Display()->lines[3], gg);
    EXPECT_EQ(DicHasSelection(m_engine), 1u);
    EXPECT_EQ(std::string(static_cast<const char*>(DicGetSelectedText(m_engine, 0))), "hh");
    EXPECT_EQ(Display()->redrawAll, 1u);

    // Without re-layout only the geometry changes: the lines stay as they were.
    ASSERT_EQ(DicSetViewRect(m_engine, 0, 0, 204, 40, 0, 0, 0), kDicOk);
    EXPECT_EQ(Lines8()[3], "gg hh ");
    EXPECT_EQ(DicGetTopLine(m_engine), 3);
}

}  // namespace
}  // namespace dictest
