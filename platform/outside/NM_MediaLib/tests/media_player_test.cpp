// The media library as the study player meets it: a player in a device root with the tempo
// filter registered, media that ffmpeg makes at test time and caption files of our own, events
// taken one per posted message as the view takes them, and the sound heard in the WAV the
// renderer writes.
#include "media_player.h"

#include "caption_readers.h"
#include "sylt_tag_writer.h"

#include <nemar/testing/eventually.h>
#include <nemar/testing/in_process_device.h>
#include <nemar/testing/media_fixtures.h>
#include <nemar/testing/recording_window.h>
#include <nemar/testing/screenshot.h>
#include <nemar/testing/window_peer.h>

#include <evcode.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nemar::medialib {
namespace {

using nemar::testing::MakeTone;
using nemar::testing::MakeWithFfmpeg;
using nemar::testing::MediaTestRoot;
using nemar::testing::ReadWav;
using nemar::testing::WavContents;

// Positions and durations are counted in units of 100 ns, ten million to the second.
constexpr LONGLONG kHnsPerSecond = 10'000'000;

// The stream is a temporary that closes at the end of the statement, so the file is complete when
// the call returns. Binary mode keeps tags and captions byte for byte.
void WriteFile(const std::string& hostPath, const std::string& bytes) {
    std::ofstream(hostPath, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string.
std::string FileBytes(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A device root with the tempo filter registered as the players' setup does, the renderer
// writing an unpaced WAV, and the view's window that receives the notices.
class MediaLibrary : public ::testing::Test {
protected:
    // The output settings and the tempo filter are in place before Init, and so before any medium
    // is opened. A failed ASSERT here keeps the test's body from running, though TearDown still
    // runs.
    void SetUp() override {
        ASSERT_NE(m_view.Hwnd(), nullptr);
        m_wavPath = m_root.Path() + "/out.wav";
        setenv("NEMAR_AUDIO_OUT", m_wavPath.c_str(), 1);
        setenv("NEMAR_AUDIO_PACE", "none", 1);
        // Read here and not in a constructor, so that a derived fixture can still change it while
        // it is constructed.
        if (m_registerTempo) {
            ASSERT_TRUE(m_root.RegisterServer(NEMAR_PACETONE_DLL, "pacetone.dll"));
        }
        ASSERT_EQ(m_player.Init(m_view.Hwnd(), kMediaNotifyMessage), 1);
    }
    void TearDown() override {
        // The player is closed while the output settings still stand. Some tests have closed it
        // already, so a second Close must do no harm.
        m_player.Close();
        unsetenv("NEMAR_AUDIO_OUT");
        unsetenv("NEMAR_AUDIO_PACE");
    }

    // Host and Device name the same file from two sides: the host path is for ffmpeg and the file
    // streams, the device path is for the player.
    std::string Host(const std::string& name) const { return m_root.MediaHostPath(name); }
    static std::u16string Device(const std::string& name) {
        return MediaTestRoot::MediaDevicePath(name);
    }

    // Opens and prepares a file of \NAND\Media.
    bool OpenAndPrepare(const std::string& name) {
        // Prepare is not tried when Open fails. The player is not closed first, so a test that
        // calls this twice also opens one medium over another.
        return m_player.Open(Device(name).c_str(), 0) != 0 && m_player.Prepare() == 1;
    }

    // As the view: each notice takes one event. Pumps until an event of `code` is taken; the
    // codes taken go to m_codes.
    bool TakeEventsUntil(long code) {
        // Kept outside the polling function, as that may run several times before the event comes.
        bool seen = false;
        return nemar::testing::Eventually([&] {
            MSG msg;
            // The loop ends as soon as the wanted code is taken and leaves later notices in the
            // queue, so the next call can still find their events. With no window given,
            // PeekMessageW takes messages of every window of this thread, which the player's own
            // windows may need.
            while (!seen && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                // Other messages must not take an event, or the pairing of one notice with one
                // event would be lost.
                if (msg.hwnd == m_view.Hwnd() && msg.message == kMediaNotifyMessage) {
                    long taken = 0;
                    LONG_PTR first = 0, second = 0;
                    if (m_player.GetEvent(&taken, &first, &second) == 0) {
                        m_codes.push_back(taken);
                        seen = taken == code;
                    }
                }
                // Notices are dispatched too, after their event has been taken.
                DispatchMessageW(&msg);
            }
            return seen;
        });
    }

    // Plays the open medium to its end and gives what the renderer wrote.
    WavContents PlayToEnd() {
        // EXPECT is used as the ASSERT macros return without a value and do not compile in a
        // function that gives one. The WAV is read after Close, so a caller can no longer ask the
        // player for its position or media info.
        EXPECT_EQ(m_player.Play(), 1);
        EXPECT_TRUE(TakeEventsUntil(kEventEndOfMedia));
        EXPECT_EQ(m_player.Stop(), 1);
        m_player.Close();  // the renderer finishes its file
        return ReadWav(m_wavPath);
    }

    bool m_registerTempo = true;
    // The player is declared after the root and the window, so it is destroyed before the two
    // things it works with.
    MediaTestRoot m_root;
    nemar::testing::RecordingWindow m_view{u"MediaLibraryView"};
    MediaPlayer m_player;
    std::vector<long> m_codes;
    std::string m_wavPath;
};

// One player goes through all the states in turn, so each check rests on the calls before it. Open
// fails for a missing file and keeps no name, while a file of junk opens and is found out by
// Prepare.
TEST_F(MediaLibrary, StatesThroughOpenPlayPauseStopAndACorruptFile) {
    ASSERT_TRUE(MakeTone(Host("tone.mp3"), "-c:a libmp3lame", 1.0));
    // The extension promises an MP3, but the 4096 equal bytes hold nothing that can be decoded.
    WriteFile(Host("broken.mp3"), std::string(4096, 'x'));

    EXPECT_EQ(m_player.GetState(), kStateNothingOpen);
    EXPECT_EQ(m_player.Open(Device("missing.mp3").c_str(), 0), 0);
    EXPECT_EQ(m_player.GetFileName(), nullptr);
    EXPECT_EQ(m_player.Play(), 0);

    ASSERT_NE(m_player.Open(Device("broken.mp3").c_str(), 0), 0);
    EXPECT_EQ(m_player.GetState(), kStateStopped);
    EXPECT_EQ(std::u16string(m_player.GetFileName()), Device("broken.mp3"));
    EXPECT_EQ(m_player.Prepare(), 0);
    EXPECT_EQ(m_player.GetState(), kStateUnplayable);
    EXPECT_EQ(m_player.GetMediaInfo(), nullptr);
    // Play on an unplayable medium is refused and must leave the state as it was.
    EXPECT_EQ(m_player.Play(), 0);
    EXPECT_EQ(m_player.GetState(), kStateUnplayable);

    // Opening another file is enough to leave the unplayable state; no Close is needed between.
    ASSERT_TRUE(OpenAndPrepare("tone.mp3"));
    ASSERT_NE(m_player.GetMediaInfo(), nullptr);
    // A null call checks the state without changing it. The steps run in order on the same medium,
    // so a new step changes what the ones after it start from.
    struct Step {
        const char* name;
        int (MediaPlayer::*call)();
        int state;
    };
    const Step kSteps[] = {{"prepared", nullptr, kStateStopped},
                           {"play", &MediaPlayer::Play, kStateRunning},
                           {"pause", &MediaPlayer::Pause, kStatePaused},
                           {"play again", &MediaPlayer::Play, kStateRunning},
                           {"stop", &MediaPlayer::Stop, kStateStopped},
                           {"close", &MediaPlayer::Close, kStateNothingOpen}};
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        if (step.call) {
            EXPECT_NE((m_player.*step.call)(), 0);
        }
        EXPECT_EQ(m_player.GetState(), step.state);
    }
    EXPECT_EQ(m_player.GetFileName(), nullptr);
    EXPECT_EQ(m_player.GetMediaInfo(), nullptr);
}

TEST_F(MediaLibrary, PositionsIn100NsAndTheDurationAndEndEvents) {
    ASSERT_TRUE(MakeTone(Host("tone.wav"), "-c:a pcm_s16le", 2.0));
    ASSERT_TRUE(OpenAndPrepare("tone.wav"));
    // The duration is asked for after its event has come, as a caller would do it.
    ASSERT_TRUE(TakeEventsUntil(kEventDurationKnown));
    EXPECT_EQ(m_player.GetDuration(), 2 * kHnsPerSecond);

    // 15 * 10000000 / 10 is 15000000 units, or 1.5 s. The position is set before Play and must
    // read back exactly while nothing moves it.
    ASSERT_EQ(m_player.SetPosition(15 * kHnsPerSecond / 10), 1);
    EXPECT_EQ(m_player.GetPosition(), 15 * kHnsPerSecond / 10);
    EXPECT_EQ(m_player.GetMediaInfo()->IsFinished(), 0);
    ASSERT_EQ(m_player.Play(), 1);
    ASSERT_TRUE(TakeEventsUntil(kEventEndOfMedia));
    // The tolerance is 0.02 s, or 200000 units, since the end is where the last sound stopped and
    // not a value that was set.
    EXPECT_NEAR(double(m_player.GetPosition()), double(2 * kHnsPerSecond), 0.02 * kHnsPerSecond);
    EXPECT_EQ(m_player.GetMediaInfo()->IsFinished(), 1);
    EXPECT_EQ(m_player.GetEvent(nullptr, nullptr, nullptr), -1);  // each notice took its event

    ASSERT_EQ(m_player.Stop(), 1);
    // Stop goes back to the start, so the end position has to be read before it.
    EXPECT_EQ(m_player.GetPosition(), 0);
    m_player.Close();
    WavContents wav = ReadWav(m_wavPath);
    ASSERT_TRUE(wav.valid);
    EXPECT_NEAR(wav.Seconds(), 0.5, 0.02);  // from 1.5 s to the end
}

// At 50 percent two seconds of tone last 4 s in the WAV, at 200 percent 1 s, at 100 percent 2 s.
// The player's position ends near 2 s in each case, since it counts the medium's time and not the
// time of playing.
TEST_F(MediaLibrary, RatesChangeHowLongTheSoundLastsWhilePositionsStayInMediaTime) {
    struct Case {
        const char* file;
        const char* encoder;
        int percent;
    };
    const Case kCases[] = {{"tone.mp3", "-c:a libmp3lame", 50},
                           {"tone.m4a", "-c:a aac", 200},
                           {"tone.wav", "-c:a pcm_s16le", 100}};
    const double kSeconds = 2.0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.percent) + "%");
        ASSERT_TRUE(MakeTone(Host(c.file), c.encoder, kSeconds));
        ASSERT_TRUE(OpenAndPrepare(c.file));
        NMMediaInfo* info = m_player.GetMediaInfo();
        ASSERT_EQ(info->CanSetRate(), 1);
        // The rate is set after Prepare and before Play, so the whole medium is heard at it and
        // the WAV's length can be worked out.
        EXPECT_EQ(info->SetRate(c.percent, 1), 1);
        EXPECT_EQ(m_player.Play(), 1);
        ASSERT_TRUE(TakeEventsUntil(kEventEndOfMedia));
        EXPECT_NEAR(double(m_player.GetPosition()) / kHnsPerSecond, kSeconds, 0.06);
        // Closing completes the WAV before it is read, and the next case writes to the same path.
        m_player.Close();
        WavContents wav = ReadWav(m_wavPath);
        ASSERT_TRUE(wav.valid);
        const double expected = kSeconds * 100.0 / c.percent;
        EXPECT_NEAR(wav.Seconds(), expected, expected * 0.03);
        // Merely playing faster or slower would move the 440 Hz tone to 880 or 220 Hz, far outside
        // the 8.8 Hz allowed here.
        EXPECT_NEAR(wav.DominantHz(), 440.0, 440.0 * 0.02);  // the pitch stays
    }
}

