// cinora's playback flow and settings page over a fake graph: a folder whose files all fail to
// open ends after one attempt (and one message) per file in every repeat mode, the chip
// vendor's notices stop the file that plays, and a caption size chosen on the settings page is
// kept across a restart.
#include "cinora_window_fixture.h"

#include "device/registry_helpers.h"
#include "settings/video_settings_menu.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>

namespace {

using cinora_testing::CinoraWindowTest;

constexpr char kVideoFolder[] = "\\NAND\\Media\\Video\\";

class CinoraFlowTest : public CinoraWindowTest {
protected:
    void Videos(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const std::string host = HostPath(std::string(kVideoFolder) + name);
            std::filesystem::create_directories(std::filesystem::path(host).parent_path());
            std::ofstream(host, std::ios::binary) << "not a real video";
        }
    }
    // The file list 1 selects at the next start.
    static void SelectAtStart(const WCHAR* path) {
        RegWriteString(HKEY_LOCAL_MACHINE, kVideoSettingsKey, u"Current Dir Path",
                       u"\\NAND\\Media\\Video\\");
        RegWriteString(HKEY_LOCAL_MACHINE, kVideoSettingsKey, u"Current File Path", path);
    }
    void PlaySelected() {
        SendMessageW(Window(), WM_PLAYER_CONTROL, kPlayerPlayPause, 0);
        Pump();
    }
    static int State() { return Player().Control().State(); }
    // The last auto-off hold the shell was told of: 1 held, 0 released, -1 none.
    LPARAM LastHold() const {
        const auto holds = m_shell->Of(WM_LCD_AUTOOFF_STATE);
        return holds.empty() ? -1 : holds.back().lParam;
    }
    void Tap(int x, int y) {
        SendMessageW(Window(), WM_LBUTTONDOWN, 1, MAKELPARAM(x, y));
        SendMessageW(Window(), WM_LBUTTONUP, 1, MAKELPARAM(x, y));
        Pump();
    }
    static VideoSettingsMenu& Menu() { return cinora::AppState()->application->View()->Settings(); }
};

TEST_F(CinoraFlowTest, AFolderOfFilesThatFailToOpenEndsAfterOneAttemptEach) {
    struct Case {
        DWORD repeat;
        int opens;
    };
    // Modes 0 and 1 go on to the next file until each has failed once; 2 and 3 stop at once.
    const Case kCases[] = {{0, 3}, {1, 3}, {2, 1}, {3, 1}};
    Videos({"a.mp4", "b.mp4", "c.mp4"});
    m_services.script.renderResult = E_FAIL;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.repeat);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kVideoSettingsKey, u"Repeat", c.repeat);
        SelectAtStart(u"\\NAND\\Media\\Video\\a.mp4");
        Start();
        const int before = m_services.graphsMade;
        PlaySelected();
        Pump();
        EXPECT_EQ(m_services.graphsMade - before, c.opens);
        EXPECT_EQ(State(), media::MEDIA_CLOSED);
        EXPECT_NE(LastHold(), 1) << "no auto-off hold stays behind";
        Quit();
    }
}

TEST_F(CinoraFlowTest, VendorNoticesStopThePlayingFile) {
    struct Case {
        const char* notice;
        UINT message;
        LPARAM lParam;
        int state;
    };
    const cinora::RegisteredMessages& names = cinora::Messages();
    const Case kCases[] = {
        {"read failure", names.demuxReadFail, 0, media::MEDIA_STOPPED},
        {"GMC encoding", names.gmcUsed, 0, media::MEDIA_STOPPED},
        {"first video data", names.demuxFirstDataFail, 1, media::MEDIA_STOPPED},
        {"first audio data", names.demuxFirstDataFail, 2, media::MEDIA_PLAYING},
    };
    Videos({"a.mp4"});
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.notice);
        SelectAtStart(u"\\NAND\\Media\\Video\\a.mp4");
        Start();
        PlaySelected();
        ASSERT_EQ(State(), media::MEDIA_PLAYING);
        ASSERT_EQ(LastHold(), 1);
        SendMessageW(Window(), c.message, 0, c.lParam);
        Pump();
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(LastHold(), c.state == media::MEDIA_PLAYING ? 1 : 0);
        Quit();
    }
}

TEST_F(CinoraFlowTest, ACaptionSizeTappedOnTheSettingsPageIsKeptAcrossARestart) {
    Start();
    cinora::AppState()->application->View()->GoSettingPage();
    Pump();
    Menu().OnPageScroll(kCmdPageDown);
    Menu().OnPageScroll(kCmdPageDown);
    ASSERT_EQ(Menu().GetFirstVisible(), kLastFirstVisible);
    // The row of "Caption Size", then its right arrow.
    const RECT row = Menu().GetVisibleRow(kOptCaptionSize - kLastFirstVisible).rect;
    Tap(row.left + 60, row.top + 20);
    ASSERT_EQ(Menu().GetSelectedOption(), kOptCaptionSize);
    Tap(row.left + 265, row.top + 20);
    EXPECT_EQ(Menu().GetCaptionSize(), 2u);
    EXPECT_EQ(Player().Captions().Font().GetPixelHeight(), 28) << "size step 2 on the panel";

    Quit();
    Start();
    EXPECT_EQ(Menu().GetCaptionSize(), 2u);
    EXPECT_EQ(Player().Captions().Font().GetPixelHeight(), 28);
}

}  // namespace
