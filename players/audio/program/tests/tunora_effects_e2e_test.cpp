// tunora on a booted K4 (a model whose effect engine takes the presets' values): a preset
// picked on the sound-effect panel changes what the song sounds like in the WAV the device's
// speaker writes (NEMAR_AUDIO_OUT), and stop while the song plays leaves the player answering.
#include "device/message_box.h"
#include "device/program_messages.h"

#include <nemar/testing/booted_device_test.h>
#include <nemar/testing/device_paths.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/media_fixtures.h>
#include <nemar/testing/temp_folder.h>
#include <nemar/testing/window_settle.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using nemar::testing::Eventually;

constexpr POINT kFirstRow{595, 62};
constexpr POINT kNowPlayingTab{27, 63};
constexpr POINT kSoundTab{27, 273};
constexpr POINT kBassPreset{595, 275};  // the sixth preset of the panel's list
constexpr POINT kUserPreset{595, 353};  // the eighth, "User 1"
// The edit view of a user preset: its "Bass" row, and the increase and reset buttons.
constexpr POINT kBassRow{595, 300};
constexpr POINT kIncreaseButton{772, 350};
constexpr POINT kResetButton{772, 285};
// The message box's answers.
constexpr POINT kYes{314, 304};
constexpr POINT kNo{484, 304};
constexpr DWORD kWaitMs = 20'000;

class TunoraEffectsOnK4 : public nemar::testing::BootedDeviceTest {
protected:
    TunoraEffectsOnK4() : BootedDeviceTest(Options{"K4"}) {
        setenv("NEMAR_AUDIO_OUT", m_wav.c_str(), 1);
    }
    ~TunoraEffectsOnK4() override { unsetenv("NEMAR_AUDIO_OUT"); }