// 49 and 201 lie just outside the range and 0 and -100 have no meaning as a speed. The refusals
// leave the player usable: the fastest rate is still accepted after them.
TEST_F(MediaLibrary, RatesOutsideTheRangeAreRefused) {
    ASSERT_TRUE(MakeTone(Host("tone.mp3"), "-c:a libmp3lame", 0.5));
    ASSERT_TRUE(OpenAndPrepare("tone.mp3"));
    NMMediaInfo* info = m_player.GetMediaInfo();
    for (int percent : {49, 201, 0, -100})
        EXPECT_EQ(info->SetRate(percent, 1), 0) << percent;
    EXPECT_EQ(info->SetRate(kFastestRatePercent, 1), 1);
    EXPECT_EQ(info->ApplyRate(), 0);
}

class MediaLibraryWithoutTempoFilter : public MediaLibrary {
protected:
    // The base class has set the flag to true by the time this body runs, and the test framework
    // calls SetUp after construction, so SetUp sees false and skips the filter.
    MediaLibraryWithoutTempoFilter() { m_registerTempo = false; }
};

// 150 percent lies within the range, so its refusal comes from the missing filter. The tone then
// keeps its own length of half a second, which shows that playing does not depend on the filter.
TEST_F(MediaLibraryWithoutTempoFilter, TheRateIsFixedAndTheMediumStillPlays) {
    ASSERT_TRUE(MakeTone(Host("tone.mp3"), "-c:a libmp3lame", 0.5));
    ASSERT_TRUE(OpenAndPrepare("tone.mp3"));
    NMMediaInfo* info = m_player.GetMediaInfo();
    EXPECT_EQ(info->CanSetRate(), 0);
    EXPECT_EQ(info->SetRate(150, 1), 0);
    WavContents wav = PlayToEnd();
    ASSERT_TRUE(wav.valid);
    EXPECT_NEAR(wav.Seconds(), 0.5, 0.05);
}

