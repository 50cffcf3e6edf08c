// Opening database entries into the display: the loaded entry is parsed and laid out, its
// headword masked when the flags ask for it, a note appended, and a failed load shows nothing.
#include "engine/dic_display_open.h"
#include "engine/dic_display_scroll.h"
#include "engine/dic_text_step.h"
#include "tests/display_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace dictest {
namespace {

// Puts a small database behind the display fixture, so entries reach the screen through the
// engine's own loading instead of being handed over as text.
class DisplayOpenTest : public DisplayTest {
protected:
    // Adds three entries numbered 1 to 3. With two to a block, "cat" lands in a second entry block
    // and a second SUID block. The helper returns void because the ASSERT macros need that.
    void AddEntries(std::uint16_t id, std::uint8_t charset) {
        DatabaseSpec spec;
        spec.databaseId = id;
        spec.charset = charset;
        spec.headwordsPerBlock = 3;
        spec.entriesPerBlock = 2;
        spec.suidRecordsPerBlock = 2;
        spec.subTables.resize(1);
        spec.subTables[0].entries = {{u"ant", u"%Kant%M\nan ant works", 0},
                                     {u"bear", u"%Kbear%M\nthe bear sleeps", 0},
                                     {u"cat", u"%Kcat%M\na small pet", 0}};
        ASSERT_EQ(Add(u"e.dic", spec), kDicOk);
    }

    // Builds the result record a search would hand over. Zeroing it first terminates the headword,
    // as only the encoded bytes are copied in; the headword must fit the field.
    DicResultEntry Record(const std::u16string& headword, std::uint32_t locator,
                          std::uint8_t charset) {
        DicResultEntry entry{};
        const auto bytes = EncodeText(headword, charset);
        std::memcpy(entry.headword, bytes.data(), bytes.size());
        entry.locator = locator;
        return entry;
    }
};

TEST_F(DisplayOpenTest, OpenedEntryIsLaidOutWithItsHeader) {
    View(204, 100);
    AddEntries(0x600, 0);
    const DicResultEntry record = Record(u"bear", 2, 0);
    ASSERT_EQ(DicOpenEntry(m_engine, 0x600, &record), kDicOk);
    EXPECT_EQ(DicGetEntryDatabase(m_engine), 0x600u);
    // %M starts a paragraph of its own: the header is the %K line.
    const std::vector<std::u16string> lines = {u"%Kbear", u"%M\n", u"%Z7the bear sleeps%z7"};
    EXPECT_EQ(Lines16(), lines);
    EXPECT_EQ(DicGetHeaderLines(m_engine), 1);
    EXPECT_EQ(std::memcmp(&Display()->entry, &record, sizeof record), 0);
}

TEST_F(DisplayOpenTest, HeadwordIsMaskedUnlessTheFlagKeepsIt) {
    View(204, 100);
    AddEntries(0x600, 0);
    DicSetDisplayFlags(m_engine, 0xFFF7, 1, 0);  // bit 0x10000 clear: mask
    const DicResultEntry record = Record(u"bear", 2, 0);
    ASSERT_EQ(DicOpenEntry(m_engine, 0x600, &record), kDicOk);
    // One asterisk stands for each letter, so the masked text keeps its length.
    EXPECT_EQ(Lines16().back(), u"%Z7the **** sleeps%z7");
    // Setting the bit reloads the entry unmasked.
    ASSERT_EQ(DicSetDisplayFlags(m_engine, 0x1FFF7, 1, 1), kDicOk);
    EXPECT_EQ(Lines16().back(), u"%Z7the bear sleeps%z7");
}

// The headword "bear" stands in the header as well as in the body, so a search from the top of the
// text would stop at the wrong one.
TEST_F(DisplayOpenTest, FindInAnOpenedEntryStartsAfterItsHeadword) {
    View(204, 100);
    AddEntries(0x600, 0);
    const DicResultEntry record = Record(u"bear", 2, 0);
    ASSERT_EQ(DicOpenEntry(m_engine, 0x600, &record), kDicOk);
    const auto* text = static_cast<const char16_t*>(Display()->text);
    const std::u16string whole(text, text + Display()->textLength);
    // The position just past the two characters of %M, where the body begins.
    const auto body = static_cast<std::uint32_t>(whole.find(u"%M") + 2);
    EXPECT_EQ(Display()->findStart, body);
    // Upper case finds the lower-case word, so the search ignores case.
    ASSERT_EQ(DicFindNextInEntry(m_engine, u"BEAR"), kDicFindFound);
    EXPECT_EQ(Display()->selection.start, whole.find(u"bear sleeps"));
    EXPECT_EQ(Display()->findStart, whole.find(u"bear sleeps"));
    // The find start now sits on the match itself, yet the next search neither returns it again
    // nor wraps round to the headword.
    EXPECT_EQ(DicFindNextInEntry(m_engine, u"bear"), kDicFindNotFound);
}

TEST_F(DisplayOpenTest, NoteIsAppendedAsAnESection) {
    View(404, 100);
    AddEntries(0x600, 0);
    const DicResultEntry record = Record(u"cat", 3, 0);
    const std::u16string note = u"mine";
    // The length is in bytes, two for each UTF-16 unit: "mine" gives 8.
    std::uint32_t length = static_cast<std::uint32_t>(note.size() * 2);
    ASSERT_EQ(DicAppendEntryNote(m_engine, 0x600, &record, note.c_str(), &length), kDicOk);
    EXPECT_EQ(length, 8u);
    EXPECT_EQ(Lines16().back(), u"%Emine%e");
}

// Opens a good entry first, so that there is something on display for the failed load to clear.
TEST_F(DisplayOpenTest, FailedLoadShowsNothing) {
    View(204, 100);
    AddEntries(0x600, 0);
    const DicResultEntry good = Record(u"ant", 1, 0);
    ASSERT_EQ(DicOpenEntry(m_engine, 0x600, &good), kDicOk);
    const DicResultEntry absent = Record(u"zzz", 77, 0);
    EXPECT_NE(DicOpenEntry(m_engine, 0x600, &absent), kDicOk);
    EXPECT_EQ(DicGetEntryDatabase(m_engine), kDicNoEntryId);
    // Drawing with no entry loaded is allowed and still returns 1.
    EXPECT_EQ(DicDrawEntry(m_engine), 1u);
    EXPECT_EQ(DicOpenEntry(m_engine, 0x600, nullptr), kDicErrNullArgument);
}

TEST_F(DisplayOpenTest, CodePageEntryDrawsBytes) {
    View(204, 100);
    AddEntries(0x100, 4);
    const DicResultEntry record = Record(u"ant", 1, 4);
    ASSERT_EQ(DicOpenEntry(m_engine, 0x100, &record), kDicOk);
    // Drops anything recorded while the entry was opened, leaving only the draws of the call
    // below.
    m_draw.Clear();
    DicResetView(m_engine, 1);
    DicDrawEntry(m_engine);
    // Tags are not drawn. At 16 pixels a line the text starts at y 2, 18 and 34; the middle line
    // holds only %M and its line feed, so nothing is drawn at 18.
    const std::vector<std::string> expected = {"2,2:ant", "2,34:an ant works"};
    EXPECT_EQ(m_draw.TextDraws(), expected);
    EXPECT_EQ(m_draw.calls.back().kind, DrawCall::Text8);
}

}  // namespace
}  // namespace dictest
