/*
 * Recognises two successive corner taps by remembering whether the last one hit the first corner.
 */
#include "device/frame_corner_exit.h"

namespace frame {

bool CornerExit::Tap(POINT point) {
    bool completes = m_firstTapped && PtInRect(&kExitSecondCorner, point);
    m_firstTapped = !completes && PtInRect(&kExitFirstCorner, point);
    return completes;
}

}  // namespace frame
