// Window-class registration from a record: the class takes the record's procedure, and a
// second registration in the same process is harmless.
#include "device/frame_window_class.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Two window procedures answer the same private message with different numbers, 11 and 22. Sending
// that message to a window of the class therefore shows which procedure the class really holds,
// something the return value of a registration cannot tell.
constexpr UINT kAsk = WM_APP + 1;
constexpr LRESULT kFirstAnswer = 11;

LRESULT CALLBACK FirstProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return message == kAsk ? kFirstAnswer : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK SecondProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return message == kAsk ? 22 : DefWindowProcW(window, message, wParam, lParam);
}

TEST(WindowClass, ASecondRegistrationIsHarmlessAndKeepsTheFirstProcedure) {
    const frame::WindowClassSpec first{u"FrameTestClass", FirstProc, CS_DBLCLKS,
                                       static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))};
    // Same class name but another procedure: registering it reports success, yet does not replace
    // the existing class.
    const frame::WindowClassSpec second{u"FrameTestClass", SecondProc};
    ASSERT_TRUE(frame::RegisterWindowClass(nullptr, first));
    EXPECT_TRUE(frame::RegisterWindowClass(nullptr, first));
    EXPECT_TRUE(frame::RegisterWindowClass(nullptr, second));

    HWND window = CreateWindowExW(0, u"FrameTestClass", u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // An answer of 22 would mean the later registration had taken over the class.
    EXPECT_EQ(SendMessageW(window, kAsk, 0, 0), kFirstAnswer);
    DestroyWindow(window);
}

TEST(WindowClass, AClassWithoutANameIsRefused) {
    // The procedure is valid, so the null name alone causes the refusal.
    const frame::WindowClassSpec nameless{nullptr, FirstProc};
    EXPECT_FALSE(frame::RegisterWindowClass(nullptr, nameless));
}

}  // namespace
