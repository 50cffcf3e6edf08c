// Caption look-up by playback time: the 100 ms lead and the sync offset, the SRT end of a cue,
// seeks both ways, the two-language choice, and the file search beside a video.
#include "captions/caption_ctrl.h"

#include <nemar/testing/temp_device_root.h>
#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT);

// The 12000 block names ENCC alone, so the KRCC track holds cues at 10000 and 14000 while ENCC has
// a third one between them. That lets a test tell a change in one language from a change in both.
const std::u16string kSami =
    u"<SAMI><BODY>\r\n"
    u"<SYNC Start=10000><P Class=KRCC>하나<P Class=ENCC>one\r\n"
    u"<SYNC Start=12000><P Class=ENCC>two\r\n"
    u"<SYNC Start=14000><P Class=KRCC>&nbsp;<P Class=ENCC>&nbsp;\r\n"
    u"</BODY></SAMI>";
const std::u16string kSrt =
    u"1\r\n00:00:01,000 --> 00:00:02,000\r\nfirst\r\n\r\n"
    u"2\r\n00:00:05,000 --> 00:00:06,000\r\nsecond\r\n\r\n";

// One look-up: at timeMs, whether a change is reported and, if so, the text.
struct Tick {
    int timeMs;
    std::optional<std::u16string> shown;  // nullopt: no change
};

// The ticks share one control and run in order. Each result depends on the cue the tick before it
// left as last shown, so moving or removing a tick changes what the later ones should report.
void Expect(CCaptionCtrl& control, const std::vector<Tick>& ticks) {
    for (const Tick& tick : ticks) {
        SCOPED_TRACE(tick.timeMs);
        // The preset text makes a look-up that reports a change without writing its text fail the
        // comparison, even where the expected text is empty.
        std::u16string text = u"untouched";
        const bool changed = control.GetCaptionText(tick.timeMs, text);
        // A failed assertion leaves this helper but not the calling test. It also guards the
        // dereference below, since a reported change then implies an expected text.
        ASSERT_EQ(changed, tick.shown.has_value());
        if (changed) {
            EXPECT_EQ(nemar::Utf16ToUtf8(text), nemar::Utf16ToUtf8(*tick.shown));
        }
    }
}

