// Touches to menu actions (see menu_gesture.h).
#include "menu_gesture.h"

#include <winuser.h>

namespace menu_movie {

// Tests sideways travel first, then the arrows, then the tiles. A finger going from x 300 to 230
// travels -70 and asks for the next page; on the last page it gives nothing, even if both ends lie
// on one tile. Vertical travel is not measured.
Gesture ReadGesture(const MenuModel& model, POINT down, POINT up) {
    const bool hasPrevious = model.Current() > 0;
    const bool hasNext = model.Current() + 1 < int(model.Screens().size());
    const int travel = up.x - down.x;
    if (travel <= -kSwipeDistance) return hasNext ? Gesture{Gesture::Kind::kNextPage} : Gesture{};
    if (travel >= kSwipeDistance)
        return hasPrevious ? Gesture{Gesture::Kind::kPreviousPage} : Gesture{};
    if (hasPrevious && PtInRect(&kPreviousArrow, up) && PtInRect(&kPreviousArrow, down))
        return {Gesture::Kind::kPreviousPage};
    if (hasNext && PtInRect(&kNextArrow, up) && PtInRect(&kNextArrow, down))
        return {Gesture::Kind::kNextPage};
    auto slotDown = model.SlotAt(down), slotUp = model.SlotAt(up);
    if (slotDown && slotUp && *slotDown == *slotUp) return {Gesture::Kind::kTile, *slotUp};
    return {};
}

}  // namespace menu_movie
