// Drawing an entry: the callback sequence of a full repaint, right-to-left runs, mirrored
// brackets, glyphs, the transparent switch, incremental repaints of a selection, lines locked
// to the database's writing direction and marked keywords.
#include "engine/dic_display_open.h"
#include "engine/dic_display_scroll.h"
#include "engine/dic_display_selection.h"
#include "engine/dic_line_geometry.h"
#include "tests/display_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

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

TEST_F(DrawTest, KeywordMarkingPaintsKeywordsOnTheirOwnBackground) {
    View(204, 60);
    // A keyword with a bold part (a pure style tag) and a nested %Y run (a colour tag).
    ASSERT_EQ(Show8("%Kke%Bey%b%Yyy%y%M\nab"), kDicOk);
    struct Case {
        std::uint32_t marking;
        std::uint32_t keyword;  // background of "ke" and "ey"
    };
    for (const Case& c : {Case{0, TextColor(1)}, Case{1, TextColor(2)}}) {
        SCOPED_TRACE(c.marking);
        DicSetKeywordMarking(m_engine, c.marking);
        Draw();
        std::vector<std::pair<std::u16string, std::uint32_t>> backgrounds;
        for (const DrawCall& call : m_draw.calls)
            if (call.kind == DrawCall::Text8)
                backgrounds.emplace_back(call.text, call.background);
        const std::vector<std::pair<std::u16string, std::uint32_t>> expected = {
            {u"ke", c.keyword}, {u"ey", c.keyword}, {u"yy", TextColor(5)}, {u"ab", TextColor(5)}};
        EXPECT_EQ(backgrounds, expected);
    }
}

TEST_F(DrawTest, ChangingKeywordMarkingAsksForAFullRepaint) {
    View(204, 60);
    ASSERT_EQ(Show8("%Kkey%M\nab"), kDicOk);
    DicDrawEntry(m_engine);
    EXPECT_EQ(Display()->redrawAll, 0u);
    DicSetKeywordMarking(m_engine, 0);
    EXPECT_EQ(Display()->redrawAll, 0u);  // unchanged: nothing to repaint
    DicSetKeywordMarking(m_engine, 1);
    EXPECT_EQ(Display()->redrawAll, 1u);
    // Without DicResetView the engine repaints by itself: the keyword now on text[2].
    m_draw.Clear();
    DicDrawEntry(m_engine);
    ASSERT_FALSE(m_draw.calls.empty());
    bool keyword = false;
    for (const DrawCall& call : m_draw.calls) {
        if (call.kind == DrawCall::Text8 && call.text == u"key") {
            keyword = true;
            EXPECT_EQ(call.background, TextColor(2));
        }
    }
    EXPECT_TRUE(keyword);
}

TEST_F(DrawTest, PinnedHeaderStaysOnTopWhileTheBodyScrolls) {
    View(104, 76, 0, 6);  // four visible lines, a header gap of 6
    DicSetPinnedHeader(m_engine, 1);
    std::string text = "%Kkey%M\n";
    for (int i = 0; i < 10; ++i)
        text += "b" + std::to_string(i) + "\n";
    ASSERT_EQ(Show8(text), kDicOk);
    ASSERT_EQ(DicGetHeaderLines(m_engine), 1);
    ASSERT_EQ(DicScrollLines(m_engine, 3), 1u);
    // The header line, the gap, then the body from line 1 + 3 ("b2") until the view is full.
    const std::vector<std::string> expected = {"2,2:key", "2,24:b2", "2,40:b3", "2,56:b4"};
    EXPECT_EQ(Draw(), expected);
    // Backgrounds: the header down to the separator in the middle of the gap.
    const auto& c = m_draw.calls;
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(c[0].kind, DrawCall::Fill);
    EXPECT_EQ(c[0].color, TextColor(1));
    EXPECT_EQ(c[1].kind, DrawCall::HLine);
    EXPECT_EQ(c[1].y, 21);  // 2 + 16 + 6 / 2
    EXPECT_EQ(c[2].color, TextColor(5));
    // The hit test agrees with the drawing below the gap.
    int beyond = 0;
    EXPECT_EQ(DicLineAtY(Display(), 42), 5);
    EXPECT_EQ(DicPositionAt(Display(), DicPoint{3, 26}, 0, &beyond), Display()->lines[4]);
}

