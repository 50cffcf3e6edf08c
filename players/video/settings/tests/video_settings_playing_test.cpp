// The settings while a video with captions plays on a test device (a fake graph): the caption
// language row and its steps, the exit's position of the playing file, and the caption redraw
// a change asks for on a paused picture.
#include "recording_settings_host.h"

#include "fake_video_graph.h"

#include <nemar/testing/device_test.h>

#include <filesystem>
#include <fstream>

namespace cinora_testing {
namespace {

// Runs the settings menu against a player that has a clip and its captions open on fake video
// services. Play writes a caption file beside the clip's path, builds a new player and menu, loads
// the settings and starts the clip; the tests then step rows, save or change caption options. They
// compare the row text, the registry, the caption state in the player and the messages posted to
// the recording host.
constexpr WCHAR kClip[] = u"\\NAND\\Video\\clip.mp4";

class SettingsWhilePlayingTest : public nemar::testing::DeviceTest {
protected:
    void TearDown() override {
        // Posts still queued would reach the next test's windows, whose numbers start again.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        // The menu works on the player, so it goes first, and both go before the base class takes
        // the device down.
        menu.reset();
        player.reset();
        DeviceTest::TearDown();
    }
    // Lays the caption file beside the clip, then loads the settings and plays the clip.
    void Play(const char* extension, const std::string& captions) {
        // The captions share the clip's name and folder and differ only in the extension, which is
        // how the player comes to load them.
        const std::string host = HostPath(std::string("\\NAND\\Video\\clip") + extension);
        std::filesystem::create_directories(std::filesystem::path(host).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the player looks for it.
        std::ofstream(host, std::ios::binary) << captions;
        player = std::make_unique<MediaPlayer>(services);
        menu = std::make_unique<VideoSettingsMenu>(host_, *player,
                                                   MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
        menu->LoadSettings();
        player->SetFilePath(kClip);
        ASSERT_TRUE(player->Play(0, false));
        ASSERT_TRUE(player->Captions().Loaded());
        // The caption languages are known only once the clip is open, after LoadSettings has run,
        // so the row's text has to be built again.
        menu->RefreshCaptionTrackText();
    }
    void Put(const WCHAR* name, DWORD value) {
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kVideoSettingsKey, name, value);
    }
    const std::u16string& TrackRow() { return menu->GetOption(kOptCaptionTrack).valueText; }
    // The row is searched for and tapped only until it is selected; later calls go straight to the
    // step.
    void StepTrack() {
        RECT row = menu->GetVisibleRow(0).rect;
        while (menu->GetSelectedOption() != kOptCaptionTrack) {
            menu->OnPageScroll(kCmdPageDown);
            row = menu->GetVisibleRow(kOptCaptionTrack - menu->GetFirstVisible()).rect;
            menu->OnTouchDown(row.left + 50, row.top + 20);
            menu->OnTouchUp(row.left + 50, row.top + 20);
        }
        menu->OnValueCommand(kCmdValueUp);
    }

    FakeVideoServices services;
    RecordingSettingsHost host_;
    std::unique_ptr<MediaPlayer> player;
    std::unique_ptr<VideoSettingsMenu> menu;
};

// Both languages have a text at time 0, so a look-up there finds a caption.
const std::string kTwoLanguages =
    "<SAMI><BODY>\r\n<SYNC Start=0><P Class=KRCC>하나<P Class=ENCC>one\r\n</BODY></SAMI>";

// Two languages give four choices: each alone and both in either order. Starting from the stored
// 2, four steps up show each choice once and end at 2 again.
TEST_F(SettingsWhilePlayingTest, CaptionLanguageRowStepsOverTheChoices) {
    Put(u"Caption Track", 2);
    Play(".smi", kTwoLanguages);
    EXPECT_EQ(TrackRow(), u"KRCC+ENCC");
    EXPECT_EQ(player->Captions().Selection(), 2);
    const std::u16string kRows[] = {u"ENCC+KRCC", u"KRCC", u"ENCC", u"KRCC+ENCC"};
    for (const std::u16string& expected : kRows) {
        StepTrack();
        EXPECT_EQ(TrackRow(), expected);
    }
    EXPECT_EQ(StoredDword(u"Caption Track"), 2u);
    EXPECT_EQ(player->Captions().Selection(), 2);
}

// With a single language the row shows its class name, or a general text where the file names no
// class, and a step changes neither the row nor the stored 0.
TEST_F(SettingsWhilePlayingTest, OneLanguageShowsItsNameAndDoesNotStep) {
    struct Case {
        const char* extension;
        std::string text;
        std::u16string row;
    };
    const Case kCases[] = {
        {".smi", "<SAMI><BODY><SYNC Start=0><P Class=ENCC>one\r\n</BODY></SAMI>", u"ENCC"},
        {".smi", "<SAMI><BODY><SYNC Start=0><P>one\r\n</BODY></SAMI>", u"S362"},
        {".srt", "00:00:00,000 --> 00:00:01,000\r\none\r\n", u"S113"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.extension + std::string(" ") + nemar::Utf16ToUtf8(c.row));
        // Caption files of earlier cases must go, or a .smi would still lie beside the clip when
        // the .srt case runs.
        std::filesystem::remove_all(HostPath("\\NAND\\Video"));
        Play(c.extension, c.text);
        EXPECT_EQ(TrackRow(), c.row);
        StepTrack();
        EXPECT_EQ(TrackRow(), c.row);
        EXPECT_EQ(StoredDword(u"Caption Track"), 0u);
    }
}

// The position is in units of 100 nanoseconds, so 300,000,000 is 30 seconds, and the registry
// takes whole seconds. The folder is stored with its closing backslash.
TEST_F(SettingsWhilePlayingTest, ExitWritesThePlayingPosition) {
    Play(".smi", kTwoLanguages);
    services.script.positionHns = 300'000'000;
    menu->SaveSettings();
    EXPECT_EQ(StoredDword(u"Start Pos"), 30u);
    EXPECT_EQ(StoredDword(u"Total Time"), 60u);
    EXPECT_EQ(StoredString(u"Current File Path"), kClip);
    EXPECT_EQ(StoredString(u"Current Dir Path"), u"\\NAND\\Video\\");
}

TEST_F(SettingsWhilePlayingTest, ChangesRedrawThePausedCaption) {
    Play(".smi", kTwoLanguages);
    std::u16string text;
    // The first look-up returns true and marks the caption as shown; the same look-up then returns
    // false until a redraw is asked for.
    ASSERT_TRUE(player->Captions().GetCaptionText(0, text));
    player->PausePlayback();
    const Post redraw{kMsgRedrawPicture, 0, 0};

    struct Case {
        int option;
        int page;
        bool redrawn;
    };
    const Case kCases[] = {
        {kOptCaptionColor, kSettingsPage, true},
        {kOptCaptionSize, kSettingsPage, true},
        {kOptCaptionSync, kSettingsPage, true},
        {kOptCaptionColor, 2, false},
        {kOptRepeat, kSettingsPage, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " page " << c.page);
        // The row is selected on the settings page, and the case's own page is set only for the
        // step under test.
        host_.page = kSettingsPage;
        while (menu->GetFirstVisible() + kVisibleRows <= c.option)
            menu->OnPageScroll(kCmdPageDown);
        while (menu->GetFirstVisible() > c.option)
            menu->OnPageScroll(kCmdPageUp);
        const RECT row = menu->GetVisibleRow(c.option - menu->GetFirstVisible()).rect;
        menu->OnTouchDown(row.left + 50, row.top + 20);
        menu->OnTouchUp(row.left + 50, row.top + 20);
        host_.page = c.page;
        // Only messages from the value step may count, not those from scrolling or tapping.
        host_.posts.clear();
        menu->OnValueCommand(kCmdValueUp);
        // The whole list is compared, so a second redraw or another message would fail as well.
        EXPECT_EQ(host_.posts == std::vector<Post>{redraw}, c.redrawn);
        // A redraw forgets what was shown, so the next look-up draws it again.
        EXPECT_EQ(player->Captions().GetCaptionText(0, text), c.redrawn);
    }
}

}  // namespace
}  // namespace cinora_testing
