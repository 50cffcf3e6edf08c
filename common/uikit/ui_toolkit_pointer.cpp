// Pointer handling of the toolkit: presses, double taps, moves and releases walked over a
// control table. Controls change their own state, redraw themselves and post the message
// triples their records carry; the program reacts to those messages only.
//
// How a touch travels:
//   press (513) / double tap (515): tracking on; the topmost visible control under the point
//       (the last one the paint walk draws there) takes the press, alone.
//   move (tracking only): a pressed button the point has left goes back to normal without its
//       command; a dragged slider follows the point; objects get the move.
//   release: tracking off; pressed buttons go back to normal and post their command only when
//       the point still lies on them; sliders end their drag; a hotspot that took the press
//       posts its release when the point still lies on it; objects get the release.
// The device let a press reach every overlapping control and fired a button's release wherever
// the finger was lifted; face buttons also pressed the controls of their faces, which were then
// never released. Here one press reaches one control, and a face button reacts as a button.
#include "uikit/ui_toolkit.h"

#include "uikit/ui_table_walk.h"

struct CUIToolkit::HitControl {
    UICTRL* control = nullptr;
    XYWH abs{};
};

namespace {

constexpr UINT kMessageDown = WM_LBUTTONDOWN;         // 513
constexpr UINT kMessageDoubleTap = WM_LBUTTONDBLCLK;  // 515

int PointX(LPARAM lParam) {
    return static_cast<int>(lParam & 0xFFFF);
}
int PointY(LPARAM lParam) {
    return static_cast<int>((lParam >> 16) & 0xFFFF);
}

// Types that react to a press; the others (images, texts, fills) are decoration and never
// take a press from the controls under them.
bool TakesPress(UINT type) {
    switch (type) {
        case kUiButton:
        case kUiFaceButton:
        case kUiToggle:
        case kUiRadio:
        case kUiSlider:
        case kUiHotspot:
        case kUiObject:
            return true;
        default:
            return false;
    }
}

// A record the walks look at: visible and with data.
bool Walkable(const UICTRL& control) {
    return control.visible && !uikit::DataIsZero(control);
}

// The topmost control under the point: the last hit in table order, groups entered only where
// they hold the point.
template <class Hit>
void FindTopmost(UICTRL* table, const XYWH& origin, int px, int py, Hit* hit) {
    uikit::ForEachRecord(table, [&](UICTRL* control) {
        if (!Walkable(*control))
            return;
        XYWH abs = uikit::Absolute(*control, origin);
        if (!CUIToolkit::PtInControl(&abs, px, py))
            return;
        if (control->type == kUiGroup) {
            uikit::EnterNested([&] {
                FindTopmost(control->data.As<UICTRL>(), abs, px, py, hit);
                return 0;
            });
        } else if (TakesPress(control->type)) {
            hit->control = control;
            hit->abs = abs;
        }
    });
}

// The move and release walks reach every walkable record, groups included, without a hit test
// at the walk level.
template <class Visit>
void WalkAll(UICTRL* table, const XYWH& origin, Visit&& visit) {
    uikit::ForEachRecord(table, [&](UICTRL* control) {
        if (!Walkable(*control))
            return;
        XYWH abs = uikit::Absolute(*control, origin);
        if (control->type == kUiGroup)
            uikit::EnterNested([&] {
                WalkAll(control->data.As<UICTRL>(), abs, visit);
                return 0;
            });
        else
            visit(control, abs);
    });
}

void Post(HWND hwnd, const UIMSG* msg) {
    if (!msg || !msg->message)
        return;
    // lParam is a 32-bit word on the device: sign-extend so that -1 stays -1.
    PostMessageW(hwnd, msg->message, msg->wParam,
                 static_cast<LPARAM>(static_cast<LONG>(msg->lParam)));
}

XYWH Thumb(const UISLIDER* slider, const XYWH& abs) {
    if (slider->orientation == kUiHorizontal)
        return XYWH{slider->pos, abs.y, slider->thumbLen, abs.height};
    return XYWH{abs.x, slider->pos, abs.width, slider->thumbLen};
}

// The pointer places the thumb's leading edge, kept on the track.
int FollowPoint(int point, int start, int length, int thumbLen) {
    int limit = start + length - thumbLen;
    if (point < start)
        return start;
    if (point >= limit)
        return limit;
    return point;
}

// What a button and a face button share: their state and their command.
struct ButtonParts {
    UINT* state;
    UICMD* cmd;
};

ButtonParts ButtonPartsOf(UICTRL* control) {
    if (control->type == kUiFaceButton) {
        auto* button = control->data.As<UIFACEBUTTON>();
        return {&button->state, button->cmd};
    }
    auto* button = control->data.As<UIBUTTON>();
    return {&button->state, button->cmd};
}

bool IsDown(UINT state) {
    return state == kUiPressed || state == kUiHeld;
}

}  // namespace