TEST_F(DrawTest, CaretIsPaintedInItsColourAndMovesWithItsLine) {
    View(104, 60);
    ASSERT_EQ(Show8("%Mabc\nde"), kDicOk);
    ASSERT_EQ(DicSetCaretColor(m_engine, 0x777), kDicOk);
    ASSERT_EQ(DicSetCaretMode(m_engine, 1), kDicOk);
    Draw();
    ASSERT_FALSE(m_draw.calls.empty());
    const DrawCall caret = m_draw.calls.back();
    EXPECT_EQ(caret.kind, DrawCall::Fill);
    EXPECT_EQ(caret.color, 0x777u);
    EXPECT_EQ(caret.x, 2);
    EXPECT_EQ(caret.x2, 3);
    EXPECT_EQ(caret.y, 2);
    EXPECT_EQ(caret.y2, 18);

    // One step right: only the caret's line is repainted, then the caret after the "a".
    m_draw.Clear();
    ASSERT_EQ(DicCaretRight(m_engine), 1u);
    DicDrawEntry(m_engine);
    const std::vector<std::string> line = {"2,2:abc"};
    EXPECT_EQ(m_draw.TextDraws(), line);
    EXPECT_EQ(m_draw.calls.back().kind, DrawCall::Fill);
    EXPECT_EQ(m_draw.calls.back().x, 12);

    // Down: both lines are repainted (the old and the new caret line).
    m_draw.Clear();
    ASSERT_EQ(DicCaretDown(m_engine), 1u);
    DicDrawEntry(m_engine);
    const std::vector<std::string> both = {"2,2:abc", "2,18:de"};
    EXPECT_EQ(m_draw.TextDraws(), both);
    EXPECT_EQ(m_draw.calls.back().y, 18);
    EXPECT_EQ(m_draw.calls.back().x, 12);

    // Switched off: its line is drawn again, without a caret.
    m_draw.Clear();
    ASSERT_EQ(DicSetCaretMode(m_engine, 0), kDicOk);
    DicDrawEntry(m_engine);
    const std::vector<std::string> second = {"2,18:de"};
    EXPECT_EQ(m_draw.TextDraws(), second);
    for (const DrawCall& call : m_draw.calls)
        EXPECT_NE(call.color, 0x777u);
}

TEST_F(DrawTest, EndingACaretSelectionInTheFilledStyleSwitchesTheCaretOff) {
    View(104, 60);
    ASSERT_EQ(Show8("%Mabcd"), kDicOk);
    DicSetCaretColor(m_engine, 0x777);
    DicSetCaretMode(m_engine, 1);
    DicSetCaretSelect(m_engine, 1, 0);
    DicCaretRight(m_engine);
    DicCaretRight(m_engine);
    ASSERT_EQ(DicHasSelection(m_engine), 1u);
    DicDrawEntry(m_engine);
    // Ending the selection repaints it away at once; that repaint takes the caret off, and
    // its line is drawn without a caret.
    m_draw.Clear();
    ASSERT_EQ(DicSetHighlight(m_engine, 0, 0), kDicOk);
    EXPECT_EQ(DicGetCaretMode(m_engine), 0u);
    EXPECT_EQ(DicGetCaretSelect(m_engine), 0u);
    EXPECT_EQ(DicHasSelection(m_engine), 0u);
    const std::vector<std::string> line = {"2,2:abcd"};
    EXPECT_EQ(m_draw.TextDraws(), line);
    for (const DrawCall& call : m_draw.calls) {
        EXPECT_NE(call.color, 0x777u) << "no caret";
        EXPECT_NE(call.background, MarkColor(8)) << "nothing selected";
    }
    // The caret keys do nothing any more.
    EXPECT_EQ(DicCaretRight(m_engine), 0u);
}

TEST_F(DrawTest, InvertedStyleInvertsTheCaretAndInvertsItBackWhenItMoves) {
    View(104, 60);
    DicSetSelectionStyle(m_engine, 1, 0);
    ASSERT_EQ(Show8("%Mabc"), kDicOk);
    DicSetCaretColor(m_engine, 0x777);
    DicSetCaretMode(m_engine, 1);
    Draw();
    ASSERT_FALSE(m_draw.calls.empty());
    EXPECT_EQ(m_draw.calls.back().kind, DrawCall::Invert);
    EXPECT_EQ(m_draw.calls.back().color, 0x777u);
    EXPECT_EQ(m_draw.calls.back().x, 2);

    // Over a transparent background (nothing filled), a step right inverts the old caret back
    // before the line is drawn again, then inverts the new one.
    DicSetTransparent(m_engine, 1);
    Draw();
    m_draw.Clear();
    ASSERT_EQ(DicCaretRight(m_engine), 1u);
    DicDrawEntry(m_engine);
    std::vector<std::int32_t> inverted;
    for (const DrawCall& call : m_draw.calls)
        if (call.kind == DrawCall::Invert)
            inverted.push_back(call.x);
    const std::vector<std::int32_t> expected = {2, 12};
    EXPECT_EQ(inverted, expected);
    EXPECT_EQ(m_draw.calls.front().kind, DrawCall::Invert);

    // Switched off, the caret is inverted back once and not painted again.
    m_draw.Clear();
    ASSERT_EQ(DicSetCaretMode(m_engine, 0), kDicOk);
    DicDrawEntry(m_engine);
    inverted.clear();
    for (const DrawCall& call : m_draw.calls)
        if (call.kind == DrawCall::Invert)
            inverted.push_back(call.x);
    EXPECT_EQ(inverted, std::vector<std::int32_t>{12});
}

