// EvlButton: pen down presses and captures, a move off the button lets it go up, a lift on it
// clicks. Enter or space on the focused button click it too.
#include "qvevl/evl_button.h"

#include "qvevl/pen_press.h"
#include "widget_drawing.h"

#include <windows.h>

namespace {

enum ButtonPicture { kNormal = 0, kPressed = 1, kFocused = 2, kDisabled = 3 };

// The plain look of a button without pictures, by state.
constexpr DWORD kFaceColours[] = {0x3A5A80, 0x3D8BFD, 0x4A6E9A, 0x50555C};

}  // namespace

EvlButton::EvlButton(EvlManager* manager, const WCHAR* name, Evl* parent, const Rect& rect,
                     AImage** pictures, int count, WORD id, int style, Evl* owner)
    : Evl(manager, name, parent, rect, pictures, count, nullptr),
      m_id(id),
      m_style(style),
      m_owner(owner) {}

void EvlButton::SetCheck(BOOL check) {
    if (m_checked == bool(check))
        return;
    m_checked = check;
    Update();
}

int EvlButton::CurrentState() const {
    if (!IsEnabled())
        return kDisabled;
    if (m_press.Pressed() == 0 || m_checked)
        return kPressed;
    if (GetManager() && GetManager()->GetFocus() == this)
        return kFocused;
    return kNormal;
}

void EvlButton::Click() {
    if (m_style == EVLBS_TOGGLE)
        SetCheck(!m_checked);
    if (m_owner) {
        m_owner->SendEvent(EVL_NOTIFY, LPARAM(MAKELONG(m_id, 0)), reinterpret_cast<LPARAM>(this));
    } else if (GetManager() && GetManager()->GetWindow()) {
        // Posted: the handler may hide or delete this button, which must not happen while
        // its own pen event is still running.
        PostMessageW(GetManager()->GetWindow(), WM_COMMAND, MAKEWPARAM(m_id, 0), 0);
    }
}

int EvlButton::OnEvent(EVLEVENT event, LPARAM a, LPARAM b) {
    if (Evl::OnEvent(event, a, b))
        return 1;
    switch (event) {
    case EVL_PENDOWN:
        if (GetManager()->GetPressButtonChangeFocus())
            GetManager()->SetFocus(this);
        [[fallthrough]];
    case EVL_PENMOVE:
    case EVL_PENUP:
        if (m_press.Feed(this, event, GetRect().Contains(int(a), int(b)) ? 0 : -1) == 0)
            Click();
        return 1;
    case EVL_KEYDOWN:
        if (a == VK_RETURN || a == VK_SPACE) {
            Click();
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

void EvlButton::PaintDefault(const EvlPaint& paint) {
    int state = CurrentState();
    AImage* picture = GetImage(state);
    if (!picture)
        picture = GetImage(kNormal);
    if (qvevl::DrawPicture(paint, picture, GetRect().GetX(), GetRect().GetY()))
        return;
    qvevl::FillArea(paint, GetRect(), kFaceColours[state]);
    qvevl::FrameArea(paint, GetRect(), state == kFocused ? 0xFFD166 : 0x9FB3CF);
    qvevl::DrawLabel(paint, GetManager(), GetRect(), GetName(),
                     state == kDisabled ? 0x8A9099 : 0xFFFFFF,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
