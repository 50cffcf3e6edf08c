// Drawing an entry: the callback sequence of a full repaint, right-to-left runs, mirrored
// brackets, glyphs, the transparent switch and incremental repaints of a selection.
#include "engine/dic_display_scroll.h"
#include "engine/dic_display_selection.h"
#include "tests/display_test_support.h"

#include <gtest/gtest.h>

namespace dictest {
namespace {

class DrawTest : public DisplayTest {
protected:
    std::vector<std::string> Draw() {
        m_draw.Clear();
        DicResetView(m_engine, 1);
        DicDrawEntry(m_engine);
        return m_draw.TextDraws();
    }
};

TEST_F(DrawTest, FullRepaintPaintsHeaderSeparatorBodyAndText) {
    View(104, 60);
    ASSERT_EQ(Show8("%Kkey\n%Mab %Bcd%b"), kDicOk);
    Draw();
    const auto& c = m_draw.calls;
    ASSERT_EQ(c.size(), 8u);
    // Backgrounds: the header down to the separator, the line, the body.
    EXPECT_EQ(c[0].kind, DrawCall::Fill);
    EXPECT_EQ(c[0].y2, 18);
    EXPECT_EQ(c[0].color, TextColor(1));
    EXPECT_EQ(c[1].kind, DrawCall::HLine);
    EXPECT_EQ(c[1].y, 18);
    EXPECT_EQ(c[1].color, TextColor(3));
    EXPECT_EQ(c[2].kind, DrawCall::Fill);
    EXPECT_EQ(c[2].y, 19);
    EXPECT_EQ(c[2].color, TextColor(5));
    // The header line: its background, then the keyword in font slot 0 without its LF.
    EXPECT_EQ(c[3].kind, DrawCall::Fill);
    EXPECT_EQ(c[3].color, TextColor(1));
    EXPECT_EQ(c[4].kind, DrawCall::Text8);
    EXPECT_EQ(c[4].text, u"key");
    EXPECT_EQ(c[4].font, 10u);
    EXPECT_EQ(c[4].color, TextColor(0));
    EXPECT_EQ(c[4].background, TextColor(1));
    // The body line: body font and colours; %B gives style bit 1.
    EXPECT_EQ(c[5].kind, DrawCall::Fill);
    EXPECT_EQ(c[5].color, TextColor(5));
    EXPECT_EQ(c[6].text, u"ab ");
    EXPECT_EQ(c[6].font, 13u);
    EXPECT_EQ(c[6].color, TextColor(4));
    EXPECT_EQ(c[6].style, 0u);
    EXPECT_EQ(c[7].text, u"cd");
    EXPECT_EQ(c[7].x, 32);
    EXPECT_EQ(c[7].style, kDicStyleBold);
}

TEST_F(DrawTest, RunsKeepTheirReadingOrderInsideALine) {
    View(104, 60);
    struct Case {
        std::u16string text;
        std::vector<std::string> draws;
    };
    const Case cases[] = {
        // A right-to-left paragraph: the Arabic word at the right edge, "ab" to its left.
        {u"%M\u0643\u062A\u0628 ab", {"72,2:<0643><062A><0628>", "62,2: ", "42,2:ab"}},
        // A left-to-right line with an Arabic word: the word where it stands, text after it on.
        {u"%Mab \u0643\u062A cd",
         {"2,2:ab", "22,2: ", "32,2:<0643><062A>", "52,2: ", "62,2:cd"}},
        // A lone closing parenthesis in a right-to-left run is drawn as an opening one.
        {u"%M\u0643)", {"92,2:<0643>", "82,2:("}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.draws));
        ASSERT_EQ(Show16(c.text), kDicOk);
        EXPECT_EQ(Draw(), c.draws);
    }
}

TEST_F(DrawTest, GlyphsAreDrawnByNumberAndUnknownOnesTakeNoRoom) {
    View(204, 60);
    ASSERT_EQ(Show8("%M%U10?a%U300?b%U1000?c"), kDicOk);
    // Glyph 10 is 12 wide; glyph 300 does not exist; code 1000 is the UTF-16 character U+03E8.
    const std::vector<std::string> expected = {"2,2:#10", "14,2:a", "24,2:b", "34,2:<03E8>",
                                               "44,2:c"};
    EXPECT_EQ(Draw(), expected);
}

TEST_F(DrawTest, TransparentSwitchFillsNothingAndMarksRuns) {
    View(104, 60);
    ASSERT_EQ(Show8("%Mab"), kDicOk);
    DicSetTransparent(m_engine, 1);
    Draw();
    ASSERT_EQ(m_draw.calls.size(), 1u);
    EXPECT_EQ(m_draw.calls[0].kind, DrawCall::Text8);
    EXPECT_EQ(m_draw.calls[0].style, kDicStyleNoBackground);
}

TEST_F(DrawTest, SelectionIsDrawnInMarkColoursAndOnlyChangedLinesRepaint) {
    View(104, 60);
    ASSERT_EQ(Show8("%Mabcd\n%Mefgh\n"), kDicOk);
    Draw();
    m_draw.Clear();
    ASSERT_EQ(DicSelectRange(m_engine, 3, 2), kDicOk);  // "bc" on the first line
    const std::vector<std::string> expected = {"2,2:a", "12,2:bc", "32,2:d"};
    EXPECT_EQ(m_draw.TextDraws(), expected);
    EXPECT_EQ(m_draw.calls[2].color, MarkColor(7));
    EXPECT_EQ(m_draw.calls[2].background, MarkColor(8));
}

TEST_F(DrawTest, InvertedSelectionStyleInvertsTheSelectedPart) {
    View(104, 60);
    DicSetSelectionStyle(m_engine, 1, 0);
    ASSERT_EQ(Show8("%Mabcd"), kDicOk);
    DicSelectRange(m_engine, 3, 2);
    m_draw.Clear();
    Draw();
    bool inverted = false;
    for (const DrawCall& call : m_draw.calls) {
        if (call.kind == DrawCall::Invert) {
            inverted = true;
            EXPECT_EQ(call.x, 12);
            EXPECT_EQ(call.x2, 32);
            EXPECT_EQ(call.color, MarkColor(8));
        }
    }
    EXPECT_TRUE(inverted);
}

TEST_F(DrawTest, TallerLinesShrinkTheVisibleLineCount) {
    View(104, 60);
    ASSERT_EQ(Show8("%Ma\nb\nc\nd\ne\n"), kDicOk);
    EXPECT_EQ(DicGetVisibleLines(m_engine), 3);
    m_draw.lineHeight = 24;
    Draw();
    EXPECT_EQ(DicGetVisibleLines(m_engine), 2);
}

}  // namespace
}  // namespace dictest
