// The menu as shown: variables hiding and showing entries, pages that continue on another
// screen, the saved arrangement, and tiles under a finger.
#include "menu_model.h"

#include <nemar/utf.h>
#include <winuser.h>

#include <gtest/gtest.h>

namespace {

using namespace menu_movie;

// The optional is handed on unchecked, so a text without the signature would give an empty model
// and not a failure here. Each call returns a fresh model with no variables set.
MenuModel Loaded(const char* text) {
    MenuModel model;
    model.Load(ParseMenuDescription(nemar::Utf8ToUtf16(text)));
    return model;
}

// Joins the screens in order, so it shows which entries are visible but not where one screen ends.
std::vector<std::u16string> Words(const MenuModel& model) {
    std::vector<std::u16string> words;
    for (const MenuScreen& screen : model.Screens())
        for (const MenuItem& item : screen.items) words.push_back(item.word);
    return words;
}

// Each page has one entry that is always shown and one with a condition, "=" on page A and "!=" on
// page B. With nothing set the screens are A with one entry and B with two.
constexpr char kMenu[] =
    "nemar-menu 1\ngrid 2x1\n"
    "page A\nitem RUN_VIDEOS V\nitem RUN_DMB D when VisibleDMB=Y\n"
    "page B\nitem RUN_GOSTOP G when OverseasVersion!=Y\nitem RUN_POWEROFF P\n";

TEST(MenuModel, VariablesHideAndShowEntries) {
    struct Case {
        const char16_t* dmb;
        const char16_t* overseas;
        std::vector<std::u16string> words;
    };
    // A variable never set reads as empty, so "=Y" fails and "!=Y" holds: RUN_DMB hides while
    // RUN_GOSTOP shows. In the last row "y" is not "Y", so RUN_DMB stays hidden, and the empty
    // value again lets RUN_GOSTOP through.
    const Case kCases[] = {
        {nullptr, nullptr, {u"RUN_VIDEOS", u"RUN_GOSTOP", u"RUN_POWEROFF"}},  // never set
        {u"Y", u"N", {u"RUN_VIDEOS", u"RUN_DMB", u"RUN_GOSTOP", u"RUN_POWEROFF"}},
        {u"N", u"Y", {u"RUN_VIDEOS", u"RUN_POWEROFF"}},
        {u"y", u"", {u"RUN_VIDEOS", u"RUN_GOSTOP", u"RUN_POWEROFF"}},  // values match exactly
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << (c.dmb ? "set" : "unset") << " "
                                        << (c.overseas ? nemar::Utf16ToUtf8(c.overseas) : "-"));
        MenuModel model = Loaded(kMenu);
        // Variables are set after the load, since loading clears them.
        if (c.dmb) model.SetVariable(u"VisibleDMB", c.dmb);
        if (c.overseas) model.SetVariable(u"OverseasVersion", c.overseas);
        EXPECT_EQ(Words(model), c.words);
    }
}

TEST(MenuModel, AFullPageContinuesOnTheNextScreenWithItsTitle) {
    MenuModel model = Loaded(kMenu);
    model.SetVariable(u"VisibleDMB", u"Y");
    model.SetVariable(u"OverseasVersion", u"N");
    ASSERT_EQ(model.Screens().size(), 2u);  // two tiles a screen
    model.SetVariable(u"VisibleDMB", u"N");
    // B's two entries fit one screen; A's one entry, another: a page never shares a screen.
    ASSERT_EQ(model.Screens().size(), 2u);
    EXPECT_EQ(model.Screens()[1].title, u"B");

    MenuModel crowded = Loaded("nemar-menu 1\ngrid 2x1\npage A\nitem A a\nitem B b\nitem C c\n");
    // Three entries at two a screen need two screens: a and b, then c alone under the same title.
    ASSERT_EQ(crowded.Screens().size(), 2u);
    EXPECT_EQ(crowded.Screens()[1].title, u"A");
    EXPECT_EQ(crowded.Screens()[1].items[0].word, u"C");
}

TEST(MenuModel, ThePageShownStaysWhenEntriesComeAndGo) {
    MenuModel model = Loaded(kMenu);  // screens: A (V), B (G, P)
    ASSERT_TRUE(model.GoTo(1));
    // This hides RUN_GOSTOP but leaves RUN_POWEROFF, so page B still has a screen.
    model.SetVariable(u"OverseasVersion", u"Y");
    EXPECT_EQ(model.Screens()[model.Current()].title, u"B");

    // A page before it grows by a screen: the shown page moves along.
    MenuModel growing = Loaded("nemar-menu 1\ngrid 1x1\npage A\nitem A a\nitem B b when X=Y\n"
                               "page B\nitem C c\n");
    // At one tile a screen, B is screen 1 while b is hidden. Once X is Y the screens are a, b, c,
    // and B is screen 2. The model must follow the page; keeping the number 1 would show A.
    ASSERT_TRUE(growing.GoTo(1));
    growing.SetVariable(u"X", u"Y");
    EXPECT_EQ(growing.Current(), 2);
    EXPECT_EQ(growing.Screens()[growing.Current()].title, u"B");

    // Its last entry gone, the page goes, and the screen before it shows.
    MenuModel shrinking = Loaded("nemar-menu 1\npage A\nitem A a\npage B\nitem B b when X=Y\n");
    // Page B has no screen until X is Y, so this must come before GoTo(1), which refuses a screen
    // that is not there.
    shrinking.SetVariable(u"X", u"Y");
    ASSERT_TRUE(shrinking.GoTo(1));
    shrinking.SetVariable(u"X", u"N");
    EXPECT_EQ(shrinking.Current(), 0);
    EXPECT_FALSE(shrinking.GoTo(1));
}

