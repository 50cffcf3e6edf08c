// Stepping through a shown entry by visible character and finding a pattern in its body.
#include "display_test_support.h"

#include "engine/dic_display_selection.h"
#include "engine/dic_text_step.h"

#include <string>

namespace dictest {
namespace {

class DicTextStepTest : public DisplayTest {
protected:
    std::string Selected8() const {
        const DicDisplay* d = Display();
        const auto* text = static_cast<const char*>(d->text);
        return std::string(text + d->selection.start, text + d->selection.end);
    }
    std::u16string Selected16() const {
        const DicDisplay* d = Display();
        const auto* text = static_cast<const char16_t*>(d->text);
        return std::u16string(text + d->selection.start, text + d->selection.end);
    }
};

TEST_F(DicTextStepTest, FindsForwardAndBackwardWithoutCase) {
    ASSERT_EQ(Show8("%Kcat%M\nthe Cat sat on the mat%Band CAT%b"), kDicOk);
    ASSERT_EQ(DicFindBodyStart(m_engine), 0);
    ASSERT_EQ(DicFindNextInEntry(m_engine, "cat"), kDicFindFound);
    EXPECT_EQ(Selected8(), "Cat");
    ASSERT_EQ(DicFindNextInEntry(m_engine, "cat"), kDicFindFound);
    EXPECT_EQ(Selected8(), "CAT");
    EXPECT_EQ(DicFindNextInEntry(m_engine, "cat"), kDicFindNotFound);
    EXPECT_EQ(Selected8(), "CAT");

    // Backward from the text's end (no find position): the last one.
    Display()->findStart = 0;
    Display()->findEnd = 0;
    ASSERT_EQ(DicFindPreviousInEntry(m_engine, "CaT"), kDicFindFound);
    EXPECT_EQ(Selected8(), "CAT");
    ASSERT_EQ(DicFindPreviousInEntry(m_engine, "cat"), kDicFindFound);
    EXPECT_EQ(Selected8(), "Cat");
    EXPECT_EQ(DicFindPreviousInEntry(m_engine, "cat"), kDicFindNotFound);
    // The headword before %M is never searched.
    EXPECT_EQ(std::string(static_cast<const char*>(Display()->text)).find("%Kcat"), 0u);
}

TEST_F(DicTextStepTest, FreshlyShownEntryFindsFromItsBody) {
    // The headword section holds "cat" too: a find never looks there.
    ASSERT_EQ(Show8("%Kcat%M\nthe cat sat"), kDicOk);
    const DicDisplay* d = Display();
    EXPECT_EQ(d->findStart, 7u);  // just after %M
    EXPECT_EQ(d->findEnd, 7u);
    EXPECT_EQ(DicHasSelection(m_engine), 0u);
    // Nothing lies before the body's start.
    EXPECT_EQ(DicFindPreviousInEntry(m_engine, "cat"), kDicFindNotFound);
    EXPECT_EQ(d->findStart, 7u);
    ASSERT_EQ(DicFindNextInEntry(m_engine, "cat"), kDicFindFound);
    EXPECT_EQ(d->findStart, 12u);
    EXPECT_EQ(d->findEnd, 15u);
    EXPECT_EQ(Selected8(), "cat");
    EXPECT_EQ(DicFindPreviousInEntry(m_engine, "the"), kDicFindFound);
    EXPECT_EQ(Selected8(), "the");

    // The pen moves the selection, not the place a find goes on from.
    DicSetViewRect(m_engine, 0, 0, 200, 200, 0, 0, 1);
    DicPenDown(m_engine, 3, 3);
    EXPECT_EQ(DicHasSelection(m_engine), 0u);
    ASSERT_EQ(DicFindNextInEntry(m_engine, "cat"), kDicFindFound);
    EXPECT_EQ(d->findStart, 12u);

    // The next entry starts over at its own body; so does a re-layout for new display flags.
    ASSERT_EQ(Show8("%Kdog%M%Bbody%b dog"), kDicOk);
    EXPECT_EQ(d->findStart, 7u);
    ASSERT_EQ(DicFindNextInEntry(m_engine, "dog"), kDicFindFound);
    EXPECT_EQ(d->findStart, 16u);
    ASSERT_EQ(DicSetDisplayFlags(m_engine, 0x1FFF3, 1, 1), kDicOk);
    EXPECT_EQ(d->findStart, 7u);
    EXPECT_EQ(d->findEnd, 7u);

    // Text without a body has no place to start.
    ASSERT_EQ(Show8("just text"), kDicOk);
    EXPECT_EQ(d->findStart, 0u);
    EXPECT_EQ(d->findEnd, 0u);
}

TEST_F(DicTextStepTest, MatchSpansATagAndSkipsHiddenText) {
    ASSERT_EQ(Show8("%M\nab%Bcd%b %C1secret%c1 x%Usecret"), kDicOk);
    ASSERT_EQ(DicFindBodyStart(m_engine), 0);
    ASSERT_EQ(DicFindNextInEntry(m_engine, "bc"), kDicFindFound);
    EXPECT_EQ(Selected8(), "b%Bc");
    ASSERT_EQ(DicFindBodyStart(m_engine), 0);
    EXPECT_EQ(DicFindNextInEntry(m_engine, "secret"), kDicFindFound);  // the one after "%U"
    EXPECT_EQ(Selected8(), "secret");
    EXPECT_GT(Display()->selection.start, 20u);
}

TEST_F(DicTextStepTest, HiddenSectionsAreNotSearched) {
    struct Case {
        std::uint32_t flags;
        std::uint32_t start;  // where "secret" is found
    };
    // "%M\nsee %Esecret%e secret": the %E section's word is at 9, the plain one at 18.
    for (const Case& c : {Case{0x1FFF7, 9}, Case{0x1F7F7, 18}}) {
        SCOPED_TRACE(c.flags);
        DicSetDisplayFlags(m_engine, c.flags, 1, 0);
        ASSERT_EQ(Show8("%M\nsee %Esecret%e secret"), kDicOk);
        ASSERT_EQ(DicFindNextInEntry(m_engine, "secret"), kDicFindFound);
        EXPECT_EQ(Display()->selection.start, c.start);
        // Backward from the text's end finds the plain word either way.
        Display()->findStart = Display()->findEnd = 0;
        ASSERT_EQ(DicFindPreviousInEntry(m_engine, "secret"), kDicFindFound);
        EXPECT_EQ(Display()->selection.start, 18u);
    }
}

TEST_F(DicTextStepTest, WideTextAndRefusals) {
    ASSERT_EQ(Show16(u"%Kx%M\ncaf\u00e9 CAF\u00c9 caf\u00c9"), kDicOk);
    ASSERT_EQ(DicFindBodyStart(m_engine), 0);
    ASSERT_EQ(DicFindNextInEntry(m_engine, u"CAF\u00c9"), kDicFindFound);
    EXPECT_EQ(Selected16(), u"CAF\u00c9");  // no case folding beyond ASCII
    EXPECT_EQ(DicFindNextInEntry(m_engine, u""), kDicFindNoPattern);
    EXPECT_EQ(DicFindNextInEntry(m_engine, nullptr), kDicFindNoPattern);
    EXPECT_EQ(DicFindNextInEntry(nullptr, u"x"), kDicFindBadEngine);
    EXPECT_EQ(DicFindBodyStart(nullptr), -1);

    ASSERT_EQ(Show16(u"no body here"), kDicOk);
    Display()->selection.start = 3;
    Display()->selection.end = 5;
    EXPECT_EQ(DicFindNextInEntry(m_engine, u"body"), kDicFindNoBody);
    EXPECT_EQ(Display()->selection.start, 3u);
    EXPECT_EQ(DicFindBodyStart(m_engine), -2);
    EXPECT_EQ(Display()->findStart, 0u);
    EXPECT_EQ(Display()->selection.start, 3u);
}

TEST_F(DicTextStepTest, SteppingOverTagsAndEscapes) {
    ASSERT_EQ(Show8("a%M%Kb%U161?c%Bd"), kDicOk);
    const char* text = static_cast<const char*>(Display()->text);
    EXPECT_EQ(DicStepForward(m_engine, text), text + 5);        // a -> b, past %M%K
    EXPECT_EQ(DicStepForward(m_engine, text + 5), text + 12);   // b -> c, past the escape
    EXPECT_EQ(DicStepForward(m_engine, text + 12), text + 15);  // c -> d, past %B
    EXPECT_EQ(DicStepBackward(m_engine, text + 5, text), text + 2);  // one tag per call: the M
    EXPECT_EQ(DicStepBackward(m_engine, text + 12, text), text + 5);  // before the escape
    EXPECT_EQ(DicStepBackward(m_engine, text + 1, text), text);
    EXPECT_EQ(DicStepBackward(m_engine, text, text), nullptr);
    EXPECT_EQ(DicStepForward(m_engine, nullptr), nullptr);
}

TEST(DicPatternTest, ShiftTables) {
    EXPECT_EQ(DicPatternLastIndexOf("abcab", 'B', 4), 4);
    EXPECT_EQ(DicPatternLastIndexOf("abcab", 'b', 3), 1);
    EXPECT_EQ(DicPatternLastIndexOf("abcab", 'z', 4), -1);
    EXPECT_EQ(DicPatternIndexOf("abcab", 'A', 1), 3);
    EXPECT_EQ(DicPatternIndexOf("abcab", 'z', 0), 5);
    EXPECT_EQ(DicPatternIndexOfW(u"abc", u'C', 0), 2);
    EXPECT_EQ(DicPatternPrefixShift("abab", 4, 2), 2);
    EXPECT_EQ(DicPatternPrefixShift("abcd", 4, 2), 4);
    EXPECT_EQ(DicCharEqualsNoCase('q', 'Q'), 1);
    EXPECT_EQ(DicCharEqualsNoCase('[', '{'), 0);
    EXPECT_EQ(DicWcharEqualsNoCase(u'\u00e9', u'\u00c9'), 0);
}

}  // namespace
}  // namespace dictest
