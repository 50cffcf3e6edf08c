// The media control over a fake graph: speed, seeking, positions, the refusals of OpenMedia,
// the graph's events, volume across a stop, and the sound-effect values with the headroom
// ramp the amplifier (a recording SPK1:) receives.
#include "media_control.h"

#include "fake_graph.h"

#include <nemar/driver_contract.h>
#include <nemar/driver_fake.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/recording_window.h>
#include <nemar/testing/temp_device_root.h>

#include <evcode.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace {

using _Audio::CDSHOWMediaControl;
using tunora_testing::FakeGraphFactory;
using Lines = std::vector<std::string>;

// OpenMedia refuses a path without an extension before it makes a graph, so this path needs its
// ".flac". No test here creates the file.
constexpr const WCHAR* kSong = u"\\NAND\\Media\\song.flac";

// Keeps the event codes in the order they were raised, so a test can check both which events came
// and that no others did.
struct Recorded {
    std::vector<int> events;
};

// The context is the pointer given to SetCallback beside this function, so it has to point to a
// Recorded. The two values that come with an event are dropped.
void RecordEvent(void* context, int event, int, int) {
    static_cast<Recorded*>(context)->events.push_back(event);
}

// m_control is declared last because it is built with m_factory and gets a pointer to m_recorded.
// Members are destroyed in reverse order, so the control goes before the objects it refers to.
class MediaControlTest : public ::testing::Test {
protected:
    explicit MediaControlTest(bool fullEngine = false) : m_control(fullEngine, m_factory) {
        m_control.SetCallback(RecordEvent, &m_recorded);
    }

    // Clears the log after a successful open, so that a test finds in it only the calls made by
    // its own steps.
    void Open() {
        ASSERT_EQ(m_control.OpenMedia(kSong), S_OK);
        m_factory.log.clear();
    }

    FakeGraphFactory m_factory;
    Recorded m_recorded;
    CDSHOWMediaControl m_control;
};

// The speed is held within 50 to 200: 30 becomes 50, 250 becomes 200, and values inside the range
// pass as they are. SetPlaybackSpeed returns the value it applied, not the one asked for.
TEST_F(MediaControlTest, SpeedIsClampedAndGoesThroughTheTempoFilterOnce) {
    struct Case {
        int asked, applied;
    };
    for (const Case& c : {Case{30, 50}, Case{250, 200}, Case{150, 150}, Case{100, 100}}) {
        SCOPED_TRACE(c.asked);
        m_factory.log.clear();
        EXPECT_EQ(m_control.SetPlaybackSpeed(c.asked), c.applied);
        EXPECT_TRUE(m_factory.log.empty()) << "nothing is open: the speed is only stored";
    }
    // Stored while nothing is open. OpenMedia then writes 100 to both the tempo filter and the
    // graph's rate, and Play is what brings the stored 150 to the tempo filter.
    m_control.SetPlaybackSpeed(150);
    ASSERT_EQ(m_control.OpenMedia(kSong), S_OK);
    EXPECT_EQ(m_factory.Calls("tempo"), Lines{"tempo 100"}) << "a new graph starts at 100";
    EXPECT_EQ(m_factory.Calls("rate"), Lines{"rate 100"});
    // Drops the "rate 100" of the open. Without this the check that Play sets no rate would find
    // that line.
    m_factory.log.clear();
    ASSERT_TRUE(m_control.Play());
    EXPECT_EQ(m_factory.Calls("tempo"), Lines{"tempo 150"});
    EXPECT_TRUE(m_factory.Calls("rate").empty()) << "a rate would apply the speed twice";
    // The list is complete: neither setting the speed nor opening the file raised an event, only
    // Play did.
    EXPECT_EQ(m_recorded.events, std::vector<int>{_Audio::MEDIA_EVENT_STARTED});
}

// Seek takes seconds and passes units of 100 ns to the graph, so 30 becomes 30 * 10,000,000 =
// 300000000. A negative time goes to 0, and 100 is cut to the 60 seconds of the file, 600000000.
TEST_F(MediaControlTest, SeekClampsToTheFileAndPositionsRound) {
    Open();
    ASSERT_EQ(m_control.GetDuration(), 60);
    struct SeekCase {
        int seconds;
        const char* call;
    };
    for (const SeekCase& c : {SeekCase{-5, "seek 0 5"}, SeekCase{30, "seek 300000000 5"},
                              SeekCase{100, "seek 600000000 5"}}) {
        SCOPED_TRACE(c.seconds);
        m_factory.log.clear();
        m_control.Seek(c.seconds);
        // Compares the whole log, so on this engine a seek may make no other call on the graph.
        // The full engine differs: there "effect init" comes first.
        EXPECT_EQ(m_factory.log, Lines{c.call});
        EXPECT_EQ(m_control.State(), _Audio::MEDIA_OPENED);
    }
    struct PositionCase {
        LONGLONG hns;
        int seconds, ms;
    };
    // Seconds are rounded to the nearest and milliseconds are cut. 95,000,000 units are 9.5 s,
    // giving 10 and 9500; one unit less gives 9 and 9499. A position of 70 s, past the end, is
    // reported as the duration in both forms.
    for (const PositionCase& c :
         {PositionCase{95'000'000, 10, 9500}, PositionCase{94'999'999, 9, 9499},
          PositionCase{700'000'000, 60, 60000}}) {
        SCOPED_TRACE(c.hns);
        m_factory.script.positionHns = c.hns;
        EXPECT_EQ(m_control.GetPosition(), c.seconds);
        EXPECT_EQ(m_control.GetPositionMs(), c.ms);
    }
}

