// powerdown on a test device: a choice goes to the shell when one runs, powers the device off
// when none does, and sliding off a button or starting it twice changes nothing.
#include "power_choice.h"
#include "powerdown_window.h"

#include "device/shell_link.h"
#include "host/hardware_client.h"

#include <nemar/testing.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace powerdown {
namespace {

using nemar::testing::Eventually;

constexpr DWORD kPowerOff = 3;

std::vector<std::pair<WPARAM, LPARAM>> g_shellReceived;

LRESULT CALLBACK FakeShellProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSTEMOFF_SELECT) {
        g_shellReceived.emplace_back(wParam, lParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class Powerdown : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        g_shellReceived.clear();
        ASSERT_TRUE(InstallFromImage("Windows/libnemar_platform.so"));
        ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/powerdown.exe"));
    }
    void TearDown() override {
        if (m_popup) {
            TerminateProcess(m_popup, 0);
            CloseHandle(m_popup);
        }
        if (m_shell)
            DestroyWindow(m_shell);
        DeviceTest::TearDown();
    }

    // A hidden window of the shell's class in the test process, which records the choice.
    void StartFakeShell() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = FakeShellProc;
        windowClass.lpszClassName = kShellWindowClass;
        RegisterClassW(&windowClass);
        m_shell = CreateWindowExW(0, kShellWindowClass, nullptr, WS_POPUP, 0, 0, 1, 1, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(m_shell, nullptr);
    }
    bool ShellReceives(WPARAM choice) {
        return Eventually([&] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            return !g_shellReceived.empty();
        }) && g_shellReceived.front() == std::pair<WPARAM, LPARAM>(choice, 0);
    }
    HWND StartPopup() {
        m_popup = StartProgram(u"\\Program Files\\NemarApp\\powerdown.exe");
        EXPECT_NE(m_popup, nullptr);
        HWND popup = nullptr;
        Eventually([&] {
            popup = FindWindowW(kPowerOffScreenWindowClass, kPowerOffScreenWindowName);
            return popup != nullptr;
        });
        return popup;
    }
    std::optional<DWORD> PopupExit() {
        std::optional<DWORD> code = WaitExit(m_popup);
        CloseHandle(m_popup);
        m_popup = nullptr;
        return code;
    }
    static void Tap(HWND window, int x, int y) {
        PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    static DWORD PowerState() {
        nemar::host::HardwareReply state{};
        nemar::host::ReadHardwareState(&state);
        return state.powerState;
    }

    HANDLE m_popup = nullptr;
    HWND m_shell = nullptr;
};

TEST_F(Powerdown, PowerOffWithTheShellRunningHandsTheChoiceToTheShell) {
    StartFakeShell();
    HWND popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    RECT rect{};
    GetWindowRect(popup, &rect);
    EXPECT_EQ(rect.left, 282);
    EXPECT_EQ(rect.top, 140);
    Tap(popup, 100, 75);
    EXPECT_TRUE(ShellReceives(1));
    EXPECT_EQ(PopupExit(), 0u);
    EXPECT_NE(PowerState(), kPowerOff);
}

TEST_F(Powerdown, SleepWithTheShellRunningHandsTheChoiceToTheShell) {
    StartFakeShell();
    HWND popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    Tap(popup, 100, 130);
    EXPECT_TRUE(ShellReceives(2));
    EXPECT_EQ(PopupExit(), 0u);
}

TEST_F(Powerdown, WithoutTheShellAChoicePowersTheDeviceOff) {
    HWND popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    Tap(popup, 100, 130);
    EXPECT_TRUE(Eventually([] { return PowerState() == kPowerOff; }));
}

TEST_F(Powerdown, SlidingOffTheButtonBeforeTheReleaseChoosesNothing) {
    StartFakeShell();
    HWND popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    PostMessageW(popup, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 130));
    PostMessageW(popup, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 180));
    PostMessageW(popup, WM_LBUTTONUP, 0, MAKELPARAM(100, 180));
    // The close button then ends it without a choice.
    Tap(popup, 210, 20);
    EXPECT_EQ(PopupExit(), 0u);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    EXPECT_TRUE(g_shellReceived.empty());
    EXPECT_NE(PowerState(), kPowerOff);
}

TEST_F(Powerdown, ASecondStartLeavesTheFirstAndExitsWithZero) {
    HWND popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    HANDLE second = StartProgram(u"\\Program Files\\NemarApp\\powerdown.exe");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(WaitExit(second), 0u);
    CloseHandle(second);
    EXPECT_EQ(FindWindowW(kPowerOffScreenWindowClass, kPowerOffScreenWindowName), popup);
}

TEST_F(Powerdown, RequestExitClosesItWithoutAChoice) {
    StartFakeShell();
    HWND popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    PostMessageW(popup, WM_REQUEST_EXIT, 0, 0);
    EXPECT_EQ(PopupExit(), 0u);
    EXPECT_TRUE(g_shellReceived.empty());
}

}  // namespace
}  // namespace powerdown
