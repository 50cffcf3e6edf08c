// The answers the menu host gives the movie's flag questions.
#include "movie_values.h"

#include <gtest/gtest.h>

namespace {

// Checks MovieFlagValue on its own, as a function of a flag name and a MenuFacts value, with no
// device behind it. One table covers the names it knows, each with facts that give Y and facts
// that give N, and the second test covers names that must give no value at all.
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
        auto value = MovieFlagValue(c.name, c.facts);
        // Stops the test before the next line dereferences an empty optional.
        ASSERT_TRUE(value.has_value()) << c.what;
        EXPECT_EQ(*value, c.value) << c.what;
    }
}

TEST(MovieFlags, OtherNamesHaveNoFlag) {
    for (const WCHAR* name : {u"visibledmb", u"VisibleDmb", u"setIconLocation", u"", u"X"})
        EXPECT_FALSE(MovieFlagValue(name, MenuFacts{0xFF, 9, true, true, true}).has_value());
    // A null name has to be answered like an unknown one, with no value, and must not be read.
    EXPECT_FALSE(MovieFlagValue(nullptr, MenuFacts{}).has_value());
}

}  // namespace
