// PenPress: press, follow, lift.
#include "qvevl/pen_press.h"

namespace qvevl {

// Remembers the target of the press, compares what lies under the pen with it on each move, and
// reports a choice when the lift lands on that same target.
int PenPress::Feed(Evl* widget, EVLEVENT event, int target) {
    EvlManager* manager = widget->GetManager();
    int before = Pressed(), chosen = -1;
    switch (event) {
    case EVL_PENDOWN:
        manager->SetCapture(widget);
        // A press on nothing keeps -1, so sliding onto a target afterwards neither shows nor
        // chooses it.
        m_target = target;
        m_shown = target >= 0;
        break;
    case EVL_PENMOVE:
        if (manager->GetCapture() == widget)
            m_shown = m_target >= 0 && target == m_target;
        break;
    case EVL_PENUP:
        if (manager->GetCapture() != widget)
            break;
        manager->ReleaseCapture();
        if (m_target >= 0 && target == m_target)
            chosen = m_target;
        m_target = -1;
        m_shown = false;
        break;
    default:
        break;
    }
    if (Pressed() != before)
        widget->Update();
    return chosen;
}

}  // namespace qvevl
