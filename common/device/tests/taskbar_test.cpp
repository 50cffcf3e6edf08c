// The task-bar helpers against a task-bar window of this process and a fresh registry, and
// the shell messages against stand-in shell and button-sound windows.
#include "device/registry_helpers.h"
#include "device/shell_link.h"
#include "device/taskbar.h"

#include "../../../platform/registry/tests/temp_device_root.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Received> g_received;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTINGCHANGE || message >= WM_USER) {
        g_received.push_back({message, wParam, lParam});
        return 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeWindow(const WCHAR* className, const WCHAR* title) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    return CreateWindowExW(0, className, title, 0, 0, 454, 800, 26, nullptr, nullptr, nullptr,
                           nullptr);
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
        g_received.clear();
        m_bar = MakeWindow(u"HHTaskBar", u"");
    }
    void TearDown() override { DestroyWindow(m_bar); }

    RECT BarRect() {
        RECT r;
        GetWindowRect(m_bar, &r);
        return r;
    }
    RECT WorkArea() {
        RECT r{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
        return r;
    }

    nemar::testing_support::TempDeviceRoot m_root;
    HWND m_bar = nullptr;
};

TEST_F(TaskBarTest, ShowAndHidePlaceTheBarAndTheWorkArea) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"AutoHide", 1);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"OnTop", 1);
    SetTaskBarVisible(TRUE, 0);
    EXPECT_EQ(BarRect().top, 470);
    EXPECT_EQ(BarRect().bottom, 480);
    EXPECT_EQ(WorkArea().right, 800);
    EXPECT_EQ(WorkArea().bottom, 470);
    ASSERT_FALSE(g_received.empty());
    EXPECT_EQ(g_received.back().message, static_cast<UINT>(WM_SETTINGCHANGE));
    EXPECT_EQ(g_received.back().lParam, 5000);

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
    g_received.clear();
    PostWaitWindow(1, 3000);  // no shell: nothing happens
    PlayClickSound();
    EXPECT_EQ(SendToShell(WM_USER + 7, 1, 2), 0);
    Pump();
    EXPECT_TRUE(g_received.empty());

    HWND shell = MakeWindow(kShellWindowClass, u"hubcore");
    HWND sound = MakeWindow(u"ButtonSound", kButtonSoundWindowName);
    PostWaitWindow(1, 3000);
    PlayClickSound();
    EXPECT_EQ(SendToShell(WM_USER + 7, 1, 2), 1);
    Pump();
    ASSERT_EQ(g_received.size(), 3u);
    EXPECT_EQ(g_received[0].message, static_cast<UINT>(WM_USER + 7));  // sent, so handled first
    EXPECT_EQ(g_received[1].message, static_cast<UINT>(WM_SHOW_WAIT_WINDOW));
    EXPECT_EQ(g_received[1].lParam, 3000);
    EXPECT_EQ(g_received[2].message, static_cast<UINT>(WM_BUTTON_SOUND_PLAY));
    DestroyWindow(shell);
    DestroyWindow(sound);
}

}  // namespace