    void SetUp() override {
        BootedDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Eventually(
            [] {
                HWND menu = FindWindowW(nullptr, kMenuWindowName);
                return menu && IsWindowVisible(menu);
            },
            30'000));
        const std::string folder = nemar::testing::JoinDevicePath(Root(), "\\NAND\\Media\\Music");
        fs::create_directories(folder);
        ASSERT_TRUE(nemar::testing::MakeTone(folder + "/01 Low Hum.mp3",
                                             "-c:a libmp3lame -b:a 128k", 120.0, 100.0));
    }

    void Tap(POINT at) const {
        EXPECT_EQ(Devicectl({"tap", std::to_string(at.x), std::to_string(at.y)}).output, "");
        EXPECT_TRUE(nemar::testing::WaitForWindowToSettle(m_player));
    }

    void StartPlayer() {
        Devicectl({"run", "\\Program Files\\NemarApp\\tunora.exe"});
        ASSERT_TRUE(Eventually([&] {
            m_player = FindWindowW(kAudioPlayerWindowClass, nullptr);
            return m_player && IsWindowVisible(m_player);
        })) << Devicectl({"log"}).output;
        ASSERT_TRUE(nemar::testing::WaitForWindowToSettle(m_player));
    }

    // The loudest left sample of the take's second half. Every sound of the device goes to the
    // one WAV: the click of the tap that starts the song can land at its start, louder than
    // the hum, so the start is left out.
    static int HumPeak(const nemar::testing::WavContents& wav) {
        const std::size_t frames = wav.samples.size() / std::size_t(std::max(wav.channels, 1));
        int peak = 0;
        for (std::size_t frame = frames / 2; frame < frames; ++frame)
            peak = std::max(peak, std::abs(int(wav.samples[frame * std::size_t(wav.channels)])));
        return peak;
    }

    // Plays the first song of the now-playing page until the speaker has a few seconds of it,
    // ends the player (its graph closes the WAV whole) and gives the hum's peak.
    int PlayAndMeasure() {
        std::error_code error;
        fs::remove(m_wav, error);
        PlayFirstSong();
        EXPECT_TRUE(Eventually([&] { return WavBytes() > 600'000; }, kWaitMs))
            << Devicectl({"log", "tunora"}).output;
        PostMessageW(m_player, WM_REQUEST_EXIT, 0, 0);
        EXPECT_TRUE(Eventually([] { return !FindWindowW(kAudioPlayerWindowClass, nullptr); }));
        nemar::testing::WavContents wav;
        EXPECT_TRUE(Eventually([&] { return (wav = nemar::testing::ReadWav(m_wav)).valid; }));
        return HumPeak(wav);
    }

    void PlayFirstSong() {
        Tap(kNowPlayingTab);
        Tap(kFirstRow);  // the first tap selects, the second plays
        Tap(kFirstRow);
    }

    std::uintmax_t WavBytes() const {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(m_wav, error);
        return error ? 0 : size;
    }

    // Posts a player-control code and waits until the player has handled it: a player that
    // hangs in the code leaves the wait false.
    bool Control(WPARAM code) const {
        PostMessageW(m_player, WM_PLAYER_CONTROL, code, 0);
        return nemar::testing::WaitForWindowToSettle(m_player);
    }

    // The last values the player gave the effect engine, as its debug line tells them.
    std::string LastEffectValues() const {
        const std::string log = Devicectl({"log", "tunora"}).output;
        const size_t line = log.rfind("SetSonafxParams");
        return line == std::string::npos ? "" : log.substr(line, log.find('\n', line) - line);
    }

    static bool BoxShown() {
        HWND box = FindWindowW(kMessageBoxClass, nullptr);
        return box && IsWindowVisible(box);
    }

    nemar::testing::TempFolder m_folder;
    std::string m_wav = m_folder.Path() + "/speaker.wav";
    HWND m_player = nullptr;
};

TEST_F(TunoraEffectsOnK4, APresetPickedOnThePanelChangesTheSound) {
    StartPlayer();
    const int normalPeak = PlayAndMeasure();

    StartPlayer();
    Tap(kSoundTab);
    Tap(kBassPreset);
    EXPECT_TRUE(Eventually([&] {
        return Devicectl({"log", "tunora"}).output.find(": Bass") != std::string::npos;
    })) << Devicectl({"log", "tunora"}).output;
    const int bassPeak = PlayAndMeasure();
    EXPECT_GT(normalPeak, 1000);
    EXPECT_GT(bassPeak, normalPeak * 11 / 10) << "the bass preset lifts a 100 Hz hum";
}

// Stop while the song plays seeks the graph back to its start, which on this model re-initialises
// the effect filter while its streaming thread is delivering; the player must answer afterwards
// each time, and play again from the stop.
TEST_F(TunoraEffectsOnK4, StopWhilePlayingLeavesThePlayerAnswering) {
    StartPlayer();
    PlayFirstSong();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const std::uintmax_t before = WavBytes();
        ASSERT_TRUE(Eventually([&] { return WavBytes() > before + 200'000; }, kWaitMs))
            << Devicectl({"log", "tunora"}).output;
        ASSERT_TRUE(Control(kPlayerStop)) << Devicectl({"log", "tunora"}).output;
        ASSERT_TRUE(Control(kPlayerPlayPause)) << Devicectl({"log", "tunora"}).output;
    }
    PostMessageW(m_player, WM_REQUEST_EXIT, 0, 0);
    EXPECT_TRUE(Eventually([] { return !FindWindowW(kAudioPlayerWindowClass, nullptr); }));
    EXPECT_TRUE(Eventually([&] { return nemar::testing::ReadWav(m_wav).valid; }));
}

// Resetting a user preset asks first: "No" keeps the values, "Yes" resets them, and the held
// reset button, whose release the box takes, does not bring the question back.
TEST_F(TunoraEffectsOnK4, ResettingAUserPresetTakesAYes) {
    StartPlayer();
    Tap(kSoundTab);
    Tap(kUserPreset);  // picks it
    Tap(kUserPreset);  // opens its edit view
    Tap(kBassRow);
    Tap(kIncreaseButton);
    Tap(kIncreaseButton);
    ASSERT_TRUE(Eventually([&] { return LastEffectValues().find("M3B:2,") != std::string::npos; }))
        << LastEffectValues();

    for (const auto& [answer, values] : {std::pair{kNo, "M3B:2,"}, std::pair{kYes, "M3B:0,"}}) {
        SCOPED_TRACE(values);
        Tap(kResetButton);
        ASSERT_TRUE(Eventually(BoxShown));
        EXPECT_EQ(Devicectl({"tap", std::to_string(answer.x), std::to_string(answer.y)}).output,
                  "");
        EXPECT_TRUE(Eventually([] { return !BoxShown(); }));
        EXPECT_TRUE(nemar::testing::WaitForWindowToSettle(m_player));
        EXPECT_TRUE(Eventually([&] { return LastEffectValues().find(values) != std::string::npos; }))
            << LastEffectValues();
        // A repeat of the reset button would ask again a moment later: one more round trip
        // through the player's queue, spanning a repeat period, finds no box.
        Tap(kBassRow);
        EXPECT_TRUE(nemar::testing::WaitForWindowToSettle(m_player));
        EXPECT_FALSE(BoxShown()) << "the question came back";
    }
}

}  // namespace
