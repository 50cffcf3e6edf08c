// The video media control over a fake graph with the vendor's filters: the refusals of
// OpenMedia, speed through one mechanism at a time, audio tracks and the graph clock, the
// draining of graph events with the aspect events, seekability and the trace names.
#include "media_control.h"

#include "fake_video_graph.h"

#include <evcode.h>
#include <vfwmsgs.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using _Video::CDSHOWMediaControl;
using cinora_testing::FakeVideoServices;
using cinora_testing::VideoScript;
using Lines = std::vector<std::string>;

// The u prefix needs WCHAR to be char16_t. The extension matters: the same path without it is
// refused by OpenMedia, as the first case of the refusal test shows.
constexpr const WCHAR* kClip = u"\\NAND\\Video\\clip.mkv";

// Packs four characters with the first in the lowest byte, so "MPG4" becomes 0x3447504D. The
// parameter is an array of five to count the terminating zero, which makes a literal of another
// length fail to compile.
unsigned FourCC(const char (&text)[5]) {
    // BYTE comes first so that a negative char isn't sign-extended over the other bytes, and
    // unsigned keeps the shift by 24 out of a sign bit.
    return unsigned(BYTE(text[0])) | unsigned(BYTE(text[1])) << 8 | unsigned(BYTE(text[2])) << 16 |
           unsigned(BYTE(text[3])) << 24;
}

// The context must be the vector given to SetCallback, and it must outlive the control. Only the
// event code is kept; both integer arguments are dropped, so no test here can check them.
void RecordEvent(void* context, int event, int, int) {
    static_cast<std::vector<int>*>(context)->push_back(event);
}

class VideoMediaControlTest : public ::testing::Test {
protected:
    VideoMediaControlTest() { m_control.SetCallback(RecordEvent, &m_events); }

    // Brings the control to a started file and then empties both records, so a test sees just what
    // its own steps cause. A failed ASSERT leaves this helper but not the test that called it, so
    // later failures in that test may only be follow-ups.
    void OpenAndRun() {
        ASSERT_EQ(m_control.OpenMedia(kClip), S_OK);
        ASSERT_TRUE(m_control.Run(false));
        m_services.log.clear();
        m_events.clear();
    }

    // The order of these members matters. The control takes a reference to the services and the
    // callback points at m_events, so both are declared first, which builds them before the
    // control and destroys them after it.
    FakeVideoServices m_services;
    std::vector<int> m_events;
    CDSHOWMediaControl m_control{m_services};
};

