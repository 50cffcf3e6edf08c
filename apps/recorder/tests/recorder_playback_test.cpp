// Recording with the real encoder kit and playing the recording back: what the tone becomes
// on the way through the kit and the graph, the end of the file, scanning, the slider, the
// shell's player keys and a new recording while the last one plays.
#include "progress_text.h"
#include "recorder_test_support.h"

#include <evcode.h>

namespace voxcap {
namespace {

using nemar::testing::ReadWav;
using nemar::testing::WavContents;

class RecorderPlaybackTest : public RecorderControlTest {
protected:
    // Records the 3-second tone (captured at once) and stops; the recording is then loaded.
    void RecordTone() {
        m_control.StartRecording();
        // Until the file holds the tone's 3 s and some of the silence after it: what is still
        // queued when the recording stops is dropped with the capture buffers.
        WaitForRecorded(3.4);
        StopAfter(3000);
    }
    // Waits until the first file holds `seconds` of packets (771 bytes per 2048 samples).
    void WaitForRecorded(double seconds) {
        std::string path = HostPath("\\NAND\\Media\\Recordings\\Voice\\VR_20261217100000.wma");
        auto wanted = std::uintmax_t(512 + seconds * 44100 / 2048 * 771);
        ASSERT_TRUE(PumpUntil([&] {
            std::error_code notYet;  // the encoding thread makes the file
            return std::filesystem::file_size(path, notYet) > wanted && !notYet;
        }));
    }
    void StopAfter(DWORD ms) {
        TickAt(ms);
        // Playback in real time, as on the device: the end's rewind runs the graph again for
        // the moment before it pauses.
        unsetenv("NEMAR_AUDIO_PACE");
        m_control.StopRecording();
        ASSERT_EQ(m_control.StateWord() & kStateLoaded, kStateLoaded);
    }
    // Plays the loaded recording to its end into NEMAR_AUDIO_OUT and reads what was played.
    WavContents PlayToTheEnd() {
        std::string played = HostPath("\\NAND\\played.wav");
        setenv("NEMAR_AUDIO_OUT", played.c_str(), 1);
        m_control.Player().Close();  // the graph takes the output at its creation
        m_control.Player().Load(m_control.Path().c_str());
        m_control.OnCommand(6, 0);
        EXPECT_EQ(m_control.Player().State(), PlaybackState::Running);
        EXPECT_TRUE(PumpUntil([&] { return m_control.Player().State() == PlaybackState::Paused; }));
        m_control.Player().Close();  // the renderer finishes its file
        return ReadWav(played);
    }
};

// Seconds of the channel-0 samples louder than the threshold, from the first to the last.
double SoundingSeconds(const WavContents& wav, int threshold = 2000) {
    long first = -1, last = -1;
    for (std::size_t i = 0; i < wav.samples.size(); i += wav.channels)
        if (std::abs(wav.samples[i]) > threshold) {
            if (first < 0)
                first = long(i);
            last = long(i);
        }
    return first < 0 ? 0.0 : double(last - first) / wav.channels / wav.sampleRate;
}

TEST_F(RecorderPlaybackTest, TheRecordedTonePlaysBackWithItsLengthAndPitch) {
    RecordTone();
    EXPECT_EQ(m_screen.TotalText(), TimeText(m_control.TotalS()));
    m_control.OnCommand(6, 0);
    EXPECT_FALSE(m_screen.IsVisible(RecorderButton::Play));
    EXPECT_FALSE(m_screen.IsEnabled(RecorderButton::Record));
    m_control.OnCommand(7, 0);

    WavContents wav = PlayToTheEnd();
    ASSERT_TRUE(wav.valid);
    EXPECT_NEAR(SoundingSeconds(wav), 3.0, 0.06);
    EXPECT_NEAR(wav.DominantHz(), 1000.0, 20.0);
}

TEST_F(RecorderPlaybackTest, WithTheMicrophoneInputSwitchedOffTheRecordingIsSilent) {
    UseMicrophone(m_tone, true);
    m_control.StartRecording();
    DWORD off = SPK_MIC_OFF;  // another program switches the input off
    ASSERT_TRUE(nemar::testing::DriverRequest(u"SPK1:", IOCTL_SPK_MIC_INPUT, &off, sizeof off));
    WaitForRecorded(2.5);
    StopAfter(3000);

    WavContents wav = PlayToTheEnd();
    ASSERT_TRUE(wav.valid);
    ASSERT_GT(wav.Seconds(), 2.0);
    // The capture hears the switch within its 50 ms look once the request is through, which
    // on a loaded machine may take a while; after that, nothing.
    auto from = std::size_t(1.0 * wav.sampleRate) * wav.channels;
    int peak = 0;
    for (std::size_t i = from; i < wav.samples.size(); ++i)
        peak = std::max(peak, std::abs(int(wav.samples[i])));
    EXPECT_LT(peak, 100);
}

TEST_F(RecorderPlaybackTest, TheEndShowsAFullBarAndPausesAtTheStart) {
    RecordTone();
    m_control.OnCommand(6, 0);
    ASSERT_TRUE(PumpUntil([&] { return m_control.Player().State() == PlaybackState::Paused; }));
    EXPECT_EQ(m_screen.ElapsedText(), TimeText(m_control.TotalS()));
    EXPECT_EQ(m_screen.FillWidths(), (std::array<int, 3>{1, 325, 1}));
    // The paused graph reports the new position once its renderer holds the first sample.
    EXPECT_TRUE(PumpUntil([&] { return m_control.Player().Position() == 0; }))
        << m_control.Player().Position();
    EXPECT_TRUE(m_screen.IsVisible(RecorderButton::Play));
    EXPECT_TRUE(m_screen.IsEnabled(RecorderButton::Record));
}

TEST_F(RecorderPlaybackTest, ScanningStopsAtBothEndsAndTheSliderChoosesSeconds) {
    RecordTone();
    DWORD total = m_control.TotalS();
    ASSERT_GE(total, 3u);
    m_control.OnCommand(8, 0);  // fast-forward held
    for (int i = 0; i < 5; ++i)
        m_control.OnTimer(kForwardTimer);
    EXPECT_EQ(m_screen.ElapsedText(), TimeText(total)) << "not beyond the total";
    m_control.OnCommand(9, 0);
    EXPECT_EQ(m_control.Player().Position(), total);
    m_control.OnCommand(4, 0);  // rewind held
    for (int i = 0; i < 5; ++i)
        m_control.OnTimer(kRewindTimer);
    EXPECT_EQ(m_screen.ElapsedText(), u"00:00:00") << "not below 0";
    m_control.OnCommand(5, 0);
    EXPECT_EQ(m_control.Player().Position(), 0u);

    // The slider's handle is where the toolkit left it after a drag: moving shows the seconds
    // it stands for, releasing seeks there.
    m_screen.SetProgress(total, total);
    m_control.OnCommand(16, 0);
    DWORD chosen = SecondsAtHandle(m_screen.HandleX(), total);
    EXPECT_EQ(m_screen.ElapsedText(), TimeText(chosen));
    m_control.OnCommand(17, 0);
    EXPECT_EQ(m_control.Player().Position(), chosen);
}

TEST_F(RecorderPlaybackTest, ShellKeysActOnlyOnALoadedRecording) {
    m_control.OnPlayerControl(kPlayerPlayPause);
    m_control.OnPlayerControl(kPlayerSeekForward);
    EXPECT_EQ(m_control.Player().State(), PlaybackState::Closed);
    EXPECT_EQ(m_screen.ElapsedText(), u"00:00:00");

    RecordTone();
    m_control.OnPlayerControl(kPlayerSeekForward);
    EXPECT_EQ(m_screen.ElapsedText(), TimeText(std::min<DWORD>(5, m_control.TotalS())));
    m_control.OnPlayerControl(kPlayerSeekBack);
    EXPECT_EQ(m_screen.ElapsedText(), u"00:00:00");
    m_control.OnPlayerControl(kPlayerPlayPause);
    EXPECT_EQ(m_control.Player().State(), PlaybackState::Running);
    m_control.OnPlayerControl(kPlayerPlayPause);
    EXPECT_EQ(m_control.Player().State(), PlaybackState::Paused);
}

TEST_F(RecorderPlaybackTest, ANewRecordingReleasesThePlayingGraph) {
    RecordTone();
    m_control.OnCommand(6, 0);
    ASSERT_EQ(m_control.Player().State(), PlaybackState::Running);
    TestClock::Ticks() = 60000;
    m_control.StartRecording();
    EXPECT_EQ(m_control.Player().State(), PlaybackState::Closed);
    EXPECT_EQ(m_control.StateWord() & 0x70, kStateRecording);
}

}  // namespace
}  // namespace voxcap