TEST_F(MediaLibrary, TheSecondAudioStreamIsHeardAfterASwitch) {
    // The maps put input 2, the picture, first, then input 0 and input 1. So audio stream 0 is the
    // 440 Hz tone and audio stream 1 the 880 Hz one, and the pitch tells which was heard.
    ASSERT_TRUE(
        MakeWithFfmpeg({"-f",   "lavfi", "-i",   "sine=frequency=440:sample_rate=44100:duration=1",
                        "-f",   "lavfi", "-i",   "sine=frequency=880:sample_rate=44100:duration=1",
                        "-f",   "lavfi", "-i",   "color=c=red:s=160x120:r=25:d=1",
                        "-map", "2",     "-map", "0",
                        "-map", "1",     "-c:v", "mpeg4",
                        "-c:a", "aac"},
                       Host("two.mp4")));
    ASSERT_TRUE(OpenAndPrepare("two.mp4"));
    NMMediaInfo* info = m_player.GetMediaInfo();
    EXPECT_EQ(info->GetMediaType(), kMediaVideo);
    EXPECT_EQ(info->IsSeekable(), 1);
    EXPECT_EQ(info->GetAudioStreamCount(), 2);
    EXPECT_EQ(info->GetAudioStream(), 0);
    // With two streams the indexes are 0 and 1; index 2 is refused and the choice stays at stream
    // 0.
    EXPECT_EQ(info->SelectAudioStream(2), -1);
    EXPECT_EQ(info->GetAudioStream(), 0);
    // The switch is made while the player is paused at the start, so no sound of the first stream
    // comes before it in the WAV. Selecting gives 0 for success, where the player's own calls give
    // 1.
    ASSERT_EQ(m_player.Pause(), 1);
    ASSERT_EQ(info->SelectAudioStream(1), 0);
    EXPECT_EQ(info->GetAudioStream(), 1);
    WavContents wav = PlayToEnd();
    ASSERT_TRUE(wav.valid);
    // The tolerance of 17.6 Hz keeps the first stream's 440 Hz far from passing.
    EXPECT_NEAR(wav.DominantHz(), 880.0, 880.0 * 0.02);
}

