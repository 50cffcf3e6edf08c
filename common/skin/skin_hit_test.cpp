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

// The audio player's rules: a candidate is a button, or an image with an id below 1000 (ids
// from 1000 are the player's own drawing areas); only a role of exactly "D" is out.
bool IsAudioPlayerCandidate(const SkinControlInfo& c, bool showCommon) {
    const bool button = c.kind == kKindButton || c.kind == kKindTextButton ||
                        c.kind == kKindTwoImages;
    if (!button && !(c.kind == kKindImage && c.id != -1 && c.id < 1000))
        return false;
    if (c.role == kRoleHidden)
        return false;
    return showCommon || c.page != -1;
}

bool ShowCommonNow() {
    const CSkinView* view = CSkinView::Current();
    return view ? view->ShowCommon() : true;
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

// Taps count where they come up; the hit rectangle is always left, top, width, height. A
// release over a button that is not pressed (slid onto it, or off the pressed one) gives -1.
int CSkinStore::AudioPlayerHitTest(UINT message, POINT point) {
    const bool showCommon = ShowCommonNow();
    for (SkinControlInfo& c : m_visible) {
        if (!IsAudioPlayerCandidate(c, showCommon))
            continue;
        const RECT area{c.rect.left, c.rect.top, c.rect.left + c.rect.right,
                        c.rect.top + c.rect.bottom};
        if (!PtInRect(&area, point))
            continue;
        if (c.kind == kKindImage)
            return c.id;
        if (message == WM_LBUTTONDOWN) {
            c.state = kStatePressed;
            return c.id;
        }
        return c.state == kStatePressed ? c.id : -1;
    }
    return -1;
}

int CSkinStore::HitTest(UINT message, LPARAM lParam) {
    // Both coordinates are unsigned 16-bit, as the touch message packs them.
    POINT point{static_cast<LONG>(lParam & 0xFFFF), static_cast<LONG>((lParam >> 16) & 0xFFFF)};
    if (m_build == SkinKitBuild::AudioPlayer) {
        if (message != WM_LBUTTONDOWN && message != WM_LBUTTONUP)
            return -1;
        return AudioPlayerHitTest(message, point);
    }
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
    const bool showCommon = ShowCommonNow();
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
