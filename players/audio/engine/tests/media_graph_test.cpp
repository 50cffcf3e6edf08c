// The media control over real graphs in a device root: the tempo filter, the "Audio Effect"
// filter and the equaliser registered as on the device, generated files played into the
// renderer's WAV, and what each effect does to what reaches it.
#include "media_control.h"

#include "device/proc_address.h"

#include <nemar/com_ptr.h>
#include <nemar/testing/eventually.h>
#include <nemar/sonafx_panel.h>
#include <nemar/testing/media_fixtures.h>
#include <nemar/testing/recording_window.h>

#include <dshow.h>
#include <evcode.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>

namespace {

using _Audio::CDSHOWMediaControl;
using nemar::testing::MakeTone;
using nemar::testing::MakeWithFfmpeg;
using nemar::testing::MediaTestRoot;
using nemar::testing::ReadWav;
using nemar::testing::WavContents;

// RMS of the mid (L+R)/2 or side (L-R)/2 signal over the middle 80 % of the file.
double Rms(const WavContents& wav, bool side = false) {
    // Mid and side need two channels. Any other WAV, also one that could not be read into two
    // channels, counts as silence.
    if (wav.channels != 2)
        return 0;
    // Leaves out a tenth at each end, where the start and end of the stream could disturb the
    // level. For 2 s at 44100 Hz that keeps frames 8820 to 79379.
    std::size_t frames = wav.samples.size() / 2, from = frames / 10, to = frames - frames / 10;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) {
        // Samples are interleaved, left then right. With equal channels the side value is 0 and
        // the mid value is the tone itself.
        double l = wav.samples[2 * i], r = wav.samples[2 * i + 1];
        double v = side ? (l - r) / 2 : (l + r) / 2;
        sum += v * v;
    }
    // An empty range divides by 1, so a file without frames gives 0 rather than a division by
    // zero.
    return std::sqrt(sum / double(to > from ? to - from : 1));
}

// For amplitudes, not powers: twice the RMS is about +6 dB and 1.41 times is about +3 dB.
double Db(double ratio) {
    return 20 * std::log10(ratio);
}

// Each graph writes its sound to the same out.wav. A test therefore reads one result into memory
// before it runs the next graph, which Play and PlayPlain do before they return.
class MediaGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.RegisterServer(NEMAR_PACETONE_DLL, "pacetone.dll"));
        std::string playerFolder = m_root.Path() + "/Program Files/NemarApp";
        // copy_file does not create folders, so the player's folder has to exist before the effect
        // filter's DLL is copied into it.
        std::filesystem::create_directories(playerFolder);
        std::filesystem::copy_file(NEMAR_AUDIOEFFECT_DLL, playerFolder + "/NM_AUDIOEFFECT.DLL");
        m_wavPath = m_root.Path() + "/out.wav";
        setenv("NEMAR_AUDIO_OUT", m_wavPath.c_str(), 1);
        setenv("NEMAR_AUDIO_PACE", "none", 1);
    }
    // The variables belong to the whole process, so without this later tests would keep the output
    // path of this one.
    void TearDown() override {
        unsetenv("NEMAR_AUDIO_OUT");
        unsetenv("NEMAR_AUDIO_PACE");
    }

    // Plays a file of \NAND\Media to its end through the K4 engine; setUp runs after the open.
    WavContents Play(const std::string& file,
                     const std::function<void(CDSHOWMediaControl&)>& setUp = {}) {
        // No factory is given here, so the control builds real graphs; true selects the full
        // engine with the effects.
        CDSHOWMediaControl control(true);
        std::u16string path = MediaTestRoot::MediaDevicePath(file);
        EXPECT_EQ(control.OpenMedia(path.c_str()), S_OK);
        // Runs between the open and Play, so the values reach the filters of an open graph before
        // any of the file is played.
        if (setUp)
            setUp(control);
        EXPECT_TRUE(control.Play());
        int result = _Audio::kGraphNothing;
        EXPECT_TRUE(nemar::testing::Eventually(
            [&] {
                // GetEvents takes events off the queue, so the final one can be seen only once and
                // is kept in result. Null pointers are passed as the parameters are not needed.
                result = control.GetEvents(nullptr, nullptr);
                return result != _Audio::kGraphNothing;
            },
            60000));
        // An aborted graph ends the wait as well, and only this check tells it from a file that
        // played to its end.
        EXPECT_EQ(result, _Audio::kGraphCompleted);
        // Has to come before ReadWav: the WAV is complete only once the graph and its renderer are
        // gone.
        control.Shutdown();
        return ReadWav(m_wavPath);
    }

    // The same file through a graph with none of the player's filters.
    WavContents PlayPlain(const std::string& file) {
        nemar::ComPtr<IGraphBuilder> graph;
        EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IGraphBuilder, graph.OutVoid()),
                  S_OK);
        std::u16string path = MediaTestRoot::MediaDevicePath(file);
        EXPECT_EQ(graph->RenderFile(path.c_str(), nullptr), S_OK);
        nemar::ComPtr<IMediaControl> control;
        nemar::ComPtr<IMediaEventEx> events;
        graph.As(IID_IMediaControl, &control);
        graph.As(IID_IMediaEventEx, &events);
        long code = 0;
        EXPECT_EQ(control->Run(), S_OK);
        EXPECT_EQ(events->WaitForCompletion(60000, &code), S_OK);
        control->Stop();
        // These two interfaces belong to the graph object and keep it alive, so they are released
        // along with the graph pointer before the WAV is read.
        control = {};
        events = {};
        graph = {};  // the renderer goes with the graph, and the WAV is closed
        return ReadWav(m_wavPath);
    }

    // Makes two seconds of one sine for each channel. FLAC is lossless, so the encoding does not
    // alter the levels being compared. The default amplitude of 0.25 leaves room for a boost: +6
    // dB brings it to about 0.5, still below full scale. Returns the name so that it can go
    // straight to Play.
    std::string MakeStereo(const std::string& name, double leftHz, double rightHz,
                           double amplitude = 0.25) {
        auto sine = [&](double hz) {
            return "aevalsrc=" + std::to_string(amplitude) + "*sin(2*PI*" + std::to_string(hz) +
                   "*t):s=44100:d=2";
        };
        EXPECT_TRUE(
            MakeWithFfmpeg({"-f", "lavfi", "-i", sine(leftHz), "-f", "lavfi", "-i", sine(rightHz),
                            "-filter_complex", "amerge=inputs=2", "-c:a", "flac"},
                           m_root.MediaHostPath(name)));
        return name;
    }

    MediaTestRoot m_root;
    std::string m_wavPath;
};

