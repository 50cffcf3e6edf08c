// The audio player's window procedure before and after its controller: the USB notices it
// passes on to the shell by model, and an exit request that runs the exit path only once.
#include "audio_app.h"
#include "audio_window.h"

#include "device/program_messages.h"

#include <nemar/testing/device_test.h>
#include <nemar/testing/recording_window.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using nemar::testing::Received;
using nemar::testing::RecordingClass;
using tunora::AudioWndProc;
using tunora::Process;

class AudioWindowTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        m_shellClass.StandIn();
        m_shell = m_shellClass.Create(u"", 0, 0, 0, 10, 10);
        Process().state = new tunora::AudioAppState;
    }
    void TearDown() override {
        delete Process().state;
        Process().state = nullptr;
        Process().productId = 0;
        DestroyWindow(m_shell);
        DeviceTest::TearDown();
    }
    // What the shell has been posted so far.
    std::vector<Received> ShellHeard() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        return m_shellClass.log().Of(WM_MAIN_COMMAND);
    }

    RecordingClass m_shellClass{kShellWindowClass};
    HWND m_shell = nullptr;
};

TEST_F(AudioWindowTest, UsbNoticesPauseTheMenuMovieExceptOnModelsThatPassThemBy) {
    struct Case {
        DWORD productId;
        WPARAM notice;
        bool exitBegun;
        LPARAM focus;  // -1: nothing reaches the shell
    };
    const Case kCases[] = {
        {0x2203, USB_VOLUME_REDRAW_OFF, false, 1},  {0x2203, USB_VOLUME_REDRAW_ON, false, 0},
        {0x2401, USB_VOLUME_REDRAW_OFF, false, -1}, {0x2209, USB_VOLUME_REDRAW_ON, false, -1},
        {0x2503, USB_VOLUME_REDRAW_OFF, false, -1}, {0x2203, USB_VOLUME_REDRAW_OFF, true, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.productId << " " << std::dec << c.notice
                                          << " exit " << c.exitBegun);
        m_shellClass.log().Clear();
        Process().productId = c.productId;
        Process().state->exitBegun = c.exitBegun;
        AudioWndProc(m_shell, WM_USB_NOTIFY, c.notice, 0);
        const std::vector<Received> heard = ShellHeard();
        if (c.focus < 0) {
            EXPECT_TRUE(heard.empty());
            continue;
        }
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].wParam, static_cast<WPARAM>(MAIN_CMD_MENU_FOCUS));
        EXPECT_EQ(heard[0].lParam, c.focus);
    }
}

TEST_F(AudioWindowTest, TheExitPathRunsOnceForTwoExitRequests) {
    EXPECT_EQ(AudioWndProc(m_shell, WM_REQUEST_EXIT, 0, 0), 0);
    EXPECT_EQ(AudioWndProc(m_shell, WM_REQUEST_EXIT, 0, 0), 0);
    EXPECT_EQ(AudioWndProc(m_shell, WM_DESTROY, 0, 0), 0);
    const std::vector<Received> heard = ShellHeard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].wParam, static_cast<WPARAM>(MAIN_CMD_APP_END));
    EXPECT_EQ(heard[0].lParam, static_cast<LPARAM>(kProgramAudio));
}

}  // namespace
