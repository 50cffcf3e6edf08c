// Touch auto-repeat: the press point is kept, timer 369 ticks on the window, a release clears
// the flag.
#include "device/key_repeat.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyRepeatTest, StartKeepsThePointAndTicksTheWindowTimerUntilStopped) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"KeyRepeatTest";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, u"KeyRepeatTest", u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, nullptr, nullptr);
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

}  // namespace