LRESULT CUIToolkit::OnLButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam, UICTRL* table,
                                  const XYWH* origin) {
    lastDownTable = table;
    return DispatchDown(hwnd, kMessageDown, wParam, lParam, table, origin);
}

LRESULT CUIToolkit::OnLButtonDblClk(HWND hwnd, WPARAM wParam, LPARAM lParam, UICTRL* table,
                                    const XYWH* origin) {
    return DispatchDown(hwnd, kMessageDoubleTap, wParam, lParam, table, origin);
}

LRESULT CUIToolkit::DispatchDown(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                 UICTRL* table, const XYWH* origin) {
    tracking = 1;
    m_pressed = nullptr;
    if (!table)
        return 0;
    HitControl hit;
    FindTopmost(table, origin ? *origin : XYWH{}, PointX(lParam), PointY(lParam), &hit);
    m_pressed = hit.control;
    if (hit.control)
        PressControl(hwnd, message, wParam, lParam, hit);
    return 0;
}

void CUIToolkit::PressControl(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                              const HitControl& hit) {
    int px = PointX(lParam), py = PointY(lParam);
    switch (hit.control->type) {
        case kUiButton:
        case kUiFaceButton: {
            ButtonParts button = ButtonPartsOf(hit.control);
            if (*button.state == kUiDisabled)
                return;
            *button.state = kUiPressed;
            Redraw(hwnd, hit.abs, true);
            if (button.cmd)
                Post(hwnd, &button.cmd->down);
            ClickFeedback();
            return;
        }
        case kUiToggle: {
            auto* toggle = hit.control->data.As<UITOGGLE>();
            toggle->state = toggle->state ? 0 : 1;
            Post(hwnd, toggle->state ? toggle->onMsg : toggle->offMsg);
            ClickFeedback();
            Redraw(hwnd, hit.abs, false);
            return;
        }
        case kUiRadio: {
            // A radio that is on ignores the press; the program turns the others of its group off.
            auto* radio = hit.control->data.As<UITOGGLE>();
            if (radio->state)
                return;
            radio->state = 1;
            Post(hwnd, radio->offMsg);
            ClickFeedback();
            Redraw(hwnd, hit.abs, false);
            return;
        }
        case kUiSlider: {
            // Only a press on the thumb starts a drag; the track beside it does nothing.
            auto* slider = hit.control->data.As<UISLIDER>();
            XYWH thumb = Thumb(slider, hit.abs);
            if (slider->state == kUiDisabled || !PtInControl(&thumb, px, py))
                return;
            slider->state = kUiPressed;
            Post(hwnd, &slider->down);
            Redraw(hwnd, thumb, false);
            return;
        }
        case kUiHotspot: {
            auto* hotspot = hit.control->data.As<UIHOTSPOT>();
            if (message == kMessageDown) {
                Post(hwnd, &hotspot->down);
                ClickFeedback();
            } else if (message == kMessageDoubleTap) {
                Post(hwnd, &hotspot->doubleClick);
            }
            return;
        }
        case kUiObject: {
            auto* object = hit.control->data.As<IUIObject>();
            if (message == kMessageDown)
                object->OnLButtonDown(hwnd, wParam, lParam, &hit.abs);
            else if (message == kMessageDoubleTap)
                object->OnLButtonDblClk(hwnd, wParam, lParam, &hit.abs);
            return;
        }
        default:
            return;
    }
}

