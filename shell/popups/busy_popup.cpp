// The busy pop-up's window, counting and timers.
#include "popups/busy_popup.h"

#include "popups/popup_art.h"
#include "popups/popups.h"
#include "shell_state.h"

namespace {

// Shows a small animated window while something loads and counts the shows, so overlapping
// requests keep it up until the last hide. Show locks the menu and starts two timers. OnMessage
// turns one into the next frame for Draw and the other into a forced Hide. The path in Hide that
// stops the timers also unlocks the menu, so the two stay in step.
constexpr int kSize = 48;
constexpr int kFrameCount = 3;
constexpr int kFrameStride = 49;  // the cells of the picture lie 49 px apart
constexpr UINT kDefaultTimeoutMs = 5000;
constexpr UINT kLongestTimeoutMs = 60000;

void SetMenuLocked(bool locked) {
    if (g_shellState)
        g_shellState->menuLocked = locked ? 1 : 0;
}

}  // namespace

UINT BusyTimeoutMs(int seconds) {
    if (seconds <= 0)
        return kDefaultTimeoutMs;
    // The limit is tested in seconds, before the multiplication, so a huge value cannot overflow:
    // 59 gives 59000, 60 and above give 60000.
    if (seconds >= static_cast<int>(kLongestTimeoutMs / 1000))
        return kLongestTimeoutMs;
    return static_cast<UINT>(seconds) * 1000;
}

bool BusyPopup::Create(HINSTANCE instance) {
    const PopupWindowSpec spec = {u"SysWaitWnd", u"SysWaitWnd", CS_HREDRAW | CS_VREDRAW,
                                  WS_EX_TOPMOST | WS_EX_TOOLWINDOW, WS_POPUP | WS_VISIBLE,
                                  CentredOnScreen(kSize, kSize)};
    return PopupWindow::Create(instance, spec);
}

void BusyPopup::Show(int seconds) {
    HWND window = Window();
    if (!window)
        return;
    SetMenuLocked(true);
    ++m_showCount;
    // Setting a timer id that is already running replaces it, so the latest show decides: a show
    // for 3 s during one for 50 s leaves 3 s.
    Timers().Set(window, kTimeoutTimer, BusyTimeoutMs(seconds));
    Timers().Set(window, kAnimationTimer, kAnimationPeriodMs);
    ShowWindow(window, SW_SHOW);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    SetForegroundWindow(window);
}

void BusyPopup::Hide() {
    HWND window = Window();
    if (!window)
        return;
    if (m_showCount >= 2) {
        --m_showCount;
        return;
    }
    m_showCount = 0;
    m_frame = 0;
    Timers().Kill(window, kTimeoutTimer);
    Timers().Kill(window, kAnimationTimer);
    ShowWindow(window, SW_HIDE);
    SetMenuLocked(false);
}

void BusyPopup::Draw(HDC dc) const {
    const RECT cell{0, 0, kSize, kSize};
    popup_art::DrawBitmapCell(dc, Instance(), popup_art::kBusyFrames, cell, kFrameStride * m_frame,
                              0);
}

std::optional<LRESULT> BusyPopup::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_TIMER)
        return std::nullopt;
    if (wParam == kTimeoutTimer) {
        // With the count cleared first, Hide skips its count-down branch; with three shows open it
        // would otherwise only drop to two and stay up.
        m_showCount = 0;
        Hide();
    } else if (wParam == kAnimationTimer) {
        m_frame = (m_frame + 1) % kFrameCount;
        InvalidateRect(Window(), nullptr, FALSE);
        UpdateWindow(Window());
    }
    return 0;
}
