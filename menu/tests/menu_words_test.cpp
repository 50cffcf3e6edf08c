// The movie's command words and their indexes.
#include "menu_words.h"
#include "movie_values.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Pins down two lookups of the menu host: between command words and their indexes, and from a flag
// name plus a set of device facts to the movie's answer. The words are checked in both directions,
// and fixed anchors are added because a table with two rows swapped would still pass the round
// trip. The flag tests fill MenuFacts by position and expect Y, N or no value. The tests share no
// state and need neither a device nor a window.
TEST(MenuWords, FortyDistinctWordsMapToTheirOwnIndex) {
    std::set<std::u16string> seen;
    for (int i = 0; i < kMenuWordCount; ++i) {
        const WCHAR* word = MenuCommandWord(i);
        ASSERT_NE(word, nullptr);
        EXPECT_TRUE(seen.insert(word).second);
        EXPECT_EQ(MenuCommandIndex(word), i);
    }
    EXPECT_EQ(MenuCommandWord(-1), nullptr);
    EXPECT_EQ(MenuCommandWord(kMenuWordCount), nullptr);
}

TEST(MenuWords, TheTableEndsAndCornersAreWhereTheShellExpectsThem) {
    struct Case {
        const WCHAR* word;
        int index;
    } cases[] = {
        {u"RUN_VIDEOS", 0},      {u"RUN_MUSIC", 1},          {u"RUN_DMB", 3},
        {u"RUN_ALPHABRAIN", 13}, {u"RUN_MANVIEW", 20},       {u"RUN_RECORDER", 24},
        {u"RUN_MICON", 31},      {u"RUN_DEVICESETTINGS", 37}, {u"RUN_POWEROFF", 39},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuCommandIndex(c.word), c.index);
}

// The match is exact: a changed case, a blank at either end, a letter too few or too many, an
// empty word and null each give -1.
TEST(MenuWords, OtherWordsAndOtherCasePostNothing) {
    const WCHAR* unknown[] = {u"RUN_NOTHING", u"run_music", u"Run_Music", u"RUN_MUSIC ",
                              u" RUN_MUSIC",  u"RUN_MUSI",  u"RUN_MUSICS", u"", nullptr};
    for (const WCHAR* word : unknown)
        EXPECT_EQ(MenuCommandIndex(word), -1);
}

TEST(MovieFlags, AnswersFollowModelBitsLanguageAndInstalledContent) {
    struct Case {
        const char* what;
        const WCHAR* name;
        MenuFacts facts;
        const WCHAR* value;
    } cases[] = {
        {"Korean system", u"OverseasVersion", {0, 18}, u"N"},
        {"English system", u"OverseasVersion", {0, 9}, u"Y"},
        {"DMB bit", u"VisibleDMB", {0x10, 9}, u"Y"},
        {"no DMB bit", u"VisibleDMB", {0xEF, 9}, u"N"},
        {"AlphaBrain there", u"VisibleAlpha", {0, 9, true}, u"Y"},
        {"AlphaBrain missing", u"VisibleAlpha", {0xFF, 9, false}, u"N"},
        {"VUZ Game there", u"VisibleVUZGame", {0, 9, false, true}, u"Y"},
        {"VUZ Game missing", u"VisibleVUZGame", {0, 9, true, false}, u"N"},
        {"Micon bit and updater", u"VisibleMicon", {0x40, 9, false, false, true}, u"Y"},
        {"Micon bit without updater", u"VisibleMicon", {0x40, 9, true, true, false}, u"N"},
        {"updater without Micon bit", u"VisibleMicon", {0xBF, 9, false, false, true}, u"N"},
    };
    for (const Case& c : cases) {
        // The masks isolate one bit: 0xEF is 0xFF without 0x10 and 0xBF is 0xFF without 0x40, so
        // an N there shows that no other low bit can take its place.
        auto value = MovieFlagValue(c.name, c.facts);
        ASSERT_TRUE(value.has_value()) << c.what;
        EXPECT_EQ(*value, c.value) << c.what;
    }
}

TEST(MovieFlags, OtherNamesHaveNoFlag) {
    // Each fact is set to yes here, so a name that slipped through to some flag would come back
    // with a value.
    for (const WCHAR* name : {u"visibledmb", u"VisibleDmb", u"setIconLocation", u"", u"X"})
        EXPECT_FALSE(MovieFlagValue(name, MenuFacts{0xFF, 9, true, true, true}).has_value());
    EXPECT_FALSE(MovieFlagValue(nullptr, MenuFacts{}).has_value());
}

}  // namespace