// Every caption of the chosen language as "start-end:text|...".
std::string CaptionsOf(NMMediaInfo* info) {
    std::string out;
    for (int i = 0; i < info->GetCaptionCount(); ++i) {
        // Both start at -1, so a start the call did not fill in shows in the result. An end of -1
        // is also what a last cue without an end gives.
        LONG start = -1, end = -1;
        // The size is in bytes and a WCHAR here takes two, so the array has half as many elements
        // while the call gets the full byte count.
        WCHAR text[kCaptionTextBytes / 2] = {};
        EXPECT_EQ(info->GetCaption(i, &start, &end, text, kCaptionTextBytes), 0);
        std::string plain;
        for (const WCHAR* c = text; *c; ++c)
            plain += *c < 0x80 ? char(*c) : '?';
        out += (out.empty() ? "" : "|") + std::to_string(start) + "-" + std::to_string(end) + ":" +
               plain;
    }
    return out;
}

std::u16string LanguageName(NMMediaInfo* info, int index) {
    // As with the caption text, the constant counts bytes and the array characters.
    WCHAR name[kLanguageNameBytes / 2] = {};
    EXPECT_EQ(info->GetCaptionLanguageName(index, name, kLanguageNameBytes), 0);
    return name;
}

// The first language is chosen without being asked for. Opening another medium replaces the
// captions, so the media info is fetched anew after each open.
TEST_F(MediaLibrary, CaptionsOfTheMediumsBaseNameFromSamiAndSrt) {
    ASSERT_TRUE(MakeTone(Host("lesson.mp3"), "-c:a libmp3lame", 0.5));
    ASSERT_TRUE(MakeTone(Host("movie.m4a"), "-c:a aac", 0.5));
    ASSERT_TRUE(MakeTone(Host("quiet.mp3"), "-c:a libmp3lame", 0.5));
    WriteFile(Host("lesson.smi"),
              "<SAMI><HEAD><STYLE TYPE=\"text/css\"><!--\n"
              ".ENCC { Name: English; lang: en-US; }\n.KRCC { Name: Korean; lang: ko-KR; }\n"
              "--></STYLE></HEAD><BODY>\n"
              "<SYNC Start=500><P Class=ENCC>Good morning\n<P Class=KRCC>Annyeong\n"
              "<SYNC Start=1500><P Class=ENCC>Sit down<SYNC Start=2000><P Class=ENCC>&nbsp;\n"
              "</BODY></SAMI>\n");
    // The library looks for "movie.srt", so the capitals show that the device's file lookup
    // ignores case. No movie.smi exists, or it would be taken first.
    WriteFile(Host("movie.SRT"),
              "1\n00:00:01,250 --> 00:00:02,000\nFirst\n\n"
              "2\n00:00:03,000 --> 00:00:04,500\nSecond\nline\n");

    ASSERT_TRUE(OpenAndPrepare("lesson.mp3"));
    NMMediaInfo* info = m_player.GetMediaInfo();
    EXPECT_EQ(info->HasCaptions(), 1);
    ASSERT_EQ(info->GetCaptionLanguageCount(), 2);
    EXPECT_EQ(LanguageName(info, 0), u"English");
    EXPECT_EQ(LanguageName(info, 1), u"Korean");
    // The blank caption at 2000 ends "Sit down" and is not counted as a caption.
    EXPECT_EQ(CaptionsOf(info), "500-1500:Good morning|1500-2000:Sit down");
    EXPECT_EQ(info->SelectCaptionLanguage(1), 0);
    // No later Korean SYNC follows, so the end stays open at -1; the English ones at 1500 and 2000
    // do not close it.
    EXPECT_EQ(CaptionsOf(info), "500--1:Annyeong");
    EXPECT_EQ(info->SelectCaptionLanguage(2), -1);
    EXPECT_EQ(CaptionsOf(info), "500--1:Annyeong");  // the choice stays

    // The caller's buffer bounds the text: three characters and the terminator in 8 bytes.
    WCHAR small[6] = {u'#', u'#', u'#', u'#', u'#', u'#'};
    // Eight bytes hold four characters: "Ann" and the terminator, so the fifth element must still
    // be '#'. The times may be left out by passing null.
    EXPECT_EQ(info->GetCaption(0, nullptr, nullptr, small, 8), 0);
    EXPECT_EQ(std::u16string(small), u"Ann");
    EXPECT_EQ(small[4], u'#');
    LONG start = -1, end = -1;
    // Korean has one caption, so index 1 is past the end. The call fails and leaves the caller's
    // variables untouched.
    EXPECT_EQ(info->GetCaption(1, &start, &end, small, 8), -1);
    EXPECT_EQ(start, -1);

    ASSERT_TRUE(OpenAndPrepare("movie.m4a"));
    info = m_player.GetMediaInfo();
    ASSERT_EQ(info->GetCaptionLanguageCount(), 1);
    // An SRT file names no language, yet it counts as one language and is listed under a fixed
    // name.
    EXPECT_EQ(LanguageName(info, 0), kNoLanguageName);
    EXPECT_EQ(CaptionsOf(info), "1250-2000:First|3000-4500:Second\nline");

    ASSERT_TRUE(OpenAndPrepare("quiet.mp3"));
    info = m_player.GetMediaInfo();
    // With no caption file the counts are zero and a language name is refused, but preparing the
    // medium still succeeds.
    EXPECT_EQ(info->HasCaptions(), 0);
    EXPECT_EQ(info->GetCaptionCount(), 0);
    EXPECT_EQ(info->GetCaptionLanguageName(0, small, 8), -1);
}

