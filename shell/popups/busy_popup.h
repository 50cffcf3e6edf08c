// The busy pop-up: a small animated indicator in the middle of the screen that programs ask
// for while they load. Shows are counted: each show needs its own hide, and a time-out takes it
// down whatever the count. While it is up the shell ignores menu commands (menuLocked).
//
//   hidden --Show--> shown, count 1 --Show--> count n+1
//   shown, count n >= 2 --Hide--> count n-1
//   shown, count <= 1 --Hide--> hidden;   shown --time-out--> hidden
#pragma once

#include "popups/popup_window.h"

#include <windows.h>

// The time-out of a show for `seconds`: 0 (or a negative value, which no caller means) is 5 s,
// and no show lasts longer than 60 s.
UINT BusyTimeoutMs(int seconds);

class BusyPopup : public PopupWindow {
public:
    static constexpr UINT_PTR kTimeoutTimer = 1024;
    static constexpr UINT_PTR kAnimationTimer = 1025;
    static constexpr UINT kAnimationPeriodMs = 200;

    using PopupWindow::PopupWindow;

    bool Create(HINSTANCE instance);
    // Locks the menu, counts the show, restarts the time-out and the animation, shows the
    // pop-up in front.
    void Show(int seconds);
    // Counts one show down; the last one hides the pop-up and unlocks the menu.
    void Hide();

    int ShowCount() const { return m_showCount; }
    int Frame() const { return m_frame; }

    void Draw(HDC dc) const override;

private:
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    int m_showCount = 0;
    int m_frame = 0;  // 0..2
};
