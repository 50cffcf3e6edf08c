// Line layout: breaking at words and inside long words, scripts that break anywhere, paragraphs,
// hidden sections, right-to-left tokens and the line limit.
#include "engine/dic_layout_lines.h"
#include "engine/dic_layout_tokens.h"
#include "engine/dic_display_scroll.h"
#include "engine/dic_display_selection.h"
#include "tests/display_test_support.h"

#include <gtest/gtest.h>

namespace dictest {
namespace {

class LayoutTest : public DisplayTest {};

TEST_F(LayoutTest, LinesBreakBeforeTheWordThatDoesNotFit) {
    struct Case {
        const char* text;
        std::int32_t width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"%Mhello world, wonderful day", 104, {"%Mhello ", "world, ", "wonderful ", "day"}},
        // A word longer than the line is split where it stopped fitting.
        {"%Mabcdefghijklmno", 104, {"%Mabcdefghij", "klmno"}},
        // The trailing ")," and the opening "(" go along with the word.
        {"%Mab (cdefg), hi", 104, {"%Mab ", "(cdefg), ", "hi"}},
        // A paragraph ending in LF ends its line; an empty paragraph is a line of its own.
        {"%Mab\n\ncd", 104, {"%Mab\n", "\n", "cd"}},
        {"%Kkey\n%Mbody", 204, {"%Kkey\n", "%Mbody"}},
        // %M starts a paragraph of its own; ending in its LF, it is a blank line between the
        // header and the body.
        {"%Kkey%M\nbody", 204, {"%Kkey", "%M\n", "body"}},
        // A paragraph with nothing visible does not make a line: it shares the next one's.
        {"%Kkey%M%Mbody", 204, {"%Kkey", "%M%Mbody"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        View(c.width, 200);
        ASSERT_EQ(Show8(c.text), kDicOk);
        EXPECT_EQ(Lines8(), c.lines);
        EXPECT_EQ(Display()->layoutComplete, 1u);
    }
}

TEST_F(LayoutTest, HangulBreaksAtTheLastSyllableThatFits) {
    View(54, 200);
    ASSERT_EQ(Show16(u"%M\uD55C\uAD6D\uC5B4\uC0AC\uC804\uC785\uB2C8\uB2E4"), kDicOk);
    const std::vector<std::u16string> expected = {u"%M\uD55C\uAD6D\uC5B4\uC0AC\uC804",
                                                  u"\uC785\uB2C8\uB2E4"};
    EXPECT_EQ(Lines16(), expected);
}

TEST_F(LayoutTest, HostFitCallbacksGiveTheSameLines) {
    m_draw.Register(m_engine, true);
    View(104, 200);
    ASSERT_EQ(Show8("%Mhello world, wonderful day"), kDicOk);
    const std::vector<std::string> expected = {"%Mhello ", "world, ", "wonderful ", "day"};
    EXPECT_EQ(Lines8(), expected);
}

TEST_F(LayoutTest, GlyphThatDoesNotFitEndsTheLine) {
    View(104, 200);  // 100 pixels: nine characters and a 12-pixel glyph do not fit
    ASSERT_EQ(Show8("%M123456789%U10?x"), kDicOk);
    const std::vector<std::string> expected = {"%M123456789", "%U10?x"};
    EXPECT_EQ(Lines8(), expected);
}

TEST_F(LayoutTest, HiddenSectionTakesNoRoom) {
    DicSetDisplayFlags(m_engine, 0x1FFF7 & ~0x800u, 1, 1);
    View(104, 200);
    ASSERT_EQ(Show8("%Mab%Ehidden words here%ecd"), kDicOk);
    EXPECT_EQ(Display()->laidOutLines, 1);
    EXPECT_EQ(DicRangeWidth(Display(), 0, Display()->textLength), 40u);
}

TEST_F(LayoutTest, RightToLeftNumberStaysOneToken) {
    ASSERT_EQ(Show16(u"%M\u0643 12/5 \u0628"), kDicOk);
    std::uint32_t start = 4;
    std::uint32_t end = Display()->textLength;
    std::uint32_t code = 0;
    EXPECT_EQ(DicNextToken(Display(), &start, &end, &code, -1, kDicTokenMode), kDicNoTag);
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(end, 8u);
    std::uint32_t runEnd = Display()->textLength;
    EXPECT_EQ(DicRunEnd(Display(), 2, &runEnd, -1), -1);
    EXPECT_EQ(runEnd, Display()->textLength);
}

TEST_F(LayoutTest, LayoutStopsAtTwoThousandLines) {
    std::string text = "%M";
    for (int i = 0; i < 2100; ++i)
        text += "a\n";
    ASSERT_EQ(Show8(text), kDicOk);
    EXPECT_LT(Display()->laidOutLines, 2000);  // a first batch only
    EXPECT_EQ(DicLayoutLines(Display(), 0xFFFF), kDicOk);
    EXPECT_EQ(Display()->laidOutLines, 2000);
    EXPECT_EQ(Display()->layoutComplete, 0u);
    EXPECT_EQ(DicGetLineCount(m_engine, 0), 2000);
    EXPECT_GT(DicGetLineCount(m_engine, 1), 2000);
}

TEST_F(LayoutTest, ViewNarrowerThanACharacterStillEndsTheLayout) {
    View(8, 200);  // a 4-pixel text area
    ASSERT_EQ(Show8("%Mabc"), kDicOk);
    const std::vector<std::string> expected = {"%Ma", "b", "c"};
    EXPECT_EQ(Lines8(), expected);
}

TEST_F(LayoutTest, MissingCallbacksGive2006AndNoLines) {
    DicSetTextCallbacks(m_engine, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Show8("%Mabc"), kDicErrCallbacks);
    EXPECT_EQ(Display()->laidOutLines, 0);
    EXPECT_EQ(DicDrawEntry(m_engine), 0u);
}

TEST_F(LayoutTest, BadHandleGives1200) {
    DicEngine fake{};
    EXPECT_EQ(DicSetViewRect(&fake, 0, 0, 10, 10, 0, 0, 0), kDicErrBadHandle);
    EXPECT_EQ(DicShowText(nullptr, "x", 0xFF00), kDicErrBadHandle);
    EXPECT_EQ(DicDrawEntry(&fake), kDicErrBadHandle);
    EXPECT_EQ(DicSetDisplayFlags(nullptr, 0, 0, 0), kDicErrBadHandle);
}

}  // namespace
}  // namespace dictest

namespace dictest {
namespace {

// Damaged entries: each must load (or fail with its code), draw, hit-test and copy without
// reading or writing outside the text and the tables.
TEST_F(LayoutTest, CraftedEntriesFailCleanly) {
    struct Case {
        const char* name;
        std::string text;
    };
    std::string digits = "%M%U";
    digits.append(5000, '9');
    std::string brackets = "%M";
    for (int i = 0; i < 3000; ++i)
        brackets += "(a ";
    std::string closers = "%M";
    for (int i = 0; i < 3000; ++i)
        closers += "x) ";
    std::string tags = "%M";
    for (int i = 0; i < 3000; ++i)
        tags += "%B";
    std::string percents(70000, '%');
    std::string paragraphs = "%M";
    for (int i = 0; i < 2500; ++i)
        paragraphs += "\n";
    std::string hidden = "%M%Eunclosed hidden";
    const Case cases[] = {
        {"unterminated escape", "%Mab%U12"},  {"escape of 5000 digits", digits},
        {"runaway brackets", brackets},       {"closing brackets only", closers},
        {"nested tags", tags},                {"percent signs", percents},
        {"empty paragraphs", paragraphs},     {"unclosed hidden section", hidden},
        {"lone tag", "%"},                    {"escape at the end", "%M%U"},
        {"double-byte lead at the end", "%Mab\xB0"},
    };
    DicSetDisplayFlags(m_engine, 0x1FFF7 & ~0x800u, 1, 0);
    View(204, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DicStatus status = Show8(c.text);
        EXPECT_TRUE(status == kDicOk || status == kDicErrTagStack) << status;
        DicResetView(m_engine, 1);
        DicDrawEntry(m_engine);
        DicPenDown(m_engine, 10, 10);
        DicPenMove(m_engine, 150, 150);
        DicPenUp(m_engine, 150, 150);
        DicGetSelectedText(m_engine, 1);
        DicScrollLines(m_engine, 5000);
        DicSetCaretMode(m_engine, 1);
        for (int i = 0; i < 20; ++i) {
            DicCaretRight(m_engine);
            DicCaretDown(m_engine);
        }
        DicSetHighlight(m_engine, 1, 1);
        DicHighlightDown(m_engine);
        DicHighlightRight(m_engine);
        EXPECT_LE(Display()->laidOutLines, 2000);
    }
}

}  // namespace
}  // namespace dictest
