// The pen of a widget that acts when the pen is lifted on what it was put down on (a button,
// a drop-down box, a row of a list) (folder: platform/outside/qvevl; shared by the widgets): the widget holds the pen
// from the press to the lift and shows the press while the pen stays on the target.
#pragma once

#include "qvevl/evl.h"

namespace qvevl {

class PenPress {
public:
    // Feeds a pen event; `target` is what lies under the pen (an index, or 0 for the widget
    // itself), -1 for nothing. Returns the target the lift chose, else -1. Repaints `widget`
    // when the pressed target changes.
    int Feed(Evl* widget, EVLEVENT event, int target);
    // The pressed target while the pen stays on it, else -1.
    int Pressed() const { return m_shown ? m_target : -1; }

private:
    int m_target = -1;
    bool m_shown = false;
};

}  // namespace qvevl
