// The markup tags and the parse pass: tag recognition, shown sections, style records, words,
// paragraphs, bracket pairs and the limits of the pass.
#include "engine/dic_markup_parse.h"
#include "engine/dic_markup_style.h"
#include "tests/display_test_support.h"

#include <gtest/gtest.h>

namespace dictest {
namespace {

class MarkupTest : public DisplayTest {};

struct FindTagCase {
    const char* text;
    bool utf16;
    std::uint32_t tag;
    int opening;
};

TEST_F(MarkupTest, FindTagRecognisesOpeningAndClosingTexts) {
    const FindTagCase cases[] = {
        {"%B", false, 20, 1},    {"%b", false, 20, 0},   {"%L07x", false, 42, 1},
        {"%l07", false, 42, 0},  {"%W6", false, 28, 1},  {"%M", false, 4, 1},
        {"%m", false, 52, 0},    {"%U12?", false, 0, 1}, {"%Uab?", false, 52, 0},
        {"%Uab?", true, 0, 1},   {"%%", false, 52, 0},   {"%L0", false, 52, 0},
        {"%z7", true, 38, 0},    {"%", false, 52, 0},    {"x%B", false, 52, 0},
    };
    for (const FindTagCase& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.utf16) {
            std::u16string text;
            for (const char* p = c.text; *p; ++p)
                text += static_cast<char16_t>(*p);
            Show16(text);
        } else {
            Show8(c.text);
        }
        int opening = -1;
        EXPECT_EQ(DicTagAt(Display(), 0, &opening), c.tag);
        EXPECT_EQ(opening, c.opening);
    }
}

TEST_F(MarkupTest, TagShownFollowsTheFlagBits) {
    struct Case {
        std::uint32_t tag;
        std::uint32_t bit;
    };
    const Case cases[] = {{1, 0x2},     {2, 0x1},     {3, 0x4},     {4, 0x10},   {37, 0x20},
                          {38, 0x40},   {39, 0x80},   {40, 0x200},  {41, 0x400}, {42, 0x400},
                          {43, 0x800},  {44, 0x1000}, {45, 0x2000}, {46, 0x4000}, {47, 0x8000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(DicTagShown(c.bit, c.tag), 1);
        EXPECT_EQ(DicTagShown(0xFFFF & ~c.bit, c.tag), 0);
    }
    EXPECT_EQ(DicTagShown(0xFFFF, 48), 0);
    EXPECT_EQ(DicTagShown(0x1, 20), 1);
    EXPECT_EQ(DicTagShown(0, 20), 0);
}

TEST_F(MarkupTest, ClosingTagRestoresTheStyleBeforeTheLastOpening) {
    // %B opens bold, %E opens the %E style; a closing %b (another kind) pops one level anyway.
    ASSERT_EQ(Show8("%Ma%Bb%Ec%bd%ee"), kDicOk);
    const DicFontInfoTable* t = Display()->styleTable;
    ASSERT_EQ(t->count, 5u);
    EXPECT_EQ(t->records[0].tag, 4u);  // %M
    EXPECT_EQ(t->records[1].style, kDicStyleBold);
    EXPECT_EQ(t->records[2].tag, 43u);
    EXPECT_EQ(t->records[2].font, 14);
    EXPECT_EQ(t->records[2].textColor, MarkColor(9));
    // After %b: the style in force before %E, i.e. bold body text.
    EXPECT_EQ(t->records[3].start, 9u);
    EXPECT_EQ(t->records[3].style, kDicStyleBold);
    EXPECT_EQ(t->records[3].font, 13);
    EXPECT_EQ(t->records[4].tag, 4u);
    EXPECT_EQ(t->records[4].style, 0u);
    EXPECT_EQ(t->records[5].start, Display()->textLength);
}

TEST_F(MarkupTest, ParseResultsOfBrokenMarkup) {
    struct Case {
        std::string text;
        DicStatus result;
    };
    std::string deep = "%M";
    for (int i = 0; i < 31; ++i)
        deep += "%B";
    std::string thirty = "%M";
    for (int i = 0; i < 29; ++i)
        thirty += "%B";
    const Case cases[] = {
        {"ab%b", kDicErrUnbalancedTag},
        {"%Mab%b%b", kDicErrUnbalancedTag},
        {"%Mab%b", kDicOk},  // %M opened a level of its own
        {deep + "x", kDicErrTagStack},
        {thirty + "x", kDicOk},
        {"%Mab%U12", kDicOk},  // an escape cut by the text's end
        {"%M%U", kDicOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Show8(c.text), c.result);
        if (c.result != kDicOk) {
            EXPECT_EQ(Display()->laidOutLines, 0);
        }
    }
}

TEST_F(MarkupTest, StyleRecordLimitIsExactlyFourThousand) {
    std::string text = "%M";  // one record
    for (int i = 0; i < 1999; ++i)
        text += "%Ba%b";  // two records each: 3999 in all
    EXPECT_EQ(Show8(text + "%Tx"), kDicOk);
    EXPECT_EQ(Display()->styleTable->count, 4000u);
    EXPECT_EQ(Display()->styleTable->records[4000].start, Display()->textLength);
    EXPECT_EQ(Show8(text + "%Tx%t"), kDicErrTooManyTags);
}

TEST_F(MarkupTest, WordLimitStopsWithTooManyWords) {
    std::string text = "%M";
    for (int i = 0; i < 9800; ++i)
        text += "a ";
    EXPECT_EQ(Show8(text), kDicOk);
    EXPECT_EQ(Display()->wordTable->count, 9800u);
    EXPECT_EQ(Show8(text + "b"), kDicErrTooManyWords);
    EXPECT_EQ(Display()->wordTable->count, 9800u);
}

TEST_F(MarkupTest, WordsFollowScriptsEscapesAndSections) {
    DicSetDisplayFlags(m_engine, 0x1FFF7 & ~0x800u, 1, 0);  // %E hidden
    // Latin, Hangul, a letter escape inside a word, digits end words, %P and hidden %E give none.
    ASSERT_EQ(Show16(u"%Khead%Ppron\n%Mword\uD55C\uAE00 x%U11?y 42z %Ehid%e end"), kDicOk);
    const std::vector<std::u16string> expected = {
        u"head", u"word", u"\uD55C\uAE00", u"x%U11?y", u"z", u"end"};
    EXPECT_EQ(Words16(), expected);
    EXPECT_EQ(Display()->wordTable->firstBody, 1u);
    EXPECT_EQ(Display()->paragraphs.count, 2u);
    EXPECT_EQ(Display()->paragraphs.headerCount, 1u);
}

TEST_F(MarkupTest, EscapeBeforeALetterInCodePageTextIsOrdinaryText) {
    ASSERT_EQ(Show8("%M%Uab"), kDicOk);
    const DicEntryWordTable* w = Display()->wordTable;
    ASSERT_EQ(w->count, 1u);
    EXPECT_EQ(w->words[0].start, 3u);  // "Uab": '%' is no letter
    EXPECT_EQ(w->words[0].end, 6u);
    ASSERT_EQ(Show16(u"%M%Uab"), kDicOk);
    // In UTF-16 text "%U" starts an escape: "%Ua" (code 0, the letter "A") and 'b' form the
    // word.
    EXPECT_EQ(Display()->wordTable->count, 1u);
    EXPECT_EQ(Display()->wordTable->words[0].start, 2u);
    EXPECT_EQ(Display()->wordTable->words[0].end, 6u);
}

TEST_F(MarkupTest, StyleTagsSplitWordsOnlyWhenAsked) {
    ASSERT_EQ(Show8("%Mab%Bcd%b"), kDicOk);
    EXPECT_EQ(Display()->wordTable->count, 2u);
    DicSetStyleBreaksWords(m_engine, 0, 1);
    EXPECT_EQ(Display()->wordTable->count, 1u);
    EXPECT_EQ(Display()->wordTable->words[0].end, 10u);
}

TEST_F(MarkupTest, BracketsPairUnlessOpenedAtTheFirstPosition) {
    ASSERT_EQ(Show16(u"(a) b (c [d) e]"), kDicOk);
    const DicBracketTable& b = Display()->brackets;
    // "(a)" starts at 0 and is dropped; "(c [d)" pairs ( with ), "[d) e]" pairs [ with ].
    ASSERT_EQ(b.count, 2u);
    EXPECT_EQ(b.entries[0].open, 6u);
    EXPECT_EQ(b.entries[0].close, 11u);
    EXPECT_EQ(b.entries[1].open, 9u);
    EXPECT_EQ(b.entries[1].close, 14u);
}

TEST_F(MarkupTest, ParagraphAndBracketDirectionsFollowTheirWords) {
    // An Arabic paragraph, then a Latin one with a bracket around Arabic text.
    ASSERT_EQ(Show16(u"\u0643\u062A\u0628 (\u0628)\nab (\u0643) cd"), kDicOk);
    const DicParagraphTable& p = Display()->paragraphs;
    ASSERT_EQ(p.count, 2u);
    EXPECT_EQ(p.entries[0].direction, -1);
    EXPECT_EQ(p.entries[1].direction, 1);
    const DicBracketTable& b = Display()->brackets;
    ASSERT_EQ(b.count, 2u);
    EXPECT_EQ(b.entries[0].direction, -1);  // between two Arabic words
    EXPECT_EQ(b.entries[1].direction, -1);  // "ab" before, the Arabic word right after it
}

TEST_F(MarkupTest, SeparatorTagsInsideW6BecomeABar) {
    ASSERT_EQ(Show8("%M%W6%W8a%w8%W9b%w9%w6"), kDicOk);
    const std::string text(static_cast<const char*>(Display()->text), Display()->textLength);
    EXPECT_EQ(text, "%M%W6%W8a   |  b%w9%w6");
}

TEST_F(MarkupTest, TagCountersCountTheirOpeningTags) {
    ASSERT_EQ(Show8("%M%Z7a%z7%Z7b%z7%Ec%e%Dd%d"), kDicOk);
    EXPECT_EQ(DicGetTagCount(m_engine, 0), 2);
    EXPECT_EQ(DicGetTagCount(m_engine, 1), 1);
    EXPECT_EQ(DicGetTagCount(m_engine, 2), 0);
    EXPECT_EQ(DicGetTagCount(m_engine, 3), 1);
    EXPECT_EQ(DicGetTagCount(m_engine, 4), -1);
}

}  // namespace
}  // namespace dictest