// The saved form is a screen number counted from 0, followed by a bar.
TEST(MenuModel, TheSavedArrangementNamesTheScreen) {
    struct Case {
        const char16_t* saved;
        int screen;
    };
    // kMenu has two screens here, so only 0 and 1 are accepted. "2|" falls back to screen 0 and is
    // not pulled in to the last screen.
    const Case kCases[] = {
        {u"0|", 0}, {u"1|", 1}, {u"2|", 0},  // past the last screen
        {u"1", 0},                          // no bar
        {u"|", 0},  {u"x1|", 0}, {u"", 0}, {u"99999|", 0}, {u"-1|", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.saved));
        MenuModel model = Loaded(kMenu);
        model.SetVariable(kIconLocationVariable, c.saved);
        EXPECT_EQ(model.Current(), c.screen);
        // The text is kept as given even when the number in it is refused.
        EXPECT_EQ(model.Variable(kIconLocationVariable), c.saved);
    }
    MenuModel model = Loaded(kMenu);
    ASSERT_TRUE(model.GoTo(1));
    // The model writes the same form it reads, and follows GoTo without the variable being set.
    EXPECT_EQ(model.IconLocation(), u"1|");
}

TEST(MenuModel, AskedVariablesAreTheConditionsAndTheArrangement) {
    MenuModel model = Loaded(kMenu);
    // Condition variables come first, in order of first use in the text, and the arrangement comes
    // last.
    EXPECT_EQ(model.QuestionVariables(),
              (std::vector<std::u16string>{u"VisibleDMB", u"OverseasVersion", u"setIconLocation"}));
    MenuModel none;
    // Loading no description is allowed. Nothing is asked then, not even for the arrangement.
    none.Load(std::nullopt);
    EXPECT_TRUE(none.QuestionVariables().empty());
}

TEST(MenuModel, ANewMovieForgetsTheOldVariables) {
    MenuModel model = Loaded(kMenu);
    model.SetVariable(u"VisibleDMB", u"Y");
    // The same text is loaded again, so the change can come only from the forgotten variable:
    // RUN_DMB hides again and three entries remain. Whoever loads a movie has to set its variables
    // anew.
    model.Load(ParseMenuDescription(nemar::Utf8ToUtf16(kMenu)));
    EXPECT_EQ(model.Variable(u"VisibleDMB"), u"");
    EXPECT_EQ(Words(model).size(), 3u);
}

TEST(MenuModel, TilesLieInTheGridWithoutOverlapAndAnswerTouches) {
    MenuModel model = Loaded(
        "nemar-menu 1\ngrid 4x2\nitem A a\nitem B b\nitem C c\nitem D d\nitem E e\n");
    // Runs over all 4 x 2 = 8 slots although only five have entries, because places must be sound
    // for empty slots too.
    for (int slot = 0; slot < 8; ++slot) {
        RECT tile = model.TileRect(slot);
        SCOPED_TRACE(slot);
        EXPECT_GE(tile.left, kGridArea.left);
        EXPECT_GE(tile.top, kGridArea.top);
        EXPECT_LE(tile.right, kGridArea.right);
        EXPECT_LE(tile.bottom, kGridArea.bottom);
        // Comparing only with lower slots covers each pair once, 28 in all.
        for (int other = 0; other < slot; ++other) {
            RECT overlap, second = model.TileRect(other);
            // IntersectRect returns zero when the rectangles share no area. Tiles that merely
            // touch at an edge would pass, since right and bottom lie outside a RECT.
            EXPECT_FALSE(IntersectRect(&overlap, &tile, &second)) << "with " << other;
        }
    }
    RECT fifth = model.TileRect(4);
    EXPECT_EQ(model.SlotAt({fifth.left + 1, fifth.top + 1}), 4);
    EXPECT_EQ(model.SlotAt({fifth.right, fifth.top + 1}), std::nullopt);  // the gap
    RECT sixth = model.TileRect(5);  // no sixth entry
    // The point is inside the sixth tile's place, yet no slot answers: a touch needs an entry as
    // well as a place.
    EXPECT_EQ(model.SlotAt({sixth.left + 5, sixth.top + 5}), std::nullopt);
    EXPECT_EQ(model.ItemInSlot(4)->word, u"E");
    // A slot past the last entry and a negative one both give null, so callers must test the
    // pointer before using it.
    EXPECT_EQ(model.ItemInSlot(5), nullptr);
    EXPECT_EQ(model.ItemInSlot(-1), nullptr);
}

}  // namespace
