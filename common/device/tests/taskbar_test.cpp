// The task-bar helpers against a task-bar window of this process and a fresh registry, and
// the shell messages against stand-in shell and button-sound windows.
#include "device/registry_helpers.h"
#include "device/shell_link.h"
#include "device/taskbar.h"

#include <nemar/testing/recording_window.h>
#include <nemar/testing/temp_device_root.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using nemar::testing::RecordingWindow;

// What reached the stand-in windows (the task bar, the shell, the button sound), in order.
nemar::testing::MessageLog g_log;

std::vector<nemar::testing::Received> Log() {
    return g_log.All();
}

// A stand-in window that records WM_SETTINGCHANGE and the messages from WM_USER up, and answers
// them with 1.
std::unique_ptr<RecordingWindow> MakeWindow(const WCHAR* className, const WCHAR* title) {
    auto window =
        std::make_unique<RecordingWindow>(className, title, 0, RECT{0, 454, 800, 480}, &g_log);
    window->StandIn(1,
                    [](UINT message) { return message == WM_SETTINGCHANGE || message >= WM_USER; });
    return window;
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

DWORD Read(LPCWSTR key, LPCWSTR name) {
    DWORD value = 12345;
    RegReadDWORD(HKEY_LOCAL_MACHINE, key, name, &value);
    return value;
}

class TaskBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.Clear();
        m_bar = MakeWindow(u"HHTaskBar", u"");
    }
    void TearDown() override { m_bar.reset(); }

    RECT BarRect() {
        RECT r;
        GetWindowRect(m_bar->Hwnd(), &r);
        return r;
    }
    RECT WorkArea() {
        RECT r{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
        return r;
    }

    nemar::testing::TempDeviceRoot m_root;
    std::unique_ptr<RecordingWindow> m_bar;
};

TEST_F(TaskBarTest, ShowAndHidePlaceTheBarAndTheWorkArea) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"AutoHide", 1);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"OnTop", 1);
    SetTaskBarVisible(TRUE, 0);
    EXPECT_EQ(BarRect().top, 470);
    EXPECT_EQ(BarRect().bottom, 480);
    EXPECT_EQ(WorkArea().right, 800);
    EXPECT_EQ(WorkArea().bottom, 470);
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().back().message, static_cast<UINT>(WM_SETTINGCHANGE));
    EXPECT_EQ(Log().back().lParam, 5000);

    SetTaskBarVisible(FALSE, 2);
    EXPECT_EQ(BarRect().top, 576);
    EXPECT_EQ(WorkArea().right, 720);
    EXPECT_EQ(WorkArea().bottom, 576);
    EXPECT_EQ(Read(u"\\Software\\Microsoft\\Shell\\AutoHide", u"Default"), 0u);
}

TEST_F(TaskBarTest, HidingTwiceKeepsTheUsersAutoHide) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"\\Software\\Microsoft\\Shell\\AutoHide", u"Default", 1);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"\\Software\\Microsoft\\Shell\\OnTop", u"Default", 1);
    HideTaskBar(0);
    HideTaskBar(0);  // the shell's value is 0 now; it must not replace the user's
    EXPECT_EQ(Read(u"NEMAR\\CONFIG\\SYSTEM", u"AutoHide"), 1u);
    ShowTaskBar();
    EXPECT_EQ(Read(u"\\Software\\Microsoft\\Shell\\AutoHide", u"Default"), 1u);
    EXPECT_EQ(BarRect().top, 470);

    // After a show, the next hide saves the settings of that moment again.
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"\\Software\\Microsoft\\Shell\\AutoHide", u"Default", 0);
    HideTaskBar(0);
    EXPECT_EQ(Read(u"NEMAR\\CONFIG\\SYSTEM", u"AutoHide"), 0u);
}

TEST(ShellLinkTest, MessagesReachTheShellAndTheSoundWindow) {
    g_log.Clear();
    PostWaitWindow(1, 3000);  // no shell: nothing happens
    PlayClickSound();
    EXPECT_EQ(SendToShell(WM_USER + 7, 1, 2), 0);
    Pump();
    EXPECT_TRUE(Log().empty());

    auto shell = MakeWindow(kShellWindowClass, u"hubcore");
    auto sound = MakeWindow(u"ButtonSound", kButtonSoundWindowName);
    PostWaitWindow(1, 3000);
    PlayClickSound();
    EXPECT_EQ(SendToShell(WM_USER + 7, 1, 2), 1);
    Pump();
    std::vector<nemar::testing::Received> received = Log();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].message, static_cast<UINT>(WM_USER + 7));  // sent, so handled first
    EXPECT_EQ(received[1].message, static_cast<UINT>(WM_SHOW_WAIT_WINDOW));
    EXPECT_EQ(received[1].lParam, 3000);
    EXPECT_EQ(received[2].message, static_cast<UINT>(WM_BUTTON_SOUND_PLAY));
}

}  // namespace
