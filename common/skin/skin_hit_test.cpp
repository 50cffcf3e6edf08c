// Hit testing of the visible controls: which control a touch goes down or comes up on. The
// first candidate in the visible list that holds the point answers, so the lowest control in
// paint order wins.
#include "skin/skin_store.h"

#include "skin/skin_view.h"

namespace skin {

namespace {

bool IsCandidate(const SkinControlInfo& c, bool showCommon) {
    if (c.role & kRoleBackground)
        return false;  // "B" and "NE" controls are never touched
    const bool button = c.kind == kKindButton || c.kind == kKindTextButton ||
                        c.kind == kKindTwoImages;
    if (!button && !(c.kind == kKindImage && c.id != -1))  // an image with an id is a touch area
        return false;
    // Only a control that is hidden and nothing else is out: one hidden while touchable
    // (hidden and "U") keeps answering, so a script can place invisible hot spots.
    if (c.role == kRoleHidden || (c.role & kRoleNoTouch))
        return false;
    return showCommon || c.page != -1;
}

}  // namespace

RECT ControlHitRect(const SkinControlInfo& c) {
    const RECT& r = c.rect;
    if (c.style & kStyleStretch)
        return RECT{r.left, r.top, r.left + c.stretchW, r.top + c.stretchH};
    if (c.style & kStyleFill)
        return r;
    return RECT{r.left, r.top, r.left + r.right, r.top + r.bottom};
}

int CSkinStore::HitTest(UINT message, LPARAM lParam) {
    // Both coordinates are unsigned 16-bit, as the touch message packs them.
    POINT point{static_cast<LONG>(lParam & 0xFFFF), static_cast<LONG>((lParam >> 16) & 0xFFFF)};
    if (message == WM_LBUTTONDOWN) {
        m_pressPoint = point;
    } else if (message == WM_LBUTTONUP) {
        m_releasePoint = point;
        // A touch that slid in both directions counts where it went down.
        if (point.x != m_pressPoint.x && point.y != m_pressPoint.y)
            point = m_pressPoint;
    } else {
        return -1;
    }
    const CSkinView* view = CSkinView::Current();
    const bool showCommon = view ? view->ShowCommon() : true;
    for (SkinControlInfo& c : m_visible) {
        if (!IsCandidate(c, showCommon))
            continue;
        const RECT area = ControlHitRect(c);
        if (!PtInRect(&area, point))
            continue;
        const bool button = c.kind != kKindImage;
        if (button && c.state == kStateDisabled)
            return -1;  // a disabled button hides what lies under it
        if (button && message == WM_LBUTTONDOWN)
            c.state = kStatePressed;
        return c.id;
    }
    return -1;
}

}  // namespace skin