TEST_F(VideoMediaControlTest, OpenRefusesWhatTheDeviceCannotPlay) {
    struct Case {
        const char* name;
        std::function<void(VideoScript&)> setUp;
        const WCHAR* path;
        DWORD capabilities;
        bool opens;
    };
    // The sizes pin down the limits: 1281 wide is refused with no capability bits, and 1080 high
    // needs bit 0x20. 1024x768 opens without the bit, so a plain height limit of 720 would break
    // this table.
    const Case cases[] = {
        {"no extension", [](VideoScript&) {}, u"\\NAND\\Video\\clip", 0, false},
        {"render fails", [](VideoScript& s) { s.renderResult = VFW_E_UNSUPPORTED_STREAM; }, kClip,
         0, false},
        {"partial render", [](VideoScript& s) { s.renderResult = VFW_S_PARTIAL_RENDER; }, kClip, 0,
         false},
        {"placeholder decoder", [](VideoScript& s) { s.nullDecoder = true; }, kClip, 0, false},
        {"no video renderer", [](VideoScript& s) { s.renderer = false; }, kClip, 0, false},
        {"MPG4",
         [](VideoScript& s) {
             // The first field is the container number, as the seekability test uses it, and 3 is
             // the number that its AVI cases have.
             s.videoInfo = VideoStreamInfo{3, FourCC("MPG4")};
         },
         kClip, 0, false},
        {"1280x1080 without bit 0x20",
         [](VideoScript& s) {
             s.width = 1280;
             s.height = 1080;
         },
         kClip, 0, false},
        {"1281x720", [](VideoScript& s) { s.width = 1281, s.height = 720; }, kClip, 0, false},
        {"1280x1080 with bit 0x20", [](VideoScript& s) { s.width = 1280, s.height = 1080; }, kClip,
         0x20, true},
        {"1280x720", [](VideoScript& s) { s.width = 1280, s.height = 720; }, kClip, 0, true},
        {"1024x768", [](VideoScript& s) { s.width = 1024, s.height = 768; }, kClip, 0, true},
        {"WMV2 over spec warns and plays",
         [](VideoScript& s) {
             s.width = 800, s.height = 480;
             s.videoInfo = VideoStreamInfo{6, FourCC("WMV2")};
         },
         kClip, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own services and control, because a control with an open file
        // refuses another one and the script would carry over from case to case.
        FakeVideoServices services;
        c.setUp(services.script);
        services.capabilities = c.capabilities;
        std::vector<int> events;
        CDSHOWMediaControl control(services);
        control.SetCallback(RecordEvent, &events);
        HRESULT hr = control.OpenMedia(c.path);
        // VFW_S_PARTIAL_RENDER is itself a success code, so handing the render result through
        // unchanged would fail that case. OpenMedia has to turn it into an error.
        EXPECT_EQ(SUCCEEDED(hr), c.opens) << std::hex << hr;
        if (c.opens) {
            EXPECT_EQ(control.State(), media::MEDIA_OPENED);
            // A successful open is reported by the return value and the state alone. A failed one
            // also raises exactly one event.
            EXPECT_TRUE(events.empty());
        } else {
            EXPECT_EQ(control.State(), media::MEDIA_OPEN_FAILED);
            EXPECT_EQ(events, std::vector<int>{media::MEDIA_EVENT_OPEN_FAILED});
        }
    }
}

TEST_F(VideoMediaControlTest, LowSpecCodecPastItsLimitWarnsUnlessOutputIsExternal) {
    m_services.script.width = 800;
    m_services.script.height = 480;
    m_services.script.videoInfo = VideoStreamInfo{6, FourCC("WMV2")};
    ASSERT_EQ(m_control.OpenMedia(kClip), S_OK);
    EXPECT_TRUE(m_control.LowSpecCodec());
    EXPECT_EQ(m_services.warnings, std::vector<int>{_Video::kStringCodecOverSpec});

    // The file must be closed before the second open, which would otherwise be refused. The output
    // flags are set before that open because it is the call that would warn.
    m_control.Shutdown();
    m_services.warnings.clear();
    m_control.SetOutputFlags(true, false);
    ASSERT_EQ(m_control.OpenMedia(kClip), S_OK);
    EXPECT_TRUE(m_services.warnings.empty());
}

TEST_F(VideoMediaControlTest, OpenRefusesASecondFileUntilClosed) {
    ASSERT_EQ(m_control.OpenMedia(kClip), S_OK);
    EXPECT_EQ(m_control.OpenMedia(kClip), E_FAIL);
    // The second open is refused before a graph is requested, so the graph of the first file isn't
    // replaced.
    EXPECT_EQ(m_services.graphsMade, 1);
    m_control.Close();
    EXPECT_EQ(m_control.State(), media::MEDIA_CLOSED);
    EXPECT_EQ(m_control.OpenMedia(kClip), S_OK);
}

TEST_F(VideoMediaControlTest, SpeedGoesThroughOneMechanismAtATime) {
    struct Case {
        const char* name;
        bool tempoConnected;
        unsigned asked;
        const char* applied;
        const char* notApplied;
        int stored;
    };
    // Speeds are percentages held between 50 and 200: 300 is applied and stored as 200, 30 as 50,
    // and 150 passes unchanged. The notApplied prefix has no number, so a call to the other
    // mechanism with whatever value fails the case.
    const Case cases[] = {
        {"audio through the tempo filter", true, 300, "tempo 200", "rate", 200},
        {"no audio: the graph's rate", false, 150, "rate 150", "tempo", 150},
        {"clamped low", true, 30, "tempo 50", "rate", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeVideoServices services;
        services.script.tempoConnected = c.tempoConnected;
        CDSHOWMediaControl control(services);
        ASSERT_EQ(control.OpenMedia(kClip), S_OK);
        services.log.clear();
        EXPECT_TRUE(control.SetPlaybackSpeed(c.asked, false));
        EXPECT_EQ(control.Speed(), c.stored);
        EXPECT_EQ(services.Calls(c.applied), Lines{c.applied});
        EXPECT_TRUE(services.Calls(c.notApplied).empty()) << "the speed would apply twice";
    }
}

TEST_F(VideoMediaControlTest, StoreOnlySpeedTouchesNothing) {
    ASSERT_EQ(m_control.OpenMedia(kClip), S_OK);
    m_services.log.clear();
    EXPECT_TRUE(m_control.SetPlaybackSpeed(300, true));
    // With the store-only flag the value isn't clamped: 300 stays 300, while the same request
    // without the flag is stored as 200.
    EXPECT_EQ(m_control.Speed(), 300);
    EXPECT_TRUE(m_services.log.empty());
}

TEST_F(VideoMediaControlTest, FirstStartChoosesTheClockByTrackCount) {
    struct Case {
        int tracks, current, renderers;
        Lines calls;
    };
    // Without tracks an audio renderer is added just to be the clock, and with one track the clock
    // is left alone. With two, the renderer chosen has the opposite index to the current track:
    // track 0 gives renderer 1 and track 1 gives renderer 0.
    const Case cases[] = {
        {0, 0, 0, {"add CLSID_AudioRender", "clock CLSID_AudioRender"}},
        {1, 0, 1, {}},
        {2, 0, 2, {"clock Audio Renderer 1"}},
        {2, 1, 2, {"clock Audio Renderer 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tracks * 10 + c.current);
        FakeVideoServices services;
        services.script.trackCount = c.tracks;
        services.script.currentTrack = c.current;
        services.script.audioRenderers = c.renderers;
        CDSHOWMediaControl control(services);
        ASSERT_EQ(control.OpenMedia(kClip), S_OK);
        services.log.clear();
        ASSERT_TRUE(control.Run(false));
        // The "add" lines are collected first and the "clock" lines put after them, so this
        // comparison doesn't prove which of the two came first in the log.
        Lines calls = services.Calls("add ");
        for (const std::string& clock : services.Calls("clock "))
            calls.push_back(clock);
        EXPECT_EQ(calls, c.calls);
        services.log.clear();
        control.Pause();
        ASSERT_TRUE(control.Run(true));
        EXPECT_TRUE(services.Calls("clock").empty()) << "a resume keeps the clock";
    }
}

TEST_F(VideoMediaControlTest, TrackSwitchSeeksBackToWhereItWasAndResumes) {
    m_services.script.trackCount = 2;
    m_services.script.audioRenderers = 2;
    OpenAndRun();
    // Positions count 100 ns units, so this is 30.5 s. The expected seek to 300000000 is 30 s: the
    // switch returns to the start of the whole second, not to the exact position.
    m_services.script.positionHns = 305'000'000;
    ASSERT_TRUE(m_control.SetAudioTrack(1));
    EXPECT_EQ(m_control.CurrentAudioTrack(), 1);
    EXPECT_EQ(m_services.log,
              (Lines{"pause", "select 1", "seek 300000000 13", "run", "clock Audio Renderer 0"}));
    EXPECT_TRUE(m_services.warnings.empty());

    m_services.log.clear();
    EXPECT_FALSE(m_control.SetAudioTrack(2)) << "past the last track";
    EXPECT_TRUE(m_services.log.empty());

    // When the filter refuses the switch, the current track stays 1 and one warning appears. As
    // the list holds just that one, the out-of-range request above gave no warning.
    m_services.script.selectResult = VFW_E_NOT_CONNECTED;
    EXPECT_FALSE(m_control.SetAudioTrack(0));
    EXPECT_EQ(m_control.CurrentAudioTrack(), 1);
    EXPECT_EQ(m_services.warnings, std::vector<int>{_Video::kStringTrackChangeFailed});
}

TEST_F(VideoMediaControlTest, UndecodableFirstTrackWarnsAndStillOpens) {
    m_services.script.trackCount = 2;
    m_services.script.currentTrackResult = VFW_E_NOT_CONNECTED;
    EXPECT_EQ(m_control.OpenMedia(kClip), S_OK);
    EXPECT_EQ(m_control.AudioTrackCount(), 2);
    EXPECT_EQ(m_services.warnings, std::vector<int>{_Video::kStringFirstTrackUnsupported});
}

TEST_F(VideoMediaControlTest, AnErrorEventEndsTheDrainAndDropsTheRest) {
    OpenAndRun();
    // The third event is the error. Its code and parameters replace those of the first
    // EC_COMPLETE, and the fourth event is taken off the queue without being reported, yet its
    // parameters still have to be freed.
    m_services.script.events = {{EC_COMPLETE, 5, 6},
                                {EC_VIZ_FIRST_FRAME_DRAWN, 0, 0},
                                {EC_VIZ_SAMPLE_FAIL, LONG_PTR(VFW_E_NOT_COMMITTED), 0},
                                {EC_COMPLETE, 9, 9}};
    LONG_PTR p1 = 0, p2 = 0;
    EXPECT_EQ(m_control.GetEvents(&p1, &p2), EC_VIZ_SAMPLE_FAIL);
    EXPECT_EQ(p1, LONG_PTR(VFW_E_NOT_COMMITTED));
    EXPECT_EQ(p2, 0);
    EXPECT_TRUE(m_services.script.events.empty());
    EXPECT_EQ(m_services.Calls("free").size(), 4u) << "every event's parameters are freed";
}

TEST_F(VideoMediaControlTest, EventResultIsTheLastKeptEvent) {
    OpenAndRun();
    struct Case {
        const char* name;
        std::deque<VideoScript::Event> queue;
        int result;
        LONG_PTR p1;
    };
    const Case cases[] = {
        {"empty", {}, 0, -1},
        {"complete", {{EC_COMPLETE, 4, 0}}, EC_COMPLETE, 4},
        {"unknown codes are dropped", {{EC_COMPLETE, 4, 0}, {0x7777, 1, 1}}, EC_COMPLETE, 4},
        {"duration update", {{EC_VIZ_DURATION, 95, 0}}, EC_VIZ_DURATION, 95},
        {"first frame drawn is only traced", {{EC_VIZ_FIRST_FRAME_DRAWN, 0, 0}}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_services.script.events = c.queue;
        // The -1 shows whether GetEvents wrote the parameters: it must still be there when no
        // event was kept. In the case with 0x7777 the dropped event must not overwrite the 4 of
        // the EC_COMPLETE before it.
        LONG_PTR p1 = -1, p2 = -1;
        EXPECT_EQ(m_control.GetEvents(&p1, &p2), c.result);
        EXPECT_EQ(p1, c.p1);
    }
    // The duration events carried 95, yet the answer is 60, so the event's parameter isn't stored
    // as the duration. Another such event is queued next, so that DurationUpdated is checked with
    // no GetDuration in between.
    EXPECT_EQ(m_control.GetDuration(), 60) << "the graph's duration is asked again";
    m_services.script.events = {{EC_VIZ_DURATION, 95, 0}};
    LONG_PTR p1 = 0, p2 = 0;
    m_control.GetEvents(&p1, &p2);
    EXPECT_TRUE(m_control.DurationUpdated());
}

TEST_F(VideoMediaControlTest, StreamAspectCountsOnceAndNeverWithAZeroDenominator) {
    m_services.script.width = 720;
    m_services.script.height = 480;
    m_control.SetAreaFullPanel();
    OpenAndRun();
    LONG_PTR p1 = 0, p2 = 0;
    m_services.script.events = {{EC_VIZ_STREAM_ASPECT, 16, 0}};
    m_control.GetEvents(&p1, &p2);
    EXPECT_EQ(m_control.DisplayAspectRatio(), 0.0f) << "a zero denominator is no ratio";

    // 720x480 with 32:27 pixels shows as 16:9: 853 x 480 proportions in 800 x 480.
    m_services.script.events = {{EC_VIZ_STREAM_ASPECT, 32, 27}, {EC_VIZ_STREAM_ASPECT, 1, 1}};
    // 720 x 32 / (480 x 27) is 1.7778. The 1:1 event in the same queue would give 1.5 if it
    // counted. The earlier event with a zero denominator didn't use up the single chance.
    m_control.GetEvents(&p1, &p2);
    EXPECT_NEAR(m_control.DisplayAspectRatio(), 16.0f / 9, 1e-4);
    // 800 wide at 16:9 is 450 high, and (480 - 450) / 2 leaves 15 above. The log wasn't cleared
    // between the two calls, so a single line also shows that the zero denominator placed nothing.
    EXPECT_EQ(m_services.Calls("position"), Lines{"position 0 15 800 450"});
}

TEST_F(VideoMediaControlTest, NewPictureSizeResetsTheRatioAndPlacesAgain) {
    m_services.script.width = 720;
    m_services.script.height = 480;
    m_services.script.aspectValue = 3;  // MPEG-2 16:9
    m_services.script.aspectKind = 2;
    m_control.SetAreaFullPanel();
    OpenAndRun();
    LONG_PTR p1 = -1, p2 = -1;
    m_services.script.events = {{EC_VIDEOFRAMEREADY, 0, 0}};
    EXPECT_EQ(m_control.GetEvents(&p1, &p2), EC_VIDEOFRAMEREADY);
    EXPECT_EQ(p1, 0) << "the size is the one already known";
    EXPECT_NEAR(m_control.DisplayAspectRatio(), 1.777778f, 1e-5);
    EXPECT_EQ(m_services.Calls("position"), Lines{"position 0 15 800 450"});
    EXPECT_EQ(m_services.Calls("tempo"), Lines{"tempo 100"}) << "the speed is applied again";

    m_services.log.clear();
    m_services.script.width = 640;
    m_services.script.height = 480;
    m_services.script.events = {{EC_VIDEOFRAMEREADY, 0, 0}};
    m_control.GetEvents(&p1, &p2);
    EXPECT_EQ(p1, 1);
    // The script still carries the 16:9 aspect, but after a size change the ratio goes back to 0.
    // The 640x480 picture then keeps its own shape, centred in 800 with (800 - 640) / 2 = 80 on
    // the left.
    EXPECT_EQ(m_control.DisplayAspectRatio(), 0.0f) << "the new size rules";
    EXPECT_EQ(m_services.Calls("position"), Lines{"position 80 0 640 480"});
}

TEST_F(VideoMediaControlTest, SeekabilityFromTheDemultiplexerWithTheAviException) {
    struct Case {
        const char* name;
        std::optional<int> seekable;
        int container;
        LONGLONG durationHns;
        bool expected;
    };
    // A "no" from the demultiplexer is overruled just for container 3 with at least 10,000,000
    // units of 100 ns, which is one second. One unit less is refused, and no answer at all counts
    // as seekable.
    const Case cases[] = {
        {"no answer", std::nullopt, 1, 600'000'000, true},
        {"says yes", 1, 1, 600'000'000, true},
        {"says no", 0, 1, 600'000'000, false},
        {"AVI of a second", 0, 3, 10'000'000, true},
        {"AVI under a second", 0, 3, 9'999'999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeVideoServices services;
        services.script.seekable = c.seekable;
        services.script.videoInfo = VideoStreamInfo{c.container, FourCC("H264")};
        services.script.durationHns = c.durationHns;
        CDSHOWMediaControl control(services);
        ASSERT_EQ(control.OpenMedia(kClip), S_OK);
        EXPECT_EQ(control.IsSeekable(), c.expected);
    }
}

TEST_F(VideoMediaControlTest, CloseHidesTheWindowAndLeavesNoFilter) {
    OpenAndRun();
    m_control.Shutdown();
    EXPECT_EQ(m_control.State(), media::MEDIA_CLOSED);
    EXPECT_EQ(m_services.Calls("visible"), Lines{"visible 0"});
    EXPECT_EQ(m_services.Calls("notify"), Lines{"notify none"});
    // OpenAndRun emptied the event list, so the stop raised by Shutdown must be the one event
    // here.
    EXPECT_EQ(m_events, std::vector<int>{media::MEDIA_EVENT_STOPPED});
    EXPECT_FALSE(m_control.Run(false)) << "nothing to run once closed";
}

TEST(VideoMediaNames, ContainerAndCodecNames) {
    struct Case {
        const WCHAR* name;
        const WCHAR* expected;
    };
    // The audio code 0x72616370 isn't in the name table, so its bytes are read from the highest
    // down and put in upper case: r, a, c, p gives "RACP". That is the reverse of the byte order
    // FourCC packs. 9999 yields no such text and falls back to "Unknown".
    const Case cases[] = {
        {CDSHOWMediaControl::GetContainerName(1), u"MKV"},
        {CDSHOWMediaControl::GetContainerName(10), u"FLV"},
        {CDSHOWMediaControl::GetContainerName(11), u"Unknown"},
        {CDSHOWMediaControl::GetAudioCodecName(85), u"MP3"},
        {CDSHOWMediaControl::GetAudioCodecName(43712), u"AAC"},
        {CDSHOWMediaControl::GetAudioCodecName(8193), u"DTS"},
        {CDSHOWMediaControl::GetAudioCodecName(0x72616370), u"RACP"},
        {CDSHOWMediaControl::GetAudioCodecName(9999), u"Unknown"},
    };
    // The views make this a comparison of characters; two plain pointers would be compared by
    // address.
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string_view(c.name), std::u16string_view(c.expected));
}

}  // namespace
