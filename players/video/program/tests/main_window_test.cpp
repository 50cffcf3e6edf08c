// cinora's window on a test device with the list library and a stand-in shell window: the start
// announced once, the exit run once whichever request comes first, the paths a command line or
// a WM_COPYDATA hands over, and the messages that must change nothing while nothing plays.
#include "cinora_window_fixture.h"

namespace {

using cinora_testing::CinoraWindowTest;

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
