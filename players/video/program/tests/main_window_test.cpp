// cinora's window on a test device with the list library and a stand-in shell window: the start
// announced once, the exit run once whichever request comes first, the paths a command line or
// a WM_COPYDATA hands over, and the messages that must change nothing while nothing plays.
#include "cinora_window_fixture.h"

#include "skin/skin_store.h"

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

// The shell's three steps back from the TV act only while TV-out is on and only as switch-off
// steps: before, the window stays at the output's size; after step 1 it is the panel's again
// with the settings page, and step 2 ends TV-out.
TEST_F(CinoraWindowTest, ReturnStepsActOnlyWhileTvOutIsOn) {
    Start();
    HWND window = Window();
    ASSERT_NE(window, nullptr);
    auto size = [&] {
        RECT rect{};
        GetWindowRect(window, &rect);
        return std::pair{rect.right - rect.left, rect.bottom - rect.top};
    };
    MoveWindow(window, 0, 0, 1280, 720, TRUE);  // as on the HDMI output
    for (LPARAM step : {0, 1, 2})
        SendMessageW(window, WM_TVOUT_ONOFF, 0, step);
    EXPECT_EQ(size(), (std::pair<LONG, LONG>{1280, 720})) << "TV-out is off: every step is ignored";

    cinora::AppState()->tvOutActive = true;
    SendMessageW(window, WM_TVOUT_ONOFF, 1, 1);  // a switch-on from elsewhere changes nothing
    SendMessageW(window, WM_TVOUT_ONOFF, 0, 7);
    EXPECT_EQ(size(), (std::pair<LONG, LONG>{1280, 720}));
    SendMessageW(window, WM_TVOUT_ONOFF, 0, 0);
    SendMessageW(window, WM_TVOUT_ONOFF, 0, 1);
    EXPECT_EQ(size(), (std::pair<LONG, LONG>{800, 480}));
    EXPECT_EQ(cinora::MainView()->CurrentPage(), cinora::kPageSettings);
    EXPECT_TRUE(cinora::AppState()->tvOutActive) << "on until the last step";
    SendMessageW(window, WM_TVOUT_ONOFF, 0, 2);
    EXPECT_FALSE(cinora::AppState()->tvOutActive);
}

// The shell's short volume-down press steps the aspect ratio only while TV-out is on and only
// with wParam 0; the step wraps from the last ratio to the first.
TEST_F(CinoraWindowTest, TheTvOutVolumeKeyStepsTheAspectRatioOnlyDuringTvOut) {
    Start();
    HWND window = Window();
    ASSERT_NE(window, nullptr);
    const auto aspect = [] { return cinora::MainView()->Settings().GetAspectRatio(); };
    const DWORD first = aspect();
    SendMessageW(window, WM_TVOUT_VOLUME_KEY, 0, 0);
    EXPECT_EQ(aspect(), first) << "TV-out is off";

    cinora::AppState()->tvOutActive = true;
    SendMessageW(window, WM_TVOUT_VOLUME_KEY, 1, 0);
    EXPECT_EQ(aspect(), first) << "only wParam 0 is the key";
    for (int press = 1; press <= 5; ++press) {
        SendMessageW(window, WM_TVOUT_VOLUME_KEY, 0, 0);
        EXPECT_EQ(aspect(), (first + DWORD(press)) % 5) << "press " << press;
    }
    cinora::AppState()->tvOutActive = false;
}

// The settings page of the model without a TV output has no TV-out button, and the capture
// button takes its place; other models keep both where the skin puts them.
TEST_F(CinoraWindowTest, TheSettingsPageOfTheModelWithoutTvOutMovesCaptureUp) {
    Start();
    ASSERT_NE(Window(), nullptr);
    const auto rectOf = [](int id) {
        skin::SkinControlInfo info{};
        skin::CSkinStore::Current()->FindControl(id, skin::SkinList::Visible, false, &info,
                                                 nullptr);
        return std::pair{info.rect.left, info.rect.top};
    };
    cinora::MainView()->GoSettingPage();
    EXPECT_EQ(rectOf(176), (std::pair<LONG, LONG>{745, 318}));
    EXPECT_EQ(rectOf(152), (std::pair<LONG, LONG>{745, 383}));

    cinora::MainView()->GoSmallPage();
    cinora::AppState()->modelId = cinora::kModelWithoutTvOut;
    cinora::MainView()->GoSettingPage();
    skin::SkinControlInfo tvOut{};
    skin::CSkinStore::Current()->FindControl(176, skin::SkinList::Visible, false, &tvOut, nullptr);
    EXPECT_TRUE(IsRectEmpty(&tvOut.rect));
    EXPECT_EQ(rectOf(152), (std::pair<LONG, LONG>{745, 318}));
}

}  // namespace
