// Display set-up entry points: first geometry margins, colour records, saved views, the
// visible line count of small views and the highlight at the entry's end.
#include "engine/dic_display_scroll.h"
#include "engine/dic_display_selection.h"
#include "tests/display_test_support.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace dictest