// Each row has its own factory and control, because a failed open leaves the control in a state
// that would refuse the next row's file.
TEST_F(MediaControlTest, OpenMediaRefusals) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing and get
        // the row's factory as their argument.
        void (*arrange)(FakeGraphFactory&);
        const WCHAR* path;
        HRESULT expected;
        int graphs;  // graphs made
        // True when the open got as far as making a graph and then failed. The control then ends
        // in MEDIA_OPEN_FAILED and raises one event; a path refused earlier leaves it closed and
        // silent.
        bool reported;
    };
    const Case cases[] = {
        {"no extension", [](FakeGraphFactory&) {}, u"\\NAND\\Media\\song", E_FAIL, 0, false},
        {"video renderer", [](FakeGraphFactory& f) { f.script.holdsVideo = true; }, kSong, E_FAIL,
         1, true},
        {"render fails",
         [](FakeGraphFactory& f) { f.script.renderResult = VFW_E_UNKNOWN_FILE_TYPE; }, kSong,
         VFW_E_UNKNOWN_FILE_TYPE, 1, true},
        {"tempo filter missing",
         [](FakeGraphFactory& f) { f.failingFilter = &CLSID_TempoPitchFilter; }, kSong, E_FAIL, 1,
         true},
        {"effect filter missing",
         [](FakeGraphFactory& f) {
             // Both the filter that fails and the code it fails with are chosen here, and
             // OpenMedia has to hand that same code back to its caller.
             f.failingFilter = &CLSID_AudioEffect;
             f.failure = REGDB_E_CLASSNOTREG;
         },
         kSong, REGDB_E_CLASSNOTREG, 1, true},
        {"equaliser missing", [](FakeGraphFactory& f) { f.failingFilter = &CLSID_VizEqualiser; },
         kSong, E_FAIL, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeGraphFactory factory;
        c.arrange(factory);
        Recorded recorded;
        CDSHOWMediaControl control(false, factory);
        control.SetCallback(RecordEvent, &recorded);
        EXPECT_EQ(control.OpenMedia(c.path), c.expected);
        EXPECT_EQ(factory.graphsMade, c.graphs);
        EXPECT_EQ(control.State(), c.reported ? _Audio::MEDIA_OPEN_FAILED : _Audio::MEDIA_CLOSED);
        EXPECT_EQ(recorded.events.size(), c.reported ? 1u : 0u);
        EXPECT_TRUE(factory.Calls("run").empty());
        // The second open uses a good path. After a refused path it succeeds, since the state is
        // still closed. After a reported failure it gives E_FAIL; in the "render fails" row a real
        // second attempt would give VFW_E_UNKNOWN_FILE_TYPE again, so E_FAIL shows that the state
        // alone refused it.
        EXPECT_EQ(control.OpenMedia(kSong), c.reported ? E_FAIL : S_OK)
            << "open failed refuses until Close";
    }
}

// The steps build on each other on one control: opened, then playing, then paused, then stopped.
// In each of these states a second OpenMedia has to fail without touching the graph or the state.
TEST_F(MediaControlTest, OpenMediaWhileAFileIsOpenChangesNothing) {
    Open();
    // The unary plus turns each lambda into a function pointer. Lambdas have distinct types, and
    // the braced list needs one common type for "auto step".
    for (auto step : {+[](CDSHOWMediaControl&) {}, +[](CDSHOWMediaControl& c) { c.Play(); },
                      +[](CDSHOWMediaControl& c) { c.Pause(); },
                      +[](CDSHOWMediaControl& c) { c.Stop(false); }}) {
        step(m_control);
        int state = m_control.State();
        m_factory.log.clear();
        EXPECT_EQ(m_control.OpenMedia(kSong), E_FAIL);
        EXPECT_TRUE(m_factory.log.empty());
        EXPECT_EQ(m_control.State(), state);
    }
    EXPECT_EQ(m_factory.graphsMade, 1);
}