TEST_F(MediaLibrary, HostileCaptionFilesGiveNoCaptions) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // One byte over the limit is enough, as a caption file is refused whole and not cut. The noise
    // holds no arrow, so it has no time line. In the last case the second block has an arrow with
    // nothing around it, so neither time can be read.
    const Case kCases[] = {
        {"larger than a caption file can be", std::string(kMaxCaptionFileBytes + 1, 'x')},
        {"binary noise", std::string("\xFF\xFE\x00\xD8<\0S\0", 8)},
        {"cues without times", "1\nnot a time\ntext\n\n2\n-->\n"},
    };
    ASSERT_TRUE(MakeTone(Host("a.mp3"), "-c:a libmp3lame", 0.3));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file beside the same medium, and opening the medium again
        // must read it afresh. No a.smi lies there, so the SRT file is the one found.
        WriteFile(Host("a.srt"), c.bytes);
        ASSERT_TRUE(OpenAndPrepare("a.mp3"));
        EXPECT_EQ(m_player.GetMediaInfo()->HasCaptions(), 0);
    }
}

TEST_F(MediaLibrary, TimedLyricsOfAnMp3sSyltFrame) {
    // ffmpeg is told to write neither an ID3v2 tag nor a Xing frame, so the file starts with its
    // sound and the tag put before it below is the one at the start.
    ASSERT_TRUE(MakeWithFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-c:a",
                                "libmp3lame", "-id3v2_version", "0", "-write_xing", "0"},
                               Host("plain.mp3")));
    // Longer than a lyric line's buffer, so the second line must come back cut.
    const std::string longLine(1500, 'w');
    // An empty descriptor, then each line with its terminator and its time in milliseconds. The
    // single zero byte is added with a length, since a plain "\0" would add nothing.
    const std::string lines = std::string("\0", 1) + std::string("Hello\0", 6) + Stamp(250) +
                              longLine + std::string("\0", 1) + Stamp(900);
    WriteFile(Host("sung.mp3"), TagWithSylt(3, 0, 2, lines) + FileBytes(Host("plain.mp3")));

    ASSERT_TRUE(OpenAndPrepare("sung.mp3"));
    NMMediaInfo* info = m_player.GetMediaInfo();
    ASSERT_EQ(info->GetLyricLineCount(), 2);
    // GetLyricLine is not told a size: the caller must give room for kLyricLineChars characters.
    // The extra element shows a write beyond them.
    std::vector<WCHAR> text(kLyricLineChars + 1, u'#');
    LONG time = -1;
    ASSERT_EQ(info->GetLyricLine(0, &time, text.data()), 0);
    EXPECT_EQ(time, 250);
    EXPECT_EQ(std::u16string(text.data()), u"Hello");
    ASSERT_EQ(info->GetLyricLine(1, &time, text.data()), 0);
    EXPECT_EQ(time, 900);
    // The last of the characters is the terminator, so the text is one shorter than the buffer.
    EXPECT_EQ(std::u16string(text.data()).size(), std::size_t(kLyricLineChars - 1));
    EXPECT_EQ(text[kLyricLineChars], u'#');  // nothing past the line's buffer
    EXPECT_EQ(info->GetLyricLine(2, &time, text.data()), -1);
    // Index 0 is valid, so here the null buffer alone causes the refusal.
    EXPECT_EQ(info->GetLyricLine(0, &time, nullptr), -1);
    WavContents wav = PlayToEnd();  // the tag does not stop the sound
    ASSERT_TRUE(wav.valid);
    EXPECT_NEAR(wav.Seconds(), 1.0, 0.1);
}