TEST(CaptionLookupTest, SamiCueShowsAHundredMsEarlyAndEarlierStillWithSync) {
    struct Case {
        float sync;
        std::vector<Tick> ticks;
    };
    // The look-up time is playback time plus sync plus 100 ms. With a sync of 2 seconds, 7900 +
    // 2000 + 100 reaches the cue at 10000; with -1 second it takes 10900. In the first case 11900
    // reaches 12000 and changes nothing, because that block has no paragraph for the first track.
    const Case kCases[] = {
        {0.0f, {{9899, {}}, {9900, u"하나"}, {10500, {}}, {11900, {}}, {13899, {}},
                {13900, u""}}},
        {2.0f, {{7899, {}}, {7900, u"하나"}, {11899, {}}, {11900, u""}}},
        {-1.0f, {{10899, {}}, {10900, u"하나"}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.sync);
        CCaptionCtrl control(kEnglish);
        ASSERT_TRUE(control.ParseCaption(kSami));
        control.SetSync(c.sync);
        Expect(control, c.ticks);
    }
}

// The end of a cue is inclusive: 1900 looks up 2000 and still finds the first cue, 1901 looks up
// 2001 and falls into the gap. The gap is reported once as empty text, so 3000 gives no change.
TEST(CaptionLookupTest, SrtCueEndsAtItsEndAndTheGapIsOneChange) {
    CCaptionCtrl control(kEnglish);
    ASSERT_TRUE(control.ParseCaption(kSrt));
    Expect(control, {{899, {}},
                     {900, u"first\n"},
                     {1900, {}},
                     {1901, u""},
                     {3000, {}},
                     {4900, u"second\n"},
                     {5901, u""},
                     {9000, {}}});
}

TEST(CaptionLookupTest, SeeksMoveTheCursorBothWays) {
    CCaptionCtrl control(kEnglish);
    ASSERT_TRUE(control.ParseCaption(kSrt));
    Expect(control, {{5000, u"second\n"}});

    // Back before the first cue: empty until it starts.
    control.SeekTracks(0, kSeekBothWays);
    control.ResetCache();
    Expect(control, {{500, {}}, {950, u"first\n"}});

    // Forward only does not move back; backward only does not move forward.
    control.SeekTracks(5000, kSeekBackward);
    // Without this reset the next look-up would report nothing, since the first cue is already the
    // one shown last.
    control.ResetCache();
    Expect(control, {{1000, u"first\n"}});
    control.SeekTracks(5000, kSeekForward);
    control.ResetCache();
    Expect(control, {{5000, u"second\n"}});
    control.SeekTracks(1000, kSeekForward);
    control.ResetCache();
    // The cursor stayed on the second cue, so 1100 lies before it. After a reset that counts as no
    // cue, hence no change.
    Expect(control, {{1000, {}}});
}

TEST(CaptionLookupTest, TrackChoice) {
    struct Case {
        int selection;
        std::vector<Tick> ticks;
    };
    // Selections 0 and 1 show one language, 2 and 3 both, with a tab between them and the second
    // language first for 3. When both are cleared the tab remains, so the joined text is not
    // empty.
    const Case kCases[] = {
        {0, {{10000, u"하나"}, {12000, {}}}},
        {1, {{10000, u"one"}, {12000, u"two"}}},
        // Only the second language changes at 12000: the first keeps its text on top.
        {2, {{10000, u"하나\tone"}, {12000, u"하나\ttwo"}, {13000, {}}, {14000, u"\t"}}},
        {3, {{10000, u"one\t하나"}, {12000, u"two\t하나"}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.selection);
        CCaptionCtrl control(kEnglish);
        ASSERT_TRUE(control.ParseCaption(kSami));
        control.SelectTrack(c.selection);
        Expect(control, c.ticks);
        EXPECT_EQ(control.GetTrackName(1), u"ENCC");
        EXPECT_EQ(control.GetTrackName(2), u"");
    }
}

// Caption files beside a video on a fresh device root.
class CaptionFileTest : public ::testing::Test {
protected:
    nemar::testing::TempDeviceRoot root{"cinora-captions"};

    void Put(const char* devicePath, const std::string& bytes) {
        const std::string host = root.HostPath(devicePath);
        std::filesystem::create_directories(std::filesystem::path(host).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before a load. Binary mode keeps the line ends as given.
        std::ofstream(host, std::ios::binary) << bytes;
    }
};

TEST_F(CaptionFileTest, SearchOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> files;
        bool loaded;
        std::uint32_t type;
    };
    const std::string sami = "<SAMI><BODY><SYNC Start=1><P>x\r\n</BODY></SAMI>";
    const std::string srt = "00:00:01,000 --> 00:00:02,000\r\nx\r\n";
    // The video is a.b.mp4, so just the last extension may be replaced. A file that is found but
    // can't be parsed ends the search with a failure instead of passing on to the next extension.
    const Case kCases[] = {
        {"smi before srt", {{"\\v\\a.b.smi", sami}, {"\\v\\a.b.srt", srt}}, true,
         kCaptionTypeSami},
        {"sami", {{"\\v\\a.b.sami", sami}}, true, kCaptionTypeSami},
        {"srt", {{"\\v\\a.b.srt", srt}}, true, kCaptionTypeSrt},
        {"an empty smi stops the search", {{"\\v\\a.b.smi", ""}, {"\\v\\a.b.srt", srt}}, false,
         kCaptionTypeSami},
        {"none", {}, false, kCaptionTypeSami},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Files of the case before would otherwise still be found and decide the result.
        std::filesystem::remove_all(root.HostPath("\\v"));
        for (const auto& [path, bytes] : c.files)
            Put(path, bytes);
        CCaptionCtrl control(kEnglish);
        EXPECT_EQ(control.Load(u"\\v\\a.b.mp4"), c.loaded);
        EXPECT_EQ(control.TrackCount(), c.loaded ? 1 : 0);
        if (c.loaded) {
            EXPECT_EQ(control.Type(), c.type);
        }
    }
}

}  // namespace