// GetEvents reads the graph's queue past events that do not end playback, here EC_PAUSED, and
// returns the first one that does, together with its two parameters.
TEST_F(MediaControlTest, GraphEvents) {
    Open();
    using Event = tunora_testing::GraphScript::Event;
    m_factory.script.events = {{EC_PAUSED, 0, 0}, {EC_COMPLETE, 7, 8}};
    LONG_PTR p1 = 0, p2 = 0;
    EXPECT_EQ(m_control.GetEvents(&p1, &p2), _Audio::kGraphCompleted);
    EXPECT_EQ(p1, 7);
    EXPECT_EQ(p2, 8);
    // With an abort ahead of a completion the abort is the result and its parameters are kept. The
    // completion behind it must not be left to be returned by a later call.
    m_factory.script.events = {Event{EC_ERRORABORT, 3, 4}, Event{EC_COMPLETE, 0, 0}};
    // Makes the count of two "free" lines below belong to this GetEvents call alone.
    m_factory.log.clear();
    EXPECT_EQ(m_control.GetEvents(&p1, &p2), _Audio::kGraphAborted);
    EXPECT_EQ(p1, 3);
    EXPECT_TRUE(m_factory.script.events.empty()) << "the rest of the queue is drained";
    EXPECT_EQ(m_factory.Calls("free").size(), 2u) << "each event's parameters are freed";
    EXPECT_EQ(m_control.GetEvents(&p1, &p2), _Audio::kGraphNothing);
}

// Stop writes the volume twice: first -10000, which is silence in DirectShow, then the volume last
// set. After SetVolume(0) the second write is -10000 again, so stopping does not undo the mute;
// after SetVolume(10000) it is 0, full volume.
TEST_F(MediaControlTest, StopKeepsAMuteSetThroughSetVolume) {
    Open();
    m_control.Play();
    m_control.SetVolume(0);
    m_factory.log.clear();
    m_control.Stop(false);
    EXPECT_EQ(m_factory.Calls("volume"), (Lines{"volume -10000", "volume -10000"}));
    m_control.SetVolume(10000);
    m_factory.log.clear();
    m_control.Stop(false);
    EXPECT_EQ(m_factory.Calls("volume"), (Lines{"volume -10000", "volume 0"}));
    EXPECT_EQ(m_control.State(), _Audio::MEDIA_STOPPED);
}

// The K2/K4/K6 engine, with a window that owns the ramp's timer and a recording amplifier.
class SonafxTest : public MediaControlTest {
protected:
    // Passing true selects the full engine, whose effect values and amplifier levels the tests
    // below check.
    SonafxTest() : MediaControlTest(true) {}

    void SetUp() override {
        m_window = m_class.Create(u"", WS_POPUP, 0, 0, 1, 1);
        ASSERT_NE(m_window, nullptr);
        // Has to come before a test changes the effects during playback, because the ramp's ticks
        // arrive through this window's messages.
        m_control.SetNotifyWindow(m_window);
    }
    void TearDown() override { DestroyWindow(m_window); }

    // The amplifier levels sent since the last call (mode words 0x02xxxxxx).
    std::vector<int> Levels() {
        std::vector<int> levels;
        for (const auto& input : m_speaker->InputsOf(IOCTL_SPK_WRITEDATA)) {
            DWORD word = 0;
            // Copies at most four bytes and no more than the driver got. A shorter input leaves
            // the rest of the word zero.
            std::memcpy(&word, input.data(), std::min<std::size_t>(4, input.size()));
            // The top byte tells the kind of setting and the low 24 bits hold the level:
            // 0x0200000C is level 12. Words of another kind are passed over.
            if ((word >> 24) == SPK_SETTING_LEVEL)
                levels.push_back(int(word & 0xFFFFFF));
        }
        // Forgets what was read, so the next call returns only newer levels. PumpLevels relies on
        // this when it adds up the results of several calls.
        m_speaker->Clear();
        return levels;
    }

    // Dispatches the window's messages until the amplifier got `count` levels in all.
    std::vector<int> PumpLevels(std::size_t count) {
        std::vector<int> levels;
        nemar::testing::Eventually([&] {
            MSG msg;
            // The timer's ticks are messages of this thread, so nothing moves the ramp unless they
            // are taken out and dispatched here. The null window accepts messages for all windows
            // of the thread.
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            for (int level : Levels())
                levels.push_back(level);
            // If the wait runs out first, the levels gathered so far are returned, and the
            // caller's comparison shows how far the ramp came.
            return levels.size() >= count;
        });
        return levels;
    }

    nemar::testing::TempDeviceRoot m_root;
    nemar::devices::ScopedDriverFake m_speaker{u"SPK1:"};
    nemar::testing::RecordingClass m_class{u"SonafxTestWindow"};
    HWND m_window = nullptr;
};