TEST_F(MediaLibrary, TagsAndTheEmbeddedCover) {
    const std::string cover = Host("cover.png");
    ASSERT_TRUE(
        MakeWithFfmpeg({"-f", "lavfi", "-i", "color=c=blue:s=32x32:d=1", "-frames:v", "1"}, cover));
    // The picture is copied, not encoded again, which is why its bytes can be compared with the
    // PNG file below. The title's last letter is given as the UTF-8 bytes C3 BC and must come back
    // as the one UTF-16 unit 00FC.
    ASSERT_TRUE(MakeWithFfmpeg({"-f",
                                "lavfi",
                                "-i",
                                "sine=frequency=440:duration=1",
                                "-i",
                                cover,
                                "-map",
                                "0",
                                "-map",
                                "1",
                                "-c:a",
                                "libmp3lame",
                                "-c:v",
                                "copy",
                                "-id3v2_version",
                                "3",
                                "-metadata",
                                "title=Lesson \xC3\xBC",
                                "-metadata",
                                "artist=Nemar",
                                "-metadata",
                                "album=Basics",
                                "-metadata",
                                "genre=Speech",
                                "-disposition:v",
                                "attached_pic"},
                               Host("tagged.mp3")));
    ASSERT_TRUE(MakeTone(Host("bare.wav"), "-c:a pcm_s16le", 0.3));

    ASSERT_TRUE(OpenAndPrepare("tagged.mp3"));
    NMMediaInfo* info = m_player.GetMediaInfo();
    EXPECT_EQ(info->GetMediaType(), kMediaAudio);  // the cover is no video
    // The getters sit in a table as member pointers, so the same list serves the tagged file and
    // the bare one.
    struct Case {
        const char* name;
        const WCHAR* (NMMediaInfo::*get)();
        const char16_t* expected;
    };
    const Case kCases[] = {{"title", &NMMediaInfo::GetTitle, u"Lesson \u00FC"},
                           {"album", &NMMediaInfo::GetAlbum, u"Basics"},
                           {"artist", &NMMediaInfo::GetArtist, u"Nemar"},
                           {"extra", &NMMediaInfo::GetExtraTag, u"Speech"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const WCHAR* value = (info->*c.get)();
        // Checked before the string is built, since a tag that is absent comes back as null.
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(std::u16string(value), c.expected);
    }
    const std::string expected = FileBytes(cover);
    // The size is checked first, as the comparison below reads that many bytes from the picture's
    // pointer.
    ASSERT_EQ(info->GetPictureSize(), expected.size());
    ASSERT_NE(info->GetPictureData(), nullptr);
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(info->GetPictureData()), info->GetPictureSize()),
        expected);

    ASSERT_TRUE(OpenAndPrepare("bare.wav"));
    info = m_player.GetMediaInfo();
    // A missing tag is null and not an empty text, and a missing picture has both a null pointer
    // and the size 0.
    for (const Case& c : kCases)
        EXPECT_EQ((info->*c.get)(), nullptr) << c.name;
    EXPECT_EQ(info->GetPictureData(), nullptr);
    EXPECT_EQ(info->GetPictureSize(), 0u);
    EXPECT_EQ(info->SetVideoRect(0, 0, 100, 100), -1);  // no picture to place
}

