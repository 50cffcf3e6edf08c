// cinora's window on a test device with the list library and a stand-in shell window: the start
// announced once, the exit run once whichever request comes first, the paths a command line or
// a WM_COPYDATA hands over, and the messages that must change nothing while nothing plays.
#include "app_state.h"
#include "main_window.h"
#include "video_app.h"

#include "device/program_messages.h"

#include <nemar/testing/device_test.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/recording_window.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using nemar::testing::RecordingWindow;

class CinoraWindowTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/NM_LIST.dll"));
        for (const WCHAR* folder : {u"\\NAND", u"\\NAND\\Media", u"\\NAND\\Media\\Video"})
            CreateDirectoryW(folder, nullptr);
        m_shell = std::make_unique<RecordingWindow>(kShellWindowClass);
    }
    void TearDown() override {
        if (HWND window = Window())
            DestroyWindow(window);
        Pump();
        UnregisterClassW(kVideoPlayerWindowClass, GetModuleHandleW(nullptr));
        m_shell.reset();
        DeviceTest::TearDown();
    }

    void Start(const char16_t* commandLine = u"") {
        cinora::SetCommandLine(commandLine);
        ASSERT_TRUE(cinora::InitInstance(GetModuleHandleW(nullptr), SW_SHOW));
        Pump();
    }
    static HWND Window() { return FindWindowW(kVideoPlayerWindowClass, nullptr); }
    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                ++m_quits;
            DispatchMessageW(&msg);
        }
    }
    size_t ShellCount(UINT message, WPARAM wParam) const {
        size_t count = 0;
        for (const auto& r : m_shell->Of(message))
            count += r.wParam == wParam ? 1 : 0;
        return count;
    }

    std::unique_ptr<RecordingWindow> m_shell;
    int m_quits = 0;
};

TEST_F(CinoraWindowTest, TwoExitRequestsRunTheExitOnce) {
    Start();
    HWND window = Window();
    ASSERT_NE(window, nullptr);
    PostMessageW(window, WM_REQUEST_EXIT, 0, 0);
    PostMessageW(window, WM_REQUEST_EXIT, 0, 0);
    Pump();
    EXPECT_EQ(ShellCount(WM_MAIN_COMMAND, MAIN_CMD_APP_END), 1u);
    EXPECT_EQ(cinora::AppState(), nullptr) << "the state goes last";
}

TEST_F(CinoraWindowTest, AShellRequestAfterTheQuitButtonRunsNoSecondExit) {
    Start();
    HWND window = Window();
    ASSERT_NE(window, nullptr);
    // The quit button's click posts its destroy message; the shell's request comes before it
    // is handled.
    SendMessageW(window, WM_LBUTTONDOWN, 1, MAKELPARAM(772, 29));
    SendMessageW(window, WM_LBUTTONUP, 1, MAKELPARAM(772, 29));
    SendMessageW(window, WM_REQUEST_EXIT, 0, 0);
    EXPECT_EQ(ShellCount(WM_MAIN_COMMAND, MAIN_CMD_APP_END), 0u) << "the click set the flag";
    Pump();
    EXPECT_EQ(ShellCount(WM_MAIN_COMMAND, MAIN_CMD_APP_END), 1u);
    PostMessageW(window, WM_DESTROY, 0, 0);
    Pump();
    EXPECT_EQ(ShellCount(WM_MAIN_COMMAND, MAIN_CMD_APP_END), 1u);
}

TEST_F(CinoraWindowTest, TheCommandLinePathWaitsForTheFirstPaint) {
    Start(u"/AUTOPLAY /FN:\"\\NAND\\Media\\Video\\none.avi\"");
    ASSERT_NE(cinora::AppState(), nullptr);
    // The pending path was taken by the open after the first paint, which found no such file.
    EXPECT_TRUE(nemar::testing::Eventually([&] {
        Pump();
        return cinora::AppState()->openSource == cinora::OpenSource::None;
    }));
    EXPECT_EQ(cinora::AppState()->pendingPath, u"\\NAND\\Media\\Video\\none.avi");
}

TEST_F(CinoraWindowTest, CopyDataOfAnotherKindIsIgnored) {
    Start();
    HWND window = Window();
    ASSERT_NE(window, nullptr);
    char16_t block[kOpenFileBlockChars] = u"\\NAND\\Media\\Video\\a.avi";
    COPYDATASTRUCT other{1, sizeof(block), block};
    SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(cinora::AppState()->openSource, cinora::OpenSource::None);
    COPYDATASTRUCT open{COPYDATA_OPEN_FILE, sizeof(block), block};
    SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&open));
    EXPECT_EQ(cinora::AppState()->openSource, cinora::OpenSource::CopyData);
    EXPECT_EQ(cinora::AppState()->pendingPath, u"\\NAND\\Media\\Video\\a.avi");
}

TEST_F(CinoraWindowTest, ControlsAndNoticesWithNothingLoadedChangeNothing) {
    Start();
    HWND window = Window();
    ASSERT_NE(window, nullptr);
    for (WPARAM code : {kPlayerPlayPause, kPlayerStop, kPlayerSeekBack, kPlayerSeekForward,
                        kPlayerPrevious, kPlayerNext, kPlayerPause, kPlayerPlaybackPlayPause})
        SendMessageW(window, WM_PLAYER_CONTROL, code, 0);
    SendMessageW(window, cinora::Messages().demuxFirstDataFail, 0, 2);
    SendMessageW(window, cinora::Messages().demuxReadFail, 0, 0);
    SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(300, 0));  // y 0: dropped
    Pump();
    EXPECT_EQ(ShellCount(WM_LCD_AUTOOFF_STATE, kProgramVideo), 0u) << "nothing was played";
    EXPECT_NE(Window(), nullptr);
}

}  // namespace
