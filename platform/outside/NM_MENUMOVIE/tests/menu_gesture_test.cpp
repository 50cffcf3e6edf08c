// Touches on the stage: which become a tile's command, which turn pages, which do nothing.
#include "menu_gesture.h"

#include <nemar/utf.h>

#include <gtest/gtest.h>

namespace {

using namespace menu_movie;
using Kind = Gesture::Kind;

// For a tile or an arrow, a point well away from the edges, so the tests do not depend on how
// edges are counted.
POINT Centre(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }
// Moves sideways only; a negative dx goes left.
POINT Plus(POINT point, int dx) { return {point.x + dx, point.y}; }

TEST(MenuGesture, TouchesMeanWhatTheUserMeant) {
    MenuModel model;
    // Two tiles a screen and one page per screen: A fills screen 0, B has one entry on screen 1,
    // and C is on screen 2.
    model.Load(ParseMenuDescription(
        u"nemar-menu 1\ngrid 2x1\npage A\nitem A a\nitem B b\npage B\nitem C c\npage C\nitem D d\n"));
    ASSERT_TRUE(model.GoTo(1));  // a middle screen: both arrows, one tile
    const POINT tile = Centre(model.TileRect(0));
    // TileRect gives a place for a slot even when no entry fills it, which is how the test finds
    // an empty spot in the grid.
    const POINT empty = Centre(model.TileRect(1));
    struct Case {
        const char* name;
        POINT down, up;
        Kind kind;
        int slot;
    };
    // The swipe limit is inclusive: kSwipeDistance - 1 is still a tap, kSwipeDistance turns the
    // page, even when the touch began on a tile. A tap needs both ends on the tile; the upward
    // case keeps the same x, so it cannot count as a swipe. Moving left goes to the next page, as
    // if pulling it in.
    const Case kCases[] = {
        {"tap on a tile", tile, tile, Kind::kTile, 0},
        {"small wobble on a tile", tile, Plus(tile, kSwipeDistance - 1), Kind::kTile, 0},
        {"down on the tile, up elsewhere", tile, {tile.x, 440}, Kind::kNothing, -1},
        {"tap where no entry is", empty, empty, Kind::kNothing, -1},
        {"swipe left", tile, Plus(tile, -kSwipeDistance), Kind::kNextPage, -1},
        {"swipe right", tile, Plus(tile, kSwipeDistance), Kind::kPreviousPage, -1},
        {"next arrow", Centre(kNextArrow), Centre(kNextArrow), Kind::kNextPage, -1},
        {"previous arrow", Centre(kPreviousArrow), Centre(kPreviousArrow), Kind::kPreviousPage, -1},
        {"title band", {400, 20}, {400, 20}, Kind::kNothing, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Gesture gesture = ReadGesture(model, c.down, c.up);
        EXPECT_EQ(gesture.kind, c.kind);
        // The slot is -1 for every kind but kTile.
        EXPECT_EQ(gesture.slot, c.slot);
    }
}

// Load starts on screen 0, so the first two checks ask for a page before the first. After GoTo(1)
// the last two ask for one after the last. Swipes and arrows obey the same limit.
TEST(MenuGesture, NoPageTurnsPastEitherEnd) {
    MenuModel model;
    model.Load(ParseMenuDescription(u"nemar-menu 1\npage A\nitem A a\npage B\nitem B b\n"));
    const POINT middle{400, 200};
    EXPECT_EQ(ReadGesture(model, middle, Plus(middle, 200)).kind, Kind::kNothing);
    EXPECT_EQ(ReadGesture(model, Centre(kPreviousArrow), Centre(kPreviousArrow)).kind,
              Kind::kNothing);
    ASSERT_TRUE(model.GoTo(1));
    EXPECT_EQ(ReadGesture(model, middle, Plus(middle, -200)).kind, Kind::kNothing);
    EXPECT_EQ(ReadGesture(model, Centre(kNextArrow), Centre(kNextArrow)).kind, Kind::kNothing);

    // A model on which Load was never called must still be accepted, for a tap as well as for a
    // swipe.
    MenuModel nothing;  // no movie: every touch is nothing
    EXPECT_EQ(ReadGesture(nothing, middle, middle).kind, Kind::kNothing);
    EXPECT_EQ(ReadGesture(nothing, middle, Plus(middle, -200)).kind, Kind::kNothing);
}

}  // namespace