// The limits leave room for what coding and colour conversion change: FE0000 passes, while the key
// colour 100010 fails with a red part of 16.
bool IsRed(std::uint32_t pixel) {  // 0x00RRGGBB
    return (pixel >> 16) > 200 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) < 60;
}

// The clip's 160x120 and the rectangle's 200x150 are both 4:3, so the picture fills the rectangle
// to its edges and the corner pixels can be checked.
TEST_F(MediaLibrary, TheVideoIsDrawnInsideTheViewsRectangle) {
    nemar::testing::InProcessDevice device(m_root.Path());
    ASSERT_EQ(device.Start(), 0u);
    ASSERT_TRUE(
        MakeWithFfmpeg({"-f", "lavfi", "-i", "color=c=red:s=160x120:r=25:d=1", "-f", "lavfi", "-i",
                        "sine=frequency=440:duration=1", "-c:v", "mpeg4", "-c:a", "aac"},
                       Host("clip.mp4")));
    // The view's video area, painted with the key colour as the study player's brush does.
    nemar::testing::PeerProcess view("NemarPeer", "lexiplay");
    // The window covers 400 by 300 pixels from the origin, and its colour, 100010 in hex, is the
    // one expected around the video below.
    view.Command("show 0 0 400 300 100010");
    // The peer is another process, so its answer is awaited before the video is placed over its
    // window.
    ASSERT_EQ(view.ReadLine(), "shown");

    ASSERT_TRUE(OpenAndPrepare("clip.mp4"));
    NMMediaInfo* info = m_player.GetMediaInfo();
    EXPECT_EQ(info->GetMediaType(), kMediaVideo);
    // A rectangle without width is refused, and the valid one after it must still be accepted.
    EXPECT_EQ(info->SetVideoRect(100, 50, 0, 150), -1);
    // Left 100 and width 200 cover columns 100 to 299; top 50 and height 150 cover rows 50 to 199.
    // The pixels checked below are the first and last inside and their neighbours just outside.
    ASSERT_EQ(info->SetVideoRect(100, 50, 200, 150), 0);
    ASSERT_EQ(m_player.Play(), 1);
    ASSERT_TRUE(TakeEventsUntil(kEventEndOfMedia));
    // Taken after the end event and before Stop or Close, so the last frame must still be on the
    // screen.
    auto shot = nemar::testing::TakeScreenshot(m_root.Path());
    ASSERT_TRUE(shot);
    EXPECT_TRUE(IsRed(shot->At(100, 50)));
    EXPECT_TRUE(IsRed(shot->At(299, 199)));
    EXPECT_EQ(shot->At(99, 50), 0x100010u);  // the key colour beyond the rectangle
    EXPECT_EQ(shot->At(300, 199), 0x100010u);
    // The device and the peer are local to this test and are gone before TearDown runs, so the
    // player is closed while they still exist.
    m_player.Close();
}