TEST_F(DrawTest, PinnedHeaderFillingTheViewLeavesACountOfTheLinesDrawn) {
    View(104, 40);  // room for two lines
    DicSetPinnedHeader(m_engine, 1);
    std::string text = "%Ka\nb\nc\n%M";
    for (int i = 0; i < 10; ++i)
        text += "x\n";
    ASSERT_EQ(Show8(text), kDicOk);
    ASSERT_EQ(DicGetHeaderLines(m_engine), 3);
    ASSERT_EQ(DicScrollLines(m_engine, 4), 1u);
    // Only two header lines fit: the count is of the lines drawn, never below 0.
    const std::vector<std::string> expected = {"2,2:a", "2,18:b"};
    EXPECT_EQ(Draw(), expected);
    EXPECT_EQ(DicGetVisibleLines(m_engine), 2);
    // What uses the count still works: a selection in the body scrolls and draws.
    EXPECT_EQ(DicSelectRange(m_engine, Display()->lines[8], 1), kDicOk);
    EXPECT_GE(DicGetTopLine(m_engine), 0);
}

// Entries of a left-to-right database (0x600) and of a right-to-left one (2561), to draw lines
// whose own direction differs from the database's.
class DirectionLockTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        DicSetDisplayFlags(m_engine, 0x1FFF7, 1, 0);
        for (std::uint16_t id : {std::uint16_t{0x600}, std::uint16_t{2561}}) {
            DatabaseSpec spec;
            spec.databaseId = id;
            spec.subTables.resize(1);
            spec.subTables[0].entries = {
                {u"ab", u"%M\nab \u0643\u062A cd", 0},
                {u"\u0643\u062A\u0628", u"%M\n\u0643\u062A\u0628 ab", 0}};
            ASSERT_EQ(Add(id == 2561 ? u"rtl.dic" : u"ltr.dic", spec), kDicOk);
        }
    }

    // Opens entry number (0 Latin line, 1 Arabic line) of database id and draws it.
    std::vector<std::string> OpenAndDraw(std::uint16_t id, std::uint32_t number) {
        DicResultEntry record{};
        record.locator = number + 1;  // entries are numbered from 1
        EXPECT_EQ(DicOpenEntry(m_engine, id, &record), kDicOk);
        return Draw();
    }
};