// Compares sample by sample and not by level, so with all effects off the player's filters have to
// pass the sound through unchanged, without a delay or a rounding difference.
TEST_F(MediaGraphTest, WithEveryEffectOffTheFileSoundsAsWithoutThem) {
    ASSERT_TRUE(MakeTone(m_root.MediaHostPath("tone.mp3"), "-c:a libmp3lame -b:a 128k", 2.0));
    WavContents plain = PlayPlain("tone.mp3");
    WavContents played = Play(
        "tone.mp3", [](CDSHOWMediaControl& c) { c.SetSonafxParams(0, 0, 0, 0, 0, 0, 3, nullptr); });
    ASSERT_TRUE(plain.valid);
    ASSERT_TRUE(played.valid);
    EXPECT_EQ(played.samples, plain.samples);
}

// One band at 1000 Hz gets +6 dB. The tones at 250 and 4000 Hz lie two octaves to either side and
// have to stay within 0.5 dB of their level.
TEST_F(MediaGraphTest, AnEqualiserBandRaisesItsFrequencyOnly) {
    EqualiserBlock block{};
    block.words[kEqualiserOnWord] = 1;
    block.words[kEqualiserCentreWord + 2] = 1000;
    block.words[kEqualiserWidthWord + 2] = 100;
    block.words[kEqualiserGainWord + 2] = 6;
    struct Case {
        double hz, expectedDb;
    };
    for (const Case& c : {Case{1000, 6}, Case{250, 0}, Case{4000, 0}}) {
        SCOPED_TRACE(c.hz);
        // The same tone goes to both channels, so the mid signal that Rms measures holds all of
        // it.
        std::string file = MakeStereo("band.flac", c.hz, c.hz);
        double before = Rms(PlayPlain(file));
        double after = Rms(Play(file, [&](CDSHOWMediaControl& control) {
            control.SetSonafxParams(0, 0, 0, 0, 0, 0, 3, &block);
        }));
        EXPECT_NEAR(Db(after / before), c.expectedDb, 0.5);
    }
}