LRESULT CUIToolkit::OnMouseMove(HWND hwnd, WPARAM wParam, LPARAM lParam, UICTRL* table,
                                const XYWH* origin) {
    if (!tracking || !table)
        return 0;
    MoveWalk(hwnd, wParam, lParam, table, origin ? *origin : XYWH{}, PointX(lParam),
             PointY(lParam));
    return 0;
}

void CUIToolkit::MoveWalk(HWND hwnd, WPARAM wParam, LPARAM lParam, UICTRL* table,
                          const XYWH& origin, int px, int py) {
    WalkAll(table, origin, [&](UICTRL* control, const XYWH& abs) {
        switch (control->type) {
            case kUiButton: {
                // Sliding off a pressed button releases it without its command; a held button
                // stays held.
                auto* button = control->data.As<UIBUTTON>();
                if (button->state == kUiPressed && !PtInControl(&abs, px, py)) {
                    button->state = kUiNormal;
                    Redraw(hwnd, abs, true);
                }
                return;
            }
            case kUiSlider: {
                auto* slider = control->data.As<UISLIDER>();
                if (!IsDown(slider->state))
                    return;
                slider->pos = slider->orientation == kUiHorizontal
                                  ? FollowPoint(px, abs.x, abs.width, slider->thumbLen)
                                  : FollowPoint(py, abs.y, abs.height, slider->thumbLen);
                Post(hwnd, &slider->move);
                Redraw(hwnd, abs, false);
                return;
            }
            case kUiObject:
                control->data.As<IUIObject>()->OnMouseMove(hwnd, wParam, lParam, &abs);
                return;
            default:
                return;
        }
    });
}

LRESULT CUIToolkit::OnLButtonUp(HWND hwnd, WPARAM wParam, LPARAM lParam, UICTRL* table,
                                const XYWH* origin) {
    return DispatchUp(hwnd, wParam, lParam, table, origin);
}

LRESULT CUIToolkit::DispatchUp(HWND hwnd, WPARAM wParam, LPARAM lParam, UICTRL* table,
                               const XYWH* origin) {
    tracking = 0;
    if (table)
        ReleaseWalk(hwnd, wParam, lParam, table, origin ? *origin : XYWH{}, PointX(lParam),
                    PointY(lParam));
    m_pressed = nullptr;
    return 0;
}

void CUIToolkit::ReleaseWalk(HWND hwnd, WPARAM wParam, LPARAM lParam, UICTRL* table,
                             const XYWH& origin, int px, int py) {
    WalkAll(table, origin, [&](UICTRL* control, const XYWH& abs) {
        switch (control->type) {
            case kUiButton:
            case kUiFaceButton: {
                ButtonParts button = ButtonPartsOf(control);
                if (!IsDown(*button.state))
                    return;
                *button.state = kUiNormal;
                Redraw(hwnd, abs, true);
                if (button.cmd && PtInControl(&abs, px, py))
                    Post(hwnd, &button.cmd->up);
                return;
            }
            case kUiSlider: {
                auto* slider = control->data.As<UISLIDER>();
                if (!IsDown(slider->state))
                    return;
                slider->state = kUiNormal;
                Post(hwnd, &slider->up);
                Redraw(hwnd, abs, false);
                return;
            }
            case kUiHotspot:
                if (control == m_pressed && PtInControl(&abs, px, py))
                    Post(hwnd, &control->data.As<UIHOTSPOT>()->up);
                return;
            case kUiObject:
                control->data.As<IUIObject>()->OnLButtonUp(hwnd, wParam, lParam, &abs);
                return;
            default:
                return;
        }
    });
}
