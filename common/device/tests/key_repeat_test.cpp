// Touch auto-repeat: the press point is kept, timer 369 ticks on the window, a release clears
// the flag.
#include "device/key_repeat.h"

#include <gtest/gtest.h>

namespace {

HWND MakeWindow(const char16_t* className, WNDPROC procedure) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = procedure;
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    return CreateWindowExW(0, className, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
}

TEST(KeyRepeatTest, StartKeepsThePointAndTicksTheWindowTimerUntilStopped) {
    HWND window = MakeWindow(u"KeyRepeatTest", DefWindowProcW);
    ASSERT_NE(window, nullptr);

    StartKeyRepeat(window, 1, MAKELPARAM(640, 412));
    KeyRepeatState state = CurrentKeyRepeat();
    EXPECT_TRUE(state.held);
    EXPECT_EQ(state.point.x, 640);
    EXPECT_EQ(state.point.y, 412);

    MSG msg{};
    ASSERT_GT(GetMessageW(&msg, window, WM_TIMER, WM_TIMER), 0);
    EXPECT_EQ(msg.wParam, kKeyRepeatTimer);

    StopKeyRepeat();
    EXPECT_FALSE(CurrentKeyRepeat().held);
    KillTimer(window, kKeyRepeatTimer);
    DestroyWindow(window);
}

// The settings program's form: the timer's own callback replays the press as a WM_LBUTTONDOWN
// with wParam 0 at the kept point, and the stop ends the replays.
LPARAM g_replayedAt = 0;
int g_replays = 0;
LRESULT CALLBACK CountPresses(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_LBUTTONDOWN && wParam == 0) {
        ++g_replays;
        g_replayedAt = lParam;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(KeyRepeatTest, TouchRepeatReplaysThePressUntilStopped) {
    HWND window = MakeWindow(u"TouchRepeatTest", CountPresses);
    ASSERT_NE(window, nullptr);

    StartTouchRepeat(window, 1, MAKELPARAM(700, 200));
    MSG msg{};
    while (g_replays < 2 && GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    EXPECT_EQ(g_replayedAt, MAKELPARAM(700, 200));

    StopTouchRepeat(window);
    EXPECT_FALSE(CurrentKeyRepeat().held);
    const int replays = g_replays;
    // The timer is gone: nothing more is queued for the window.
    EXPECT_FALSE(PeekMessageW(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(g_replays, replays);
    DestroyWindow(window);
}

}  // namespace