// Bass has to more than double a 60 Hz tone. Widening has to raise the side signal by over 3 dB
// while the mid signal stays within 0.5 dB, so a plain gain on both channels would not pass.
TEST_F(MediaGraphTest, BassBoostAndWideningChangeTheirPartOfTheSound) {
    std::string bass = MakeStereo("bass.flac", 60, 60);
    double before = Rms(PlayPlain(bass));
    double after = Rms(Play(
        bass, [](CDSHOWMediaControl& c) { c.SetSonafxParams(0, 15, 0, 0, 0, 0, 3, nullptr); }));
    EXPECT_GT(Db(after / before), 6);

    // Different tones left and right give the file a side signal. With equal channels it would be
    // 0 and there would be nothing to compare.
    std::string wide = MakeStereo("wide.flac", 440, 660);
    WavContents plain = PlayPlain(wide);
    WavContents widened =
        Play(wide, [](CDSHOWMediaControl& c) { c.SetSonafxParams(0, 0, 10, 0, 0, 0, 3, nullptr); });
    EXPECT_GT(Db(Rms(widened, true) / Rms(plain, true)), 3);
    EXPECT_NEAR(Db(Rms(widened) / Rms(plain)), 0, 0.5);
}

TEST_F(MediaGraphTest, FullScaleInputSaturatesWithEveryEffectOn) {
    // Full-scale low tones: at 90 Hz neighbouring samples differ by about 420 at most, so a large
    // step in the output cannot come from the tone itself.
    std::string loud = MakeStereo("loud.flac", 60, 90, 1.0);
    EqualiserBlock block{};
    block.words[kEqualiserOnWord] = 1;
    for (int band = 0; band < kEqualiserBands; ++band)
        block.words[kEqualiserGainWord + band] = 12;
    WavContents out = Play(
        loud, [&](CDSHOWMediaControl& c) { c.SetSonafxParams(15, 15, 15, 15, 0, 15, 4, &block); });
    ASSERT_TRUE(out.valid);
    int largestStep = 0;
    // Two places back is the previous sample of the same channel, so the loop starts at 2 and
    // never compares left with right.
    for (std::size_t i = 2; i < out.samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(out.samples[i] - out.samples[i - 2]));
    EXPECT_GE(std::max(out.Peak(0), out.Peak(1)), 29000) << "loud stays loud";
    // A sample held at its limit moves little from its neighbour, while one that wraps jumps
    // across nearly the whole 16-bit range. The bound of 16000 lies well between the two.
    EXPECT_LT(largestStep, 16000) << "a wrapped sample jumps by about 65536";
}

// The effect panel as the player uses it: a tap picks the "Bass" preset, whose values the
// engine takes, and the 60 Hz tone comes out louder than with "Normal".
TEST_F(MediaGraphTest, APresetTappedOnThePanelChangesTheSound) {
    std::string playerFolder = m_root.Path() + "/Program Files/NemarApp";
    std::filesystem::copy_file(NEMAR_DISPSONAFX_DLL, playerFolder + "/NM_DISPSONAFX.dll");
    // The folder for the data file whose path is passed to Create below.
    std::filesystem::create_directories(playerFolder + "/Data");
    HMODULE library = LoadLibraryW(u"\\Program Files\\NemarApp\\NM_DISPSONAFX.dll");
    ASSERT_NE(library, nullptr);
    auto getDllClass = ProcAddressAs<NMSonafxPanel* (*)()>(library, "GetDllClass");
    ASSERT_NE(getDllClass, nullptr);
    NMSonafxPanel* panel = getDllClass();
    nemar::testing::RecordingClass hostClass(u"PanelHost");
    HWND host = hostClass.Create(u"", WS_POPUP, 0, 0, 800, 480);
    ASSERT_EQ(panel->Create(host, 445, 0, u"\\Program Files\\NemarApp\\Data\\AUDIO_SXPARAM.dat"),
              1);
    panel->SetView(0, 4);
    panel->Show();

    // Asks the panel for its preset at every call, so the same lambda measures the sound before
    // the tap and after it.
    auto playWithPreset = [&](const std::string& file) {
        SonafxPreset preset{};
        EXPECT_EQ(panel->GetPreset(&preset), 1);
        return Rms(Play(file, [&](CDSHOWMediaControl& c) {
            c.SetSonafxParams(preset.bbe, preset.m3b, preset.threeDs, preset.mpe, preset.ste,
                              preset.reverb, preset.reverbMode, &preset.equaliser);
        }));
    };
    std::string bass = MakeStereo("bass.flac", 60, 60);
    // Has to be measured before the tap, while the panel still has the preset it started with.
    double normal = playWithPreset(bass);
    // The list's rows start 68 below the panel's top and are 38 high; "Bass" is the sixth.
    constexpr int kBassRowMiddle = 68 + 5 * 38 + 19;
    // The message goes straight to the panel's handler. Its position is relative to the host, so
    // the panel's left edge, 445, is added. The row's middle is 68 + 190 + 19 = 277.
    panel->WndProc(host, WM_LBUTTONUP, 0, MAKELPARAM(445 + 100, kBassRowMiddle));
    SonafxPreset chosen{};
    ASSERT_EQ(panel->GetPreset(&chosen), 1);
    // Checks the chosen name before the sound, so a tap on the wrong row is told apart from a
    // preset that has no effect.
    EXPECT_EQ(std::u16string(chosen.name), u"Bass");
    EXPECT_GT(Db(playWithPreset(bass) / normal), 6);
    panel->Hide();
    DestroyWindow(host);
    // Comes last, because the panel's code lives in this library and is still needed while it
    // hides and its host window is destroyed.
    FreeLibrary(library);
}