// The tests above use the player class directly; this one goes the way a program does, loading the
// DLL and asking its export for the player.
TEST(MediaLibraryBinding, GetDllClassGivesOnePlayerForTheProgramsLife) {
    MediaTestRoot root;
    root.InstallDll(NEMAR_MEDIALIB_DLL, "NM_MediaLib.dll");
    HMODULE library = LoadLibraryW(u"NM_MediaLib.dll");
    ASSERT_NE(library, nullptr);
    using GetDllClassCall = NMMediaPlayer* (*)();
    // GetProcAddress gives a general function pointer, so it is cast by way of void* to the
    // signature the export has.
    auto getDllClass = reinterpret_cast<GetDllClassCall>(
        reinterpret_cast<void*>(GetProcAddress(library, "GetDllClass")));
    ASSERT_NE(getDllClass, nullptr);
    NMMediaPlayer* player = getDllClass();
    ASSERT_NE(player, nullptr);
    // A second call must give the same object, so whatever one caller opens or closes is shared
    // with the others.
    EXPECT_EQ(getDllClass(), player);
    EXPECT_EQ(player->GetState(), kStateNothingOpen);
    EXPECT_EQ(player->GetMediaInfo(), nullptr);
    // Close succeeds with nothing open as well. The player is not deleted here, as it belongs to
    // the library, and its pointer is not used after the library is freed.
    EXPECT_EQ(player->Close(), 1);
    FreeLibrary(library);
}

}  // namespace
}  // namespace nemar::medialib
