// The advance and previous walks over list 0: repeat and its end of list, marked and
// unreadable items, the reshuffle at the wrap, and the previous key's give-up rules.
#include "player/track_choice.h"

#include "fake_list_provider.h"

#include <gtest/gtest.h>

namespace tunora {
namespace {

using testing::FakeListProvider;

class TrackChoiceTest : public ::testing::Test {
protected:
    // Leaves a, b and c at indexes 0, 1 and 2, so index 2 is the end of the list in the tests
    // below.
    void SetUp() override { lists.Fill(0, {u"\\M\\a.mp3", u"\\M\\b.mp3", u"\\M\\c.mp3"}); }
    FakeListProvider lists;
};

TEST_F(TrackChoiceTest, AdvanceCases) {
    struct Case {
        const char* name;
        int old;
        DWORD repeat;
        bool manual;
        std::vector<int> marked;
        bool found;
        int index;
        bool play;
    };
    // Two rows traced: with old item 1 and marks on 0 and 2, the walk tries 2, 0 and then 1, comes
    // back to the old item, and repeat 2 clears play even though manual is true. With old item 2,
    // repeat 2 and no marks it lands on 0, where manual decides whether play stays set.
    const std::vector<Case> kCases = {
        {"next item", 0, 0, false, {}, true, 1, true},
        {"repeat all wraps and plays", 2, 0, false, {}, true, 0, true},
        {"repeat off stops at the end", 2, 2, false, {}, true, 0, false},
        {"repeat off, next pressed on the last", 2, 2, true, {}, true, 0, true},
        {"marked items are passed", 0, 0, false, {1}, true, 2, true},
        {"only the old item left, repeat off", 1, 2, true, {0, 2}, true, 1, false},
        {"only the old item left, repeat all", 1, 0, true, {0, 2}, true, 1, true},
        {"every item marked", 1, 0, false, {0, 1, 2}, false, 0, false},
        {"no current item starts at 0", -1, 0, false, {}, true, 0, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Refills the list for each row, because the expected results assume that no mark from an
        // earlier row remains.
        SetUp();
        for (int i : c.marked)
            lists.SetItemMark(0, i, kMarkOpenFailed);
        const NextTrack next = ChooseNextTrack(&lists, c.old, c.repeat, c.manual, true, false);
        EXPECT_EQ(next.found, c.found);
        EXPECT_EQ(next.index, c.index);
        EXPECT_EQ(next.play, c.play);
    }
}

TEST_F(TrackChoiceTest, AdvanceSkipsUnreadableItemsAndReshufflesAtTheWrap) {
    lists.lists[0].items[0].unreadable = true;
    // Old index 2 is the last of three, so the start wraps to 0 and the shuffle runs before the
    // walk reads an item.
    const NextTrack next = ChooseNextTrack(&lists, 2, 0, false, true, true);
    EXPECT_EQ(lists.shuffles, 1);
    // The fake's shuffle reverses: c, b, a with a unreadable now at index 2.
    EXPECT_EQ(next.index, 0);
    // The path shows that the item was read after the shuffle; in the old order item 0 would be
    // the unreadable a, and the walk would end on b at index 1.
    EXPECT_EQ(next.path, u"\\M\\c.mp3");
}

TEST_F(TrackChoiceTest, PreviousCases) {
    struct Case {
        const char* name;
        int current;
        std::vector<int> unreadable;
        bool found;
        int index;
    };
    // In the last row the stop index is 2, so after unreadable item 0 the step down wraps to 2 and
    // ends the walk, although item 2 could be read.
    const std::vector<Case> kCases = {
        {"one back", 2, {}, true, 1},
        {"wraps to the last", 0, {}, true, 2},
        {"past an unreadable item", 2, {1}, true, 0},
        {"gives up at the old item", 2, {0, 1}, false, 2},
        {"no current item tries item 0 only", -1, {0}, false, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (int i : c.unreadable)
            lists.lists[0].items[i].unreadable = true;
        const PreviousItem previous = ChoosePreviousTrack(&lists, c.current);
        EXPECT_EQ(previous.found, c.found);
        EXPECT_EQ(previous.index, c.index);
    }
}

}  // namespace
}  // namespace tunora
