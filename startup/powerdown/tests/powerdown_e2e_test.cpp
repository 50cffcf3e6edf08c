// powerdown on a test device: a choice goes to the shell when one runs, powers the device off
// when none does, and sliding off a button or starting it twice changes nothing.
#include "power_choice.h"
#include "powerdown_window.h"

#include "device/shell_link.h"

#include <nemar/testing.h>
#include <nemar/testing/device_hardware.h>
#include <nemar/testing/posted_input.h>
#include <nemar/testing/recording_window.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace powerdown {
namespace {

using nemar::testing::Eventually;
using nemar::testing::Pen;

constexpr DWORD kPowerOff = 3;

class Powerdown : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(InstallFromImage("Windows/libnemar_platform.so"));
        ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/powerdown.exe"));
    }
    void TearDown() override {
        // Still set when a test ended without PopupExit, for example after a failed assertion; the
        // program is then stopped so that it cannot disturb the next test.
        if (m_popup) {
            TerminateProcess(m_popup, 0);
            CloseHandle(m_popup);
        }
        m_shell.reset();
        DeviceTest::TearDown();
    }

    // A hidden window of the shell's class in the test process, which records the choice.
    void StartFakeShell() {
        // The program looks for the shell by window class, so a window of that class is enough to
        // make it hand the choice over.
        m_shell = std::make_unique<nemar::testing::RecordingWindow>(kShellWindowClass, nullptr,
                                                                    WS_POPUP, RECT{0, 0, 1, 1});
        ASSERT_NE(m_shell->Hwnd(), nullptr);
    }
    // The choices (wParam, lParam) the shell window received.
    std::vector<std::pair<WPARAM, LPARAM>> ShellChoices() const {
        // Stays empty without a fake shell, so callers need not check for one.
        std::vector<std::pair<WPARAM, LPARAM>> choices;
        if (m_shell) {
            for (const nemar::testing::Received& r : m_shell->Of(WM_SYSTEMOFF_SELECT))
                choices.emplace_back(r.wParam, r.lParam);
        }
        return choices;
    }
    // Waits for the first choice while dispatching the test thread's messages; a posted message
    // would otherwise stay in the queue unrecorded. Only then is that choice compared, and its
    // lParam must be 0.
    bool ShellReceives(WPARAM choice) {
        return Eventually([&] {
                   MSG msg;
                   while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                       DispatchMessageW(&msg);
                   return !ShellChoices().empty();
               }) &&
               ShellChoices().front() == std::pair<WPARAM, LPARAM>(choice, 0);
    }
    HWND StartPopup() {
        m_popup = StartProgram(u"\\Program Files\\NemarApp\\powerdown.exe");
        EXPECT_NE(m_popup, nullptr);
        HWND popup = nullptr;
        // The process starts on its own time, so the window is polled for. If it never appears the
        // result is null, which the tests assert against before they post anything.
        Eventually([&] {
            popup = FindWindowW(kPowerOffScreenWindowClass, kPowerOffScreenWindowName);
            return popup != nullptr;
        });
        return popup;
    }
    std::optional<DWORD> PopupExit() {
        std::optional<DWORD> code = WaitExit(m_popup);
        CloseHandle(m_popup);
        // Cleared so that TearDown does not terminate or close the same handle again.
        m_popup = nullptr;
        return code;
    }
    static DWORD PowerState() {
        nemar::host::HardwareReply state{};
        nemar::testing::ReadHardware(&state);
        return state.powerState;
    }

    HANDLE m_popup = nullptr;
    std::unique_ptr<nemar::testing::RecordingWindow> m_shell;
};

TEST_F(Powerdown, PowerOffWithTheShellRunningHandsTheChoiceToTheShell) {
    StartFakeShell();
    HWND popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    RECT rect{};
    GetWindowRect(popup, &rect);
    // These are PopupOrigin's results for an 800 by 480 screen: (800 - 236) / 2 = 282 and (480 -
    // 199) / 2 = 140, rounded down.
    EXPECT_EQ(rect.left, 282);
    EXPECT_EQ(rect.top, 140);
    // Inside the "Power Off" rectangle, which spans x 11 to 224 and y 49 to 100.
    nemar::testing::PostTap(popup, 100, 75);
    EXPECT_TRUE(ShellReceives(1));
    EXPECT_EQ(PopupExit(), 0u);
    // With a shell there, the pop-up must not switch the device off itself, and the fake shell
    // only records.
    EXPECT_NE(PowerState(), kPowerOff);
}

TEST_F(Powerdown, SleepWithTheShellRunningHandsTheChoiceToTheShell) {
    StartFakeShell();
    HWND popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    // y 130 falls in the "Sleep Mode" rectangle, 104 to 155, so the choice is 2.
    nemar::testing::PostTap(popup, 100, 130);
    EXPECT_TRUE(ShellReceives(2));
    EXPECT_EQ(PopupExit(), 0u);
}

TEST_F(Powerdown, WithoutTheShellAChoicePowersTheDeviceOff) {
    HWND popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    // This taps "Sleep Mode" on purpose: with no shell running, both choices power the device off.
    nemar::testing::PostTap(popup, 100, 130);
    EXPECT_TRUE(Eventually([] { return PowerState() == kPowerOff; }));
}

TEST_F(Powerdown, SlidingOffTheButtonBeforeTheReleaseChoosesNothing) {
    StartFakeShell();
    HWND popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    // The pen goes down on "Sleep Mode" and leaves it at y 180, below the pop-up's height of 167,
    // so the move clears the pressed button and the release finds none.
    nemar::testing::PostPen(popup,
                            {{Pen::Down, 100, 130}, {Pen::Move, 100, 180}, {Pen::Up, 100, 180}});
    // The close button then ends it without a choice.
    nemar::testing::PostTap(popup, 210, 20);
    EXPECT_EQ(PopupExit(), 0u);
    MSG msg;
    // The program has exited by now, so a choice it had posted would already be queued;
    // dispatching it first gives the check below its meaning.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    EXPECT_TRUE(ShellChoices().empty());
    EXPECT_NE(PowerState(), kPowerOff);
}

TEST_F(Powerdown, ASecondStartLeavesTheFirstAndExitsWithZero) {
    HWND popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    HANDLE second = StartProgram(u"\\Program Files\\NemarApp\\powerdown.exe");
    ASSERT_NE(second, nullptr);
    // The second process finds the first one running and returns 0 from WinMain without opening a
    // window.
    EXPECT_EQ(WaitExit(second), 0u);
    CloseHandle(second);
    EXPECT_EQ(FindWindowW(kPowerOffScreenWindowClass, kPowerOffScreenWindowName), popup);
}

TEST_F(Powerdown, RequestExitClosesItWithoutAChoice) {
    StartFakeShell();
    HWND popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    // This goes straight to closing and never passes through the handler that carries out a
    // choice.
    PostMessageW(popup, WM_REQUEST_EXIT, 0, 0);
    EXPECT_EQ(PopupExit(), 0u);
    EXPECT_TRUE(ShellChoices().empty());
}

}  // namespace
}  // namespace powerdown
