// tunora on a booted K1 device whose sound goes to a WAV file (NEMAR_AUDIO_OUT): the menu's
// Music tile starts it through the shell with the songs of \NAND\Media\Music in its list, a
// tapped song plays into the WAV, and after the quit button and a new start from the menu the
// song and its point are back.
#include "device/program_messages.h"

#include <nemar/testing/device_paths.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/media_fixtures.h>
#include <nemar/testing/menu_booted_test.h>
#include <nemar/testing/temp_folder.h>
#include <nemar/testing/window_settle.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nemar::testing::Eventually;

constexpr POINT kMusicTile{314, 150};
// The list of page 1 (the right area): a 40-pixel title, then 44-pixel rows.
constexpr POINT kFirstRow{595, 62};
constexpr POINT kSettingsTab{27, 413};
constexpr POINT kRepeatRow{595, 90};
constexpr POINT kIncreaseButton{772, 220};
constexpr POINT kQuitButton{772, 415};
// The seek bar runs from x 66 (0 s) to 434 (the length) at y 283..308.
constexpr POINT kHandleAtStart{67, 295};
constexpr POINT kMiddleOfTheBar{250, 295};  // (250 - 66) / 368 of 120 s: 60 s
constexpr DWORD kPlayWaitMs = 20'000;
constexpr char kMusicFolder[] = "\\NAND\\Media\\Music";
constexpr char kAudioKey[] = "HKLM\\NEMAR\\CONFIG\\Audio";

// The sound of every graph of the device goes to one WAV file of the test's own.
class WavSpeaker {
public:
    WavSpeaker() : m_path(m_folder.Path() + "/speaker.wav") {
        setenv("NEMAR_AUDIO_OUT", m_path.c_str(), 1);
    }
    ~WavSpeaker() { unsetenv("NEMAR_AUDIO_OUT"); }
    std::uintmax_t Bytes() const {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(m_path, error);
        return error ? 0 : size;
    }

private:
    nemar::testing::TempFolder m_folder;
    std::string m_path;
};

class TunoraOnDevice : public nemar::testing::MenuBootedTest {
protected:
    TunoraOnDevice() : MenuBootedTest(kMenuWindowName) {}

    void SetUp() override {
        MenuBootedTest::SetUp();
        if (HasFatalFailure())
            return;
        const std::string folder = nemar::testing::JoinDevicePath(Root(), kMusicFolder);
        fs::create_directories(folder);
        ASSERT_TRUE(Song(folder + "/01 Morning Tone.mp3", "Morning Tone", 440.0));
        ASSERT_TRUE(Song(folder + "/02 Evening Tone.mp3", "Evening Tone", 660.0));
    }

    static bool Song(const std::string& path, const std::string& title, double hz) {
        return nemar::testing::MakeWithFfmpeg(
            {"-f", "lavfi", "-i", "sine=frequency=" + std::to_string(hz) + ":duration=120", "-ac",
             "2", "-ar", "44100", "-c:a", "libmp3lame", "-b:a", "128k", "-metadata",
             "title=" + title, "-metadata", "artist=Test Tones", "-metadata", "album=Sample Tones"},
            path);
    }

    using MenuBootedTest::Tap;
    void Tap(POINT at) const { Tap(at.x, at.y); }
    // Taps and waits until the player has handled the tap.
    void TapPlayer(POINT at, HWND player) const {
        Tap(at);
        EXPECT_TRUE(nemar::testing::WaitForWindowToSettle(player));
    }

    static HWND WaitForPlayer() {
        HWND player = nullptr;
        Eventually([&] {
            player = FindWindowW(kAudioPlayerWindowClass, nullptr);
            return player && IsWindowVisible(player);
        });
        return player;
    }

    std::string Registry(const char* name) const { return Ctl({"reg", "get", kAudioKey, name}); }

    // Whether the shell's debug lines tell of the player's start or end.
    bool ShellHeard(const char* line) const {
        return Eventually([&] { return Ctl({"log", "hubcore"}).find(line) != std::string::npos; });
    }

    // A DWORD value as devicectl prints it ("dword:0000003c"); 0 when it is not one.
    unsigned long Dword(const char* name) const {
        const std::string text = Registry(name);
        const size_t digits = text.find("dword:");
        return digits == std::string::npos ? 0 : std::stoul(text.substr(digits + 6), nullptr, 16);
    }

    WavSpeaker m_speaker;
};

TEST_F(TunoraOnDevice, PlaysATappedSongAndKeepsItsPointAcrossAStartFromTheMenu) {
    Tap(kMusicTile);
    HWND player = WaitForPlayer();
    ASSERT_NE(player, nullptr) << Ctl({"log"});
    ASSERT_TRUE(nemar::testing::WaitForWindowToSettle(player));
    EXPECT_TRUE(ShellHeard("OnNotifyAppStart ] - nAppID = 3"));

    // The first tap on a row selects it, the second plays it.
    TapPlayer(kFirstRow, player);
    TapPlayer(kFirstRow, player);
    ASSERT_TRUE(Eventually([&] { return m_speaker.Bytes() > 200'000; }, kPlayWaitMs))
        << Ctl({"log", "tunora"});

    // The handle dragged to the middle of the bar seeks there on release.
    EXPECT_EQ(Drag(kHandleAtStart, kMiddleOfTheBar, 400, 8).output, "");
    ASSERT_TRUE(nemar::testing::WaitForWindowToSettle(player));

    TapPlayer(kSettingsTab, player);
    TapPlayer(kRepeatRow, player);
    TapPlayer(kIncreaseButton, player);
    EXPECT_EQ(Dword("Repeat"), 1u);
    Tap(kQuitButton);
    ASSERT_TRUE(Eventually([] { return !FindWindowW(kAudioPlayerWindowClass, nullptr); }))
        << Ctl({"log", "tunora"});
    EXPECT_TRUE(ShellHeard("OnNotifyAppEnd ] - nAppID = 3"));
    EXPECT_NE(Registry("Current File Path").find("01 Morning Tone.mp3"), std::string::npos);
    EXPECT_GE(Dword("Start Pos"), 60u);

    HWND menu = FindWindowW(nullptr, kMenuWindowName);
    ASSERT_TRUE(Eventually([&] { return menu && IsWindowVisible(menu); }));
    ASSERT_TRUE(nemar::testing::WaitForWindowToSettle(menu));
    Tap(kMusicTile);
    player = WaitForPlayer();
    ASSERT_NE(player, nullptr) << Ctl({"log"});
    ASSERT_TRUE(nemar::testing::WaitForWindowToSettle(player));
    // Play on the now-playing page resumes the selected song from its point.
    const std::uintmax_t before = m_speaker.Bytes();
    PostMessageW(player, WM_PLAYER_CONTROL, kPlayerPlayPause, 0);
    EXPECT_TRUE(Eventually([&] { return m_speaker.Bytes() != before; }, kPlayWaitMs))
        << Ctl({"log", "tunora"});
}

}  // namespace
