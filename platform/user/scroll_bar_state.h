// The state of a window's own scroll bar (WS_VSCROLL, WS_HSCROLL), kept in the window under
// WindowLock(): what SetScrollInfo gave and where a drag of the thumb is.
#pragma once

#include <windef.h>

namespace nemar::user {

// The thickness of a window scroll bar, as GetSystemMetrics(SM_CXVSCROLL) gives it.
inline constexpr int kScrollBarSize = 13;

struct ScrollBarState {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;       // the thumb's place during a drag
    bool tracking = false;  // a drag of the thumb is under way
};

}  // namespace nemar::user
