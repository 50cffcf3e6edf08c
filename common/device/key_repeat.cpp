/*
 * Keeps one held flag and press point under a lock while a window timer drives the repeat. Both
 * start functions store the state and then set the timer, differing only in who handles its ticks.
 * Clearing the flag is enough to stop ReplayTouch, which kills its timer on the next tick.
 */
#include "device/key_repeat.h"

#include <mutex>

namespace {

std::mutex g_lock;
KeyRepeatState g_state;

void CALLBACK ReplayTouch(HWND window, UINT, UINT_PTR timerId, DWORD) noexcept {
    // Works on a copy so that the lock is free during SendMessageW: the window's handler may start
    // or stop a repeat, which takes the same non-recursive mutex.
    const KeyRepeatState state = CurrentKeyRepeat();
    if (!state.held) {
        KillTimer(window, timerId);
        return;
    }
    SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(state.point.x, state.point.y));
}

// Marks the finger held at the press's point and starts timer 369 with `replay` (null: the
// window procedure handles WM_TIMER).
void HoldAndStartTimer(HWND window, LPARAM lParam, TIMERPROC replay) {
    {
        std::lock_guard<std::mutex> guard(g_lock);
        // An lParam of 0x00640032 gives x 50 and y 100.
        g_state.point.x = LOWORD(lParam);
        g_state.point.y = HIWORD(lParam);
        g_state.held = true;
    }
    SetTimer(window, kKeyRepeatTimer, kKeyRepeatPeriodMs, replay);
}

}  // namespace

void StartKeyRepeat(HWND window, WPARAM, LPARAM lParam) {
    HoldAndStartTimer(window, lParam, nullptr);
}

void StopKeyRepeat() {
    std::lock_guard<std::mutex> guard(g_lock);
    g_state.held = false;
}

KeyRepeatState CurrentKeyRepeat() {
    std::lock_guard<std::mutex> guard(g_lock);
    return g_state;
}

void StartTouchRepeat(HWND window, WPARAM, LPARAM lParam) {
    HoldAndStartTimer(window, lParam, ReplayTouch);
}

void StopTouchRepeat(HWND window) {
    StopKeyRepeat();
    if (window && IsWindow(window))
        KillTimer(window, kKeyRepeatTimer);
}