TEST_F(DirectionLockTest, LockedLinesKeepTheirOrderAndAlignToTheDatabaseSide) {
    View(104, 60);
    struct Case {
        std::uint16_t database;
        std::uint32_t entry;
        std::uint32_t lock;
        std::vector<std::string> body;  // the draws of the body line (the line after "%M\n", y 18)
    };
    const Case cases[] = {
        // Unlocked: every line in its own direction.
        {0x600, 0, 0, {"2,18:ab", "22,18: ", "32,18:<0643><062A>", "52,18: ", "62,18:cd"}},
        {0x600, 1, 0, {"72,18:<0643><062A><0628>", "62,18: ", "42,18:ab"}},
        // A right-to-left line locked in a left-to-right database: its reading order kept,
        // its 60 pixels moved to the left edge.
        {0x600, 1, 1, {"32,18:<0643><062A><0628>", "22,18: ", "2,18:ab"}},
        {0x600, 0, 1, {"2,18:ab", "22,18: ", "32,18:<0643><062A>", "52,18: ", "62,18:cd"}},
        // A left-to-right line locked in a right-to-left database: its 80 pixels end at the
        // right edge.
        {2561, 0, 1, {"22,18:ab", "42,18: ", "52,18:<0643><062A>", "72,18: ", "82,18:cd"}},
        {2561, 1, 1, {"72,18:<0643><062A><0628>", "62,18: ", "42,18:ab"}},
        {2561, 0, 0, {"2,18:ab", "22,18: ", "32,18:<0643><062A>", "52,18: ", "62,18:cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.database << " entry " << c.entry << " lock "
                                        << c.lock);
        DicSetDirectionLock(m_engine, c.lock);
        std::vector<std::string> body;
        for (const std::string& draw : OpenAndDraw(c.database, c.entry))
            if (draw.find(",18:") != std::string::npos)
                body.push_back(draw);
        EXPECT_EQ(body, c.body);
    }
}

TEST_F(DirectionLockTest, HitTestFollowsTheLockedAlignment) {
    View(104, 60);
    DicSetDirectionLock(m_engine, 1);
    OpenAndDraw(2561, 0);
    DicDisplay* d = Display();
    ASSERT_EQ(d->direction, -1);
    const auto* text = static_cast<const char16_t*>(d->text);
    const std::uint32_t line = 1;
    const std::u16string body(text + d->lines[line], text + d->lines[line + 1]);
    const std::uint32_t a = d->lines[line] + static_cast<std::uint32_t>(body.find(u'a'));
    const std::uint32_t c = d->lines[line] + static_cast<std::uint32_t>(body.find(u'c'));
    // "ab" is drawn from x 22, "cd" from x 82 (see the drawing above).
    EXPECT_EQ(DicXOfPosition(d, a), 22);
    EXPECT_EQ(DicXOfPosition(d, c), 82);
    int beyond = 0;
    EXPECT_EQ(DicPositionAt(d, DicPoint{25, 20}, 0, &beyond), a);
    EXPECT_EQ(DicPositionAt(d, DicPoint{85, 20}, 0, &beyond), c);
    EXPECT_EQ(beyond, 0);
    // Left of the text moved to the right: its first character, as left of any line.
    EXPECT_EQ(DicPositionAt(d, DicPoint{5, 20}, 0, &beyond), a);
    EXPECT_EQ(beyond, 0);

    // An Arabic line locked to the left: right of it is before its first character, left of
    // its last character ("ab", drawn from x 2) is past its end.
    OpenAndDraw(0x600, 1);
    const auto* arabic = static_cast<const char16_t*>(d->text);
    const std::u16string line2(arabic + d->lines[line], arabic + d->lines[line + 1]);
    const std::uint32_t first = d->lines[line] + static_cast<std::uint32_t>(line2.find(u'\u0643'));
    const std::uint32_t b = d->lines[line] + static_cast<std::uint32_t>(line2.find(u'b'));
    EXPECT_EQ(DicXOfPosition(d, first), 62);
    EXPECT_EQ(DicPositionAt(d, DicPoint{95, 20}, 0, &beyond), first);
    EXPECT_EQ(beyond, 0);
    EXPECT_EQ(DicPositionAt(d, DicPoint{15, 20}, 0, &beyond), b);
}

TEST_F(DirectionLockTest, LeftAndRightKeysFollowTheDatabaseDirection) {
    View(104, 60);
    const auto selected = [&] {
        return std::u16string(static_cast<const char16_t*>(DicGetSelectedText(m_engine, 0)));
    };
    struct Case {
        std::uint16_t database;
        std::uint32_t (*toNext)(DicEngine*);
        std::uint32_t (*toPrevious)(DicEngine*);
    };
    // Left is the next word in a right-to-left database, right in a left-to-right one.
    for (const Case& c : {Case{2561, DicHighlightLeft, DicHighlightRight},
                          Case{0x600, DicHighlightRight, DicHighlightLeft}}) {
        SCOPED_TRACE(c.database);
        OpenAndDraw(c.database, 1);
        ASSERT_EQ(DicSetHighlight(m_engine, 1, 1), kDicOk);
        EXPECT_EQ(selected(), u"\u0643\u062A\u0628");
        EXPECT_EQ(c.toPrevious(m_engine), 0u);  // no word before the first
        EXPECT_EQ(c.toNext(m_engine), 1u);
        EXPECT_EQ(selected(), u"ab");
        EXPECT_EQ(c.toNext(m_engine), 0u);
        EXPECT_EQ(c.toPrevious(m_engine), 1u);
        EXPECT_EQ(selected(), u"\u0643\u062A\u0628");

        // The caret the same way: one unit on in the text.
        ASSERT_EQ(DicSetCaretMode(m_engine, 1), kDicOk);
        const DicSelectionBlock& sel = Display()->selection;
        const std::uint32_t first = sel.caretStops[sel.caretIndex];
        const bool rightToLeft = c.database == 2561;
        EXPECT_EQ((rightToLeft ? DicCaretRight : DicCaretLeft)(m_engine), 0u);  // at the start
        EXPECT_EQ((rightToLeft ? DicCaretLeft : DicCaretRight)(m_engine), 1u);
        EXPECT_GT(sel.caretStops[sel.caretIndex], first);
        DicSetCaretMode(m_engine, 0);
    }
}

}  // namespace
}  // namespace dictest
