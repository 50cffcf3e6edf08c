// The main screen's placements: both layouts, the play buttons by state and the settings
// highlight on an ordinary row and on the boundary row.
#include "player/screen_layout.h"

#include <gtest/gtest.h>

#include <map>

namespace tunora {
namespace {

// Lets a test look a control up by id instead of by its place in the list. If an id occurs twice
// the later entry wins, so a repeated control would not show up as an error.
std::map<int, ControlPlace> ById(const std::vector<ControlPlace>& places) {
    std::map<int, ControlPlace> byId;
    for (const ControlPlace& p : places)
        byId[p.id] = p;
    return byId;
}

TEST(ScreenLayout, NormalAndAlbumLayouts) {
    struct Case {
        const char* name;
        bool album, lyrics;
        int id;
        bool hidden;
        // Held as left, top, width and height, not as edges: in {292, 135, 150, 16} the third
        // number is smaller than the first.
        RECT rect;
    };
    const Case kCases[] = {
        {"title text", false, false, 703, false, {292, 135, 150, 16}},
        {"rate text", false, false, 558, false, {292, 164, 150, 16}},
        {"last icon", false, false, 711, false, {265, 190, 21, 21}},
        {"lyrics hide the texts", false, true, 702, true, {}},
        {"lyrics keep the small art", false, true, 1004, false, {55, 28, 204, 204}},
        {"large art", true, false, 1005, false, {119, 28, 263, 263}},
        {"small art hidden", true, false, 1004, true, {}},
        {"play button moves down", true, false, 360, false, {185, 380, 130, 68}},
        {"repeat hidden", true, false, 363, true, {}},
        {"repeat shown", false, false, 363, false, {55, 389, 97, 59}},
        {"elapsed time", true, false, 555, false, {65, 365, 70, 15}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto places = ById(LayoutPlaces(c.album, c.lyrics));
        // Stops the test here when the layout leaves a control out; at() below would throw
        // instead.
        ASSERT_TRUE(places.count(c.id));
        const ControlPlace& p = places.at(c.id);
        EXPECT_EQ(p.hidden, c.hidden);
        // Rows for hidden controls carry an empty rectangle, so only visible ones have their place
        // compared.
        if (!c.hidden) {
            EXPECT_EQ(p.rect.left, c.rect.left);
            EXPECT_EQ(p.rect.top, c.rect.top);
            EXPECT_EQ(p.rect.right, c.rect.right);
            EXPECT_EQ(p.rect.bottom, c.rect.bottom);
        }
    }
}

TEST(ScreenLayout, PlayButtonsByState) {
    struct Case {
        int state;
        bool current, ab;
        bool changes;
        int placed, pairX, play0, ab185;
        bool reset;
    };
    // Only state 1 places control 179; states 2, 3 and 4 place 166. States 0 and 5 change nothing
    // and leave the placement numbers at 0. The A-B flag moves the indicator from 57 to 8 in state
    // 1 only: in state 3 it is set and the indicator still stands at 105. A reset of A-B is asked
    // for in states 3 and 4.
    const Case kCases[] = {
        {1, true, false, true, 179, 0, 262, 57, false},
        {1, false, true, true, 166, 0, 262, 8, false},
        {2, true, false, true, 166, 218, 524, 105, false},
        {3, true, true, true, 166, 109, 524, 105, true},
        {4, false, false, true, 166, 109, 524, 105, true},
        {0, true, false, false, 0, 0, 0, 105, false},
        {5, true, false, false, 0, 0, 0, 105, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "state " << c.state);
        const PlayButtons b = PlayButtonsFor(c.state, c.current, c.ab);
        EXPECT_EQ(b.changes, c.changes);
        EXPECT_EQ(b.placedId, c.placed);
        EXPECT_EQ(b.pairImageX, c.pairX);
        EXPECT_EQ(b.playImages[0], c.play0);
        EXPECT_EQ(b.abIndicatorX, c.ab185);
        EXPECT_EQ(b.resetAB, c.reset);
    }
}

TEST(ScreenLayout, SettingsHighlight) {
    // Places are offsets from the row's point: the arrows at 446 + 175 = 621 and 446 + 265 = 711,
    // the inner box at 70 + 7 = 77. In the boxes, right and bottom hold width and height.
    const HighlightPlaces normal = HighlightFor({446, 70}, false);
    EXPECT_EQ(normal.leftArrow.x, 621);
    EXPECT_EQ(normal.rightArrow.x, 711);
    EXPECT_EQ(normal.outerBox.left, 652);
    EXPECT_EQ(normal.outerBox.right, 60);
    EXPECT_EQ(normal.innerBox.top, 77);
    EXPECT_EQ(normal.innerBox.bottom, 26);

    // The boundary row's box is 45 wider and grows to the left only: 607 + 105 and 652 + 60 both
    // end at 712. The left arrow moves by the same 45, while the right one stays at 711.
    const HighlightPlaces boundary = HighlightFor({446, 154}, true);
    EXPECT_EQ(boundary.leftArrow.x, 576);
    EXPECT_EQ(boundary.rightArrow.x, 711);
    EXPECT_EQ(boundary.outerBox.left, 607);
    EXPECT_EQ(boundary.outerBox.right, 105);
}

}  // namespace
}  // namespace tunora
