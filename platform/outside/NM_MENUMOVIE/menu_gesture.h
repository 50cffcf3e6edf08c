// What a touch on the stage means: a tap on a tile (its entry's command), a tap on a page arrow
// or a sideways swipe (another page), or nothing. Decided from where the finger went down and
// came up, on the model's current screen.
#pragma once

#include "menu_model.h"

#include <windef.h>

namespace menu_movie {

// A finger that travels this far sideways turns pages instead of tapping.
inline constexpr int kSwipeDistance = 60;

struct Gesture {
    enum class Kind { kNothing, kTile, kPreviousPage, kNextPage };
    Kind kind = Kind::kNothing;
    int slot = -1;  // kTile: the tile's slot
};

// A tile counts only when the finger went down and came up on that same tile, so sliding off a
// tile cancels it. Arrows and swipes count only where there is a page to go to.
Gesture ReadGesture(const MenuModel& model, POINT down, POINT up);

}  // namespace menu_movie
