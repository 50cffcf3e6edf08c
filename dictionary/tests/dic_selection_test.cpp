// Hit testing, text copy, pen selection, word highlight, caret movement and scrolling.
#include "engine/dic_display_scroll.h"
#include "engine/dic_display_selection.h"
#include "engine/dic_line_copy.h"
#include "engine/dic_line_geometry.h"
#include "tests/display_test_support.h"

#include <gtest/gtest.h>

namespace dictest {
namespace {

// Checks how points in the view map to text positions, and how pen, highlight, caret and scroll
// calls act on the shown text. A test usually sizes the view, shows a text, sends input and reads
// back the selected text, the caret stop or the top line. Positions count stored units, so a tag
// such as %M takes two and the first letter after it stands at 2. The expected numbers rest on
// characters 10 wide from x 2: column n starts at 2 + 10n. The engine keeps its selection between
// calls, so the steps inside a test depend on their order.
class SelectionTest : public DisplayTest {
protected:
    // The engine hands back an untyped pointer, and the cast to UTF-16 fits only entries shown
    // with Show16. The text is copied into a string, so the result does not depend on later engine
    // calls.
    std::u16string Selected() {
        return static_cast<const char16_t*>(DicGetSelectedText(m_engine, 0));
    }
    // caretIndex counts stops, not text units; the lookup in caretStops turns it into a text
    // position.
    std::uint32_t Caret() const {
        const DicSelectionBlock& s = Display()->selection;
        return s.caretStops[s.caretIndex];
    }
    void Drag(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
        DicPenDown(m_engine, x1, y1);
        DicPenMove(m_engine, x2, y2);
        DicPenUp(m_engine, x2, y2);
    }
};

TEST_F(SelectionTest, PositionAtFindsCharactersAndLineEnds) {
    // Width 64 holds six characters of 10, so "hello " fills the first line and "world" wraps to
    // position 8.
    View(64, 60);
    ASSERT_EQ(Show16(u"%Mhello world"), kDicOk);  // lines "%Mhello " and "world"
    struct Case {
        std::int32_t x, y;
        int nearest;
        std::uint32_t position;
        int beyond;
    };
    const Case cases[] = {
        {0, 10, 0, 2, 0},     // left of the line: its first character
        {18, 10, 0, 3, 0},    // over 'e'
        {18, 10, 1, 4, 0},    // right half of 'e': the boundary after it
        {14, 10, 1, 3, 0},    // left half
        {100, 10, 0, 8, 1},   // right of the end: the next line's start
        {12, 26, 0, 9, 0},    // second line, over 'o'
        {12, 200, 0, 13, 1},  // below the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " nearest " << c.nearest);
        int beyond = -1;
        EXPECT_EQ(DicPositionAt(Display(), DicPoint{c.x, c.y}, c.nearest, &beyond), c.position);
        EXPECT_EQ(beyond, c.beyond);
    }
}

// The number must keep its own direction inside the reversed line. '1' is at position 4 and '2' at
// 5; if the digits were reversed too, x2 - x1 would be -10.
TEST_F(SelectionTest, PositionInsideANumberOfARightToLeftLine) {
    View(104, 60);
    // Arabic, space, "12", space, Arabic: drawn right to left with "12" read left to right.
    ASSERT_EQ(Show16(u"%M\u0643 12 \u0628"), kDicOk);
    const std::int32_t x1 = DicXOfPosition(Display(), 4);
    const std::int32_t x2 = DicXOfPosition(Display(), 5);
    EXPECT_EQ(x2 - x1, 10);  // '1' then '2' to its right
    EXPECT_EQ(DicPositionAt(Display(), DicPoint{x2 + 2, 10}, 0, nullptr), 5u);
}

TEST_F(SelectionTest, CopyTextLeavesMarkupAndHiddenSectionsOut) {
    // Bit 0x800 is cleared for this test, and the text between %E and %e is then expected to be
    // left out of the copy.
    DicSetDisplayFlags(m_engine, 0x1FFF7 & ~0x800u, 1, 1);
    ASSERT_EQ(Show8("%Khead\n%Mab%Ehid%ecd\nef"), kDicOk);
    const std::uint32_t length = Display()->textLength;
    char out[64];
    DicCopyText(Display(), out, sizeof out, 0, length, 0);
    EXPECT_STREQ(out, "head\n\nabcd\nef");
    // The arguments after the buffer size are a start and a count, not an end, hence length - 6
    // when starting at 6.
    DicCopyText(Display(), out, sizeof out, 6, length - 6, 0);  // starts at the LF
    EXPECT_STREQ(out, "\nabcd\nef");
    // The size includes the terminator: 4 bytes hold "hea" and the NUL.
    DicCopyText(Display(), out, 4, 0, length, 0);
    EXPECT_STREQ(out, "hea");
    ASSERT_EQ(Show8("%Ma%U7?b"), kDicOk);
    // The last argument decides what becomes of symbol escapes: with 1, "%U7?" is written as its
    // text "AE"; with 0, as in the next copy, the escape stays as stored.
    DicCopyText(Display(), out, sizeof out, 0, Display()->textLength, 1);
    EXPECT_STREQ(out, "\naAEb");
    DicCopyText(Display(), out, sizeof out, 2, Display()->textLength - 2, 0);
    EXPECT_STREQ(out, "a%U7?b");
}

TEST_F(SelectionTest, PenDragSelectsInTextOrder) {
    View(104, 60);
    ASSERT_EQ(Show16(u"%Mabcdef"), kDicOk);
    // x 13 falls on 'b' (position 3) and x 43 on 'e' (position 6). The end is exclusive, so units
    // 3 to 5 are selected and 'e' is not.
    Drag(13, 10, 43, 10);
    EXPECT_EQ(DicHasSelection(m_engine), 1u);
    EXPECT_EQ(Selected(), u"bcd");
    Drag(43, 10, 13, 10);  // backwards
    EXPECT_EQ(Selected(), u"bcd");
    Drag(80, 10, 80, 10);  // a tap outside the selection
    EXPECT_EQ(DicHasSelection(m_engine), 0u);
    EXPECT_EQ(Selected(), u"");
}

TEST_F(SelectionTest, PenInsideTheSelectionKeepsIt) {
    View(104, 60);
    ASSERT_EQ(Show16(u"%Mabcdef"), kDicOk);
    Drag(13, 10, 43, 10);
    // The selection "bcd" covers x 12 to 42, so a press at 25 lands inside it, returns 1 and
    // leaves it in place. The press at 80 lies past the text, returns 0 and drops it.
    EXPECT_EQ(DicPenDown(m_engine, 25, 10), 1u);
    EXPECT_EQ(DicHasSelection(m_engine), 1u);
    DicPenUp(m_engine, 25, 10);
    EXPECT_EQ(DicPenDown(m_engine, 80, 10), 0u);
    EXPECT_EQ(DicHasSelection(m_engine), 0u);
}

TEST_F(SelectionTest, DragOverExactlyOneTagSelectsNothing) {
    View(104, 60);
    ASSERT_EQ(Show16(u"%Ma%Bb%b"), kDicOk);
    // x 8 is in the right half of 'a', so the drag starts at boundary 3; x 12 is the left edge of
    // 'b' at position 5. The range 3 to 5 holds just "%B", which has nothing visible to select.
    Drag(8, 10, 12, 10);
    EXPECT_EQ(DicHasSelection(m_engine), 0u);
}

TEST_F(SelectionTest, PenMoveOutsideTheViewSelectsToTheTextEdge) {
    View(104, 60);
    ASSERT_EQ(Show16(u"%Mabcdef"), kDicOk);
    Drag(13, 10, 500, 10);
    EXPECT_EQ(Selected(), u"bcdef");
}

TEST_F(SelectionTest, SelectedTextIsCutTo300Units) {
    View(1004, 400);
    ASSERT_EQ(Show16(u"%M" + std::u16string(400, u'a')), kDicOk);
    // The second number is a length: 400 units from position 2 cover all the letters, and the cut
    // to 300 happens when the text is fetched.
    DicSelectRange(m_engine, 2, 400);
    EXPECT_EQ(Selected().size(), 300u);
    char16_t buffer[10];
    EXPECT_EQ(DicCopySelectedText(m_engine, buffer, 10, 0), 1u);
    EXPECT_EQ(std::u16string(buffer), std::u16string(9, u'a'));
    EXPECT_EQ(DicCopySelectedText(m_engine, nullptr, 10, 0), 0u);
}

TEST_F(SelectionTest, CaretNeverStandsAtTheEndOfAWrappedLine) {
    View(64, 60);
    ASSERT_EQ(Show16(u"%Mhello world"), kDicOk);
    ASSERT_EQ(DicSetCaretMode(m_engine, 1), kDicOk);
    EXPECT_EQ(Caret(), 0u);
    EXPECT_EQ(DicCaretLeft(m_engine), 0u);  // first stop of the first line
    // The first stop is 0, before the tag, and the next is 3, after 'h'. Five steps therefore
    // visit 3, 4, 5, 6 and 7.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(DicCaretRight(m_engine), 1u);
    EXPECT_EQ(Caret(), 7u);  // before the space
    EXPECT_EQ(DicCaretRight(m_engine), 1u);
    EXPECT_EQ(Caret(), 8u);  // the next line's start
    EXPECT_EQ(Display()->selection.caretLine, 1);
    EXPECT_EQ(DicCaretLeft(m_engine), 1u);
    EXPECT_EQ(Caret(), 7u);
}

TEST_F(SelectionTest, CaretDownOntoAShorterLineLandsOnItsLastStop) {
    View(104, 60);
    ASSERT_EQ(Show16(u"%Mabcdefgh\nxy"), kDicOk);
    DicSetCaretMode(m_engine, 1);
    // Eight steps from stop 0 reach position 10, the line feed after 'h'. The line below has only
    // two characters, so moving down lands on 13, the end of the text.
    for (int i = 0; i < 8; ++i)
        DicCaretRight(m_engine);
    EXPECT_EQ(Caret(), 10u);
    EXPECT_EQ(DicCaretDown(m_engine), 1u);
    EXPECT_EQ(Caret(), 13u);
    EXPECT_EQ(DicCaretDown(m_engine), 0u);
    EXPECT_EQ(DicCaretUp(m_engine), 1u);
    EXPECT_EQ(Display()->selection.caretLine, 0);
}

TEST_F(SelectionTest, CaretSelectionSpansAnchorAndCaret) {
    View(104, 60);
    ASSERT_EQ(Show16(u"%Mabcdef"), kDicOk);
    DicSetCaretMode(m_engine, 1);
    DicCaretRight(m_engine);
    // The anchor is set where the caret stands, at 3. Two steps right bring the caret to 5, and
    // the units between them are "bc".
    DicSetCaretSelect(m_engine, 1, 0);
    DicCaretRight(m_engine);
    DicCaretRight(m_engine);
    EXPECT_EQ(DicHasSelection(m_engine), 1u);
    EXPECT_EQ(Selected(), u"bc");
    // Switching selection off with 1 as the last argument puts the caret back at 3, where the
    // selection began, instead of leaving it at 5.
    DicSetCaretSelect(m_engine, 0, 1);
    EXPECT_EQ(Caret(), 3u);
    EXPECT_EQ(DicHasSelection(m_engine), 0u);
    EXPECT_EQ(DicSetCaretMode(nullptr, 1), kDicErrNullEngine);
}

TEST_F(SelectionTest, HighlightMovesWordByWord) {
    View(204, 60);
    ASSERT_EQ(Show16(u"%Kkey\n%Mone two three"), kDicOk);
    DicSetHighlight(m_engine, 1, 1);
    EXPECT_EQ(Selected(), u"one");  // header words skipped
    EXPECT_EQ(DicHighlightRight(m_engine), 1u);
    EXPECT_EQ(Selected(), u"two");
    EXPECT_EQ(DicHighlightLeft(m_engine), 1u);
    EXPECT_EQ(Selected(), u"one");
    EXPECT_EQ(DicHighlightLeft(m_engine), 0u);  // the first body word
    DicSetHighlight(m_engine, 0, 0);
    // With highlighting switched off, a move has no word to start from and reports 0.
    EXPECT_EQ(DicHighlightRight(m_engine), 0u);
}

TEST_F(SelectionTest, HighlightDownPicksTheNearestWordOfTheNextLine) {
    View(204, 100);
    ASSERT_EQ(Show16(u"%Mab cdefgh ij\nklmnop q rs\n"), kDicOk);
    DicSetHighlight(m_engine, 1, 1);
    // Highlighting starts on "ab"; this step moves to "cdefgh", which spans x 32 to 92 and so has
    // its centre at 62.
    DicHighlightRight(m_engine);
    EXPECT_EQ(Selected(), u"cdefgh");  // centre x 62
    EXPECT_EQ(DicHighlightDown(m_engine), 1u);
    EXPECT_EQ(Selected(), u"q");  // centre 77 is nearer than "klmnop" (32) and "rs" (102)
    EXPECT_EQ(DicHighlightUp(m_engine), 1u);
    EXPECT_EQ(Selected(), u"cdefgh");
}

TEST_F(SelectionTest, SelectWordAtNeedsHighlightMode) {
    View(104, 60);
    ASSERT_EQ(Show16(u"%Mone two"), kDicOk);
    // x 55 is over 'w' of "two", so the 0 here comes from the missing mode and not from the point.
    EXPECT_EQ(DicSelectWordAt(m_engine, 55, 10), 0u);
    DicSetHighlight(m_engine, 1, 0);
    EXPECT_EQ(DicSelectWordAt(m_engine, 55, 10), 1u);
    EXPECT_EQ(Selected(), u"two");
    EXPECT_EQ(DicSelectWordAt(m_engine, 35, 10), 0u);  // the space
}

TEST_F(SelectionTest, ScrollingStopsAtTheLastPage) {
    View(104, 60);  // three lines
    ASSERT_EQ(Show16(u"%Ma\nb\nc\nd\ne\nf"), kDicOk);
    EXPECT_EQ(DicScrollLines(m_engine, 1), 1u);
    EXPECT_EQ(DicScrollLines(m_engine, 10), 1u);
    EXPECT_EQ(DicGetTopLine(m_engine), 3);
    EXPECT_EQ(DicScrollLines(m_engine, 1), 0u);
    EXPECT_EQ(DicScrollLines(m_engine, -10), 1u);
    EXPECT_EQ(DicGetTopLine(m_engine), 0);
    EXPECT_EQ(DicScrollLines(m_engine, -1), 0u);
    // Without the clamp the limit is the last line itself, index 5, so the view may show blank
    // space below it.
    DicSetScrollClamp(m_engine, 0);
    EXPECT_EQ(DicScrollLines(m_engine, 10), 1u);
    EXPECT_EQ(DicGetTopLine(m_engine), 5);
}

TEST_F(SelectionTest, PinnedHeaderCountsTheGapOnceAtTheBoundary) {
    View(104, 100, 0, 8);
    DicSetPinnedHeader(m_engine, 1);
    ASSERT_EQ(Show16(u"%Kk\n%Ma\nb\nc\nd\ne\nf\ng"), kDicOk);
    DicScrollLines(m_engine, 2);
    EXPECT_EQ(DicLineAtY(Display(), 21), 0);  // header line with half the gap
    EXPECT_EQ(DicLineAtY(Display(), 23), 3);  // the first body line shown: 1 + top 2
    EXPECT_EQ(DicLineAtY(Display(), 41), 3);
    EXPECT_EQ(DicLineAtY(Display(), 43), 4);
}

TEST_F(SelectionTest, SelectionLinesAndReset) {
    View(64, 60);
    ASSERT_EQ(Show16(u"%Mhello world"), kDicOk);
    DicSelectRange(m_engine, 4, 6);
    std::int32_t first = -1;
    std::int32_t last = -1;
    EXPECT_EQ(DicGetSelectionLines(m_engine, &first, &last), 1u);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 1);
    DicClearView(m_engine);
    EXPECT_EQ(DicGetSelectionLines(m_engine, &first, &last), 0u);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(DicDrawEntry(m_engine), 1u);
}

}  // namespace
}  // namespace dictest
