// The menu movie's command words and the indexes the shell receives for them.
#include "device/menu_command_words.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A word listed twice fails at the set as well as at the index, so the failure shows which of the
// two went wrong.
TEST(MenuWords, FortyDistinctWordsMapToTheirOwnIndex) {
    std::set<std::u16string> seen;
    for (int i = 0; i < kMenuCommandCount; ++i) {
        const WCHAR* word = MenuCommandWord(i);
        ASSERT_NE(word, nullptr);
        EXPECT_TRUE(seen.insert(word).second);
        EXPECT_EQ(MenuCommandIndex(word), i);
    }
    // Both positions just outside the range give null.
    EXPECT_EQ(MenuCommandWord(-1), nullptr);
    EXPECT_EQ(MenuCommandWord(kMenuCommandCount), nullptr);
}

// The round trip above would still pass if two rows changed places; these pairs pin the numbers
// themselves.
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

// The lookup is exact: another case, a space at either end, a letter missing or a letter added
// gives -1, and so do the empty string and null.
TEST(MenuWords, OtherWordsAndOtherCasePostNothing) {
    const WCHAR* unknown[] = {u"RUN_NOTHING", u"run_music", u"Run_Music", u"RUN_MUSIC ",
                              u" RUN_MUSIC",  u"RUN_MUSI",  u"RUN_MUSICS", u"", nullptr};
    for (const WCHAR* word : unknown)
        EXPECT_EQ(MenuCommandIndex(word), -1);
}

}  // namespace