// 3 s at 150 % last 3 / 1.5 = 2 s. The tone has to stay at 440 Hz; playing the samples faster
// would shorten the file too but raise it to 660 Hz.
TEST_F(MediaGraphTest, FlacAt150PercentLastsTwoThirds) {
    ASSERT_TRUE(MakeTone(m_root.MediaHostPath("speed.flac"), "-c:a flac", 3.0));
    WavContents out = Play("speed.flac", [](CDSHOWMediaControl& c) { c.SetPlaybackSpeed(150); });
    ASSERT_TRUE(out.valid);
    EXPECT_NEAR(out.Seconds(), 2.0, 2.0 * 0.02);
    EXPECT_NEAR(out.DominantHz(), 440.0, 440.0 * 0.02);
}

// The tone is made as a WAV first and then encoded by the mpcenc command, which has to be
// installed on the machine that runs the test.
TEST_F(MediaGraphTest, MusepackPlays) {
    std::string wav = m_root.MediaHostPath("source.wav");
    ASSERT_TRUE(MakeTone(wav, "-c:a pcm_s16le", 2.0));
    // The quotes keep each path one argument for the shell.
    std::string command =
        "mpcenc --silent --overwrite '" + wav + "' '" + m_root.MediaHostPath("tone.mpc") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << "mpcenc (musepack-tools) is needed";
    WavContents out = Play("tone.mpc");
    ASSERT_TRUE(out.valid);
    EXPECT_NEAR(out.Seconds(), 2.0, 0.1);
    EXPECT_NEAR(out.DominantHz(), 440.0, 440.0 * 0.02);
}

// While the graph is paused its renderer takes no more sound, so the streaming thread waits
// inside the filters with a full queue. The player's calls that retune the filters (a preset,
// the speed, the re-initialisation a seek makes on this model) and the close of the exit path
// (which pauses first) must not wait for that thread: the player would hang for good.
TEST_F(MediaGraphTest, RetuningAndClosingAPausedGraphDoNotWaitForItsStream) {
    // Long enough that the stream is still far from its end when the pause comes, so there is more
    // sound waiting to enter the filters.
    ASSERT_TRUE(MakeTone(m_root.MediaHostPath("long.wav"), "-c:a pcm_s16le", 20.0));
    CDSHOWMediaControl control(true);
    const std::u16string path = MediaTestRoot::MediaDevicePath("long.wav");
    ASSERT_EQ(control.OpenMedia(path.c_str()), S_OK);
    ASSERT_TRUE(control.Play());
    control.Pause();
    // Waits for a limited time only, so a call that hangs is reported as a failure before the
    // unlimited wait that follows.
    const auto returns = [](std::future<void>& call) {
        return call.wait_for(std::chrono::milliseconds(nemar::testing::kLongWaitMs)) ==
               std::future_status::ready;
    };
    EqualiserBlock block{};
    block.words[kEqualiserOnWord] = 1;
    block.words[kEqualiserGainWord] = 8;
    // launch::async forces a thread of its own. A deferred call would not start until waited for,
    // and wait_for would never report it ready.
    auto retune = std::async(std::launch::async, [&] {
        // The values change from round to round so that each call has something to do: bass goes
        // between 12 and 11, the speed between 100 and 110, and the seek runs through 0, 1 and 2
        // seconds.
        for (int round = 0; round < 50; ++round) {
            control.SetSonafxParams(0, 12 - round % 2, 0, 0, 0, 0, 3, &block);
            control.SetPlaybackSpeed(100 + round % 2 * 10);
            control.Seek(round % 3);
        }
    });
    EXPECT_TRUE(returns(retune)) << "a retuning call waited for the paused stream";
    // The retuning has to be over before the close starts, so that two threads do not use the
    // control at once.
    retune.wait();
    auto close = std::async(std::launch::async, [&] { control.Close(); });
    EXPECT_TRUE(returns(close)) << "the close waited for the paused stream";
    close.wait();
    // Shows that the close did its work and did not merely return in time.
    EXPECT_EQ(control.State(), _Audio::MEDIA_CLOSED);
}

}  // namespace
