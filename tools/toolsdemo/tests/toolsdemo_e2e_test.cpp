// toolsdemo on a test device, driven as a user would: its pictures on the panel, the ball
// following a devicectl tap, and WM_CLOSE to its window (found by name, as the shell sends
// it) ending it with the end notice to a stand-in shell window.
#include "device/program_messages.h"

#include <nemar/testing/device_test.h>
#include <nemar/testing/devicectl.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/panel_probe.h>
#include <nemar/testing/recording_window.h>
#include <nemar/testing/screenshot.h>

#include <windows.h>

namespace {

using nemar::testing::PanelShows;
using nemar::testing::RunDevicectl;

class ToolsDemoTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(InstallFromImage("Windows/QvEvl.dll"));
        ASSERT_TRUE(InstallFromImage("NAND/Program Files/Tools/toolsdemo.exe"));
        m_shell = std::make_unique<nemar::testing::RecordingWindow>(kShellWindowClass);
    }
    void TearDown() override {
        if (m_process) {
            TerminateProcess(m_process, 1);
            WaitExit(m_process);
            CloseHandle(m_process);
        }
        m_shell.reset();
        DeviceTest::TearDown();
    }
    std::vector<WPARAM> Notices() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        std::vector<WPARAM> notices;
        for (const auto& r : m_shell->Log().Of(WM_MAIN_COMMAND))
            notices.push_back(r.wParam);
        return notices;
    }
    std::unique_ptr<nemar::testing::RecordingWindow> m_shell;
    HANDLE m_process = nullptr;
};

TEST_F(ToolsDemoTest, ShowsItsPicturesFollowsATapAndEndsOnClose) {
    m_process = StartProgram(u"\\NAND\\Program Files\\Tools\\toolsdemo.exe");
    ASSERT_NE(m_process, nullptr);
    HWND window = nullptr;
    ASSERT_TRUE(nemar::testing::Eventually([&] {
        window = FindWindowW(nullptr, u"toolsdemo");
        return window != nullptr;
    }));
    // The ball starts in the middle of the screen, over a background that changes only from
    // top to bottom: its centre differs from the background beside it.
    std::uint32_t ball = 0, background = 0;
    ASSERT_TRUE(nemar::testing::Eventually([&] {
        auto shot = nemar::testing::TakeScreenshot(Root());
        if (!shot)
            return false;
        ball = shot->At(400, 240);
        background = shot->At(600, 240);
        return ball != background && shot->At(600, 240) == shot->At(200, 240);
    }));

    ASSERT_EQ(RunDevicectl(Root(), {"tap", "150", "300"}).exitCode, 0);
    EXPECT_TRUE(PanelShows(Root(), {{150, 300, ball}, {400, 240, background}}));

    PostMessageW(FindWindowW(nullptr, u"toolsdemo"), WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitExit(m_process), 0u);
    CloseHandle(m_process);
    m_process = nullptr;
    EXPECT_TRUE(nemar::testing::Eventually([&] { return Notices().size() >= 2; }));
    EXPECT_EQ(Notices(), (std::vector<WPARAM>{MAIN_CMD_APP_START, MAIN_CMD_APP_END}));
}

}  // namespace