TEST_F(SonafxTest, HeadroomRampsOneStepPerTickWhilePlayingAndJumpsOtherwise) {
    Open();
    ASSERT_TRUE(m_control.Play());
    // Throws away the levels that opening and starting may have sent.
    Levels();
    // Bass at 1 has a headroom target of 12. From level 0 that takes twelve ticks of one step
    // each, which is the list expected below.
    m_control.SetSonafxParams(0, 1, 0, 0, 0, 0, 3, nullptr);
    EXPECT_TRUE(Levels().empty()) << "while playing the level moves on the timer only";
    EXPECT_EQ(PumpLevels(12), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(m_control.Sonafx().currentLevel, 12);

    // The same call as above now takes the other way: out of playback the level goes from 12 to 0
    // in a single write, without eleven steps in between.
    m_control.Pause();
    m_control.SetSonafxParams(0, 0, 0, 0, 0, 0, 3, nullptr);
    EXPECT_EQ(Levels(), std::vector<int>{0}) << "paused: one jump to the target";
}

// The target is a part for the effects plus 6 for each equaliser step. Clarity or widening adds 6,
// bass adds 12, also when clarity is on with it. Clarity with a +7 band gives 6 + 2 * 6 = 18; bass
// with a +12 band gives 12 + 2 * 6 = 24.
TEST_F(SonafxTest, EqualiserStepAndHeadroomTargets) {
    Open();
    Levels();
    struct Case {
        const char* what;
        int bbe, m3b, threeDs;
        int on, largestGain;
        // The step follows the largest gain while the equaliser is on: 6 gives 1, 7 and 12 both
        // give 2, and cuts alone give 0. With the equaliser off it is 0 even when a band holds 9.
        int step, target;
    };
    const Case cases[] = {
        {"nothing", 0, 0, 0, 0, 9, 0, 0},
        {"clarity", 1, 0, 0, 0, 0, 0, 6},
        {"widening", 0, 0, 2, 0, 0, 0, 6},
        {"bass", 1, 3, 0, 0, 0, 0, 12},
        {"eq +6", 0, 0, 0, 1, 6, 1, 6},
        {"eq +7 with clarity", 1, 0, 0, 1, 7, 2, 18},
        {"eq +7 with bass, capped", 0, 1, 0, 1, 12, 2, 24},
        {"eq all cuts", 0, 0, 0, 1, -3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EqualiserBlock block{};
        block.words[0] = c.on;
        // The largest gain sits in the third band and the first gets only 1, so an engine that
        // looked at the first band alone would choose too small a step.
        block.words[kEqualiserGainWord + 2] = c.largestGain;
        // With cuts only, the first band takes the same negative gain. The bands left at 0 are
        // then the largest, hence step 0.
        block.words[kEqualiserGainWord] = c.largestGain > 0 ? 1 : c.largestGain;
        m_factory.log.clear();
        m_control.SetSonafxParams(c.bbe, c.m3b, c.threeDs, 0, 0, 0, 3, &block);
        EXPECT_EQ(m_factory.Calls("eq step"), Lines{"eq step " + std::to_string(c.step)});
        EXPECT_EQ(m_factory.Calls("eq block").size(), 1u);
        EXPECT_EQ(m_factory.Calls("effect ").size(), 1u);
        // One level is sent for each call even if the target stays the same: "widening" follows
        // "clarity" and both expect a 6.
        EXPECT_EQ(Levels(), std::vector<int>{c.target}) << "not playing: the level jumps";
        EXPECT_EQ(m_control.IsSoundEffectActive(), c.bbe || c.m3b || c.threeDs || c.on == 1);
    }
}

// The values are set before a file is open, so they can only be stored. Opening the file has to
// bring them to the new graph's filters.
TEST_F(SonafxTest, SeekReinitialisesTheEffectsAndANewGraphGetsTheStoredValues) {
    EqualiserBlock block{};
    block.words[0] = 1;
    block.words[kEqualiserGainWord] = 4;
    m_control.SetSonafxParams(2, 0, 0, 5, 9, 0, 3, &block);
    EXPECT_EQ(m_control.Sonafx().ste, 6) << "STE is kept at 6 at the most";
    ASSERT_EQ(m_control.OpenMedia(kSong), S_OK);
    EXPECT_EQ(m_factory.Calls("eq block"), (Lines{"eq block 0 0", "eq block 1 4", "eq block 1 4"}))
        << "flat while rendering, then the stored block";
    // The filters are initialised before they get values. The line starts with the fourth
    // argument, 5, then the first, 2, and ends with the mode, 3; the limited STE value is not
    // among them.
    EXPECT_EQ(m_factory.Calls("effect"), (Lines{"effect init", "effect 5 2 0 0 0 3"}));
    m_factory.log.clear();
    m_control.Seek(10);
    // The initialisation has to be the first call of the seek on this engine, ahead of the seek
    // itself.
    EXPECT_EQ(m_factory.log.front(), "effect init");
}

}  // namespace
