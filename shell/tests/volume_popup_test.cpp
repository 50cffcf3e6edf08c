// The volume pop-up: where it sits, the slider (press, drag, release) and the level it sets,
// the buttons and the repeat of a held step button, the auto-hide, the full-screen rule of the
// volume keys, calls from another thread, and what it draws.
#include "popups/volume_popup.h"

#include "popup_test_support.h"

#include "device/registry_helpers.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using popuptest::At;
using popuptest::FakeVolume;
using popuptest::RecordingTimers;
using Calls = std::vector<std::string>;

// Drives a real VolumePopup window with mouse and timer messages, and checks the calls it makes on
// FakeVolume, the periods it sets in RecordingTimers and the pixels it draws. Tests do not wait
// for timers: they read a period and fire the timer by hand. Input is sent and handled at once,
// but what the pop-up posts to itself runs only when Pump empties the queue, so Up pumps after the
// release. The fake logs each call as text and keeps a level that steps change, so a test can
// check either. VolumePicture gives the drawing tests a memory DC to inspect.
class VolumePopupTest : public popuptest::PopupDevice {
protected:
    void SetUp() override {
        PopupDevice::SetUp();
        ASSERT_TRUE(m_popup.Create(Instance()));
    }
    void TearDown() override {
        m_popup.Destroy();
        PopupDevice::TearDown();
    }

    HWND Window() const { return m_popup.Window(); }
    bool Visible() const { return IsWindowVisible(Window()) != FALSE; }
    void Down(int x, int y) { SendMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, At(x, y)); }
    void Move(int x, int y) { SendMessageW(Window(), WM_MOUSEMOVE, MK_LBUTTON, At(x, y)); }
    // The release, and the button message it may post to the pop-up.
    void Up(int x, int y) {
        SendMessageW(Window(), WM_LBUTTONUP, 0, At(x, y));
        Pump();
    }
    void Tap(int x, int y) {
        Down(x, y);
        Up(x, y);
    }
    // Sends the tick whether or not the timer is running, which also lets a test play a tick that
    // arrives late.
    void FireTimer(UINT_PTR id) { SendMessageW(Window(), WM_TIMER, id, 0); }
    // A period of 0 means that the timer is not running.
    UINT Period(UINT_PTR id) const { return m_timers.Period(Window(), id); }

    FakeVolume m_volume;
    RecordingTimers m_timers;
    // Declared last because it is given the two members above: they must be constructed before it
    // and destroyed after it.
    VolumePopup m_popup{m_timers, &m_volume};
};

TEST_F(VolumePopupTest, IsCreatedHiddenAboveTheMiddleOfTheScreen) {
    EXPECT_EQ(FindWindowW(u"21804C29-40E1-4358-9D60-6C3CFFA34811", u"SysVolWnd"), Window());
    EXPECT_FALSE(Visible());
    RECT rect{};
    GetWindowRect(Window(), &rect);
    EXPECT_EQ(rect.left, (800 - 362) / 2);
    // The height used for centring is 181, not the window's own 149, so the top is at 149 instead
    // of 165, 16 pixels above the centred place.
    EXPECT_EQ(rect.top, (480 - 181) / 2);
    EXPECT_EQ(rect.right - rect.left, 362);
    EXPECT_EQ(rect.bottom - rect.top, 149);
}

TEST_F(VolumePopupTest, ShowsInFrontAndHidesItselfThreeSecondsLater) {
    m_popup.Show();
    EXPECT_TRUE(Visible());
    EXPECT_EQ(GetForegroundWindow(), Window());
    EXPECT_EQ(Period(VolumePopup::kAutoHideTimer), 3000u);
    FireTimer(VolumePopup::kAutoHideTimer);
    EXPECT_FALSE(Visible());
    // The tick must also stop the timer, or it would go on firing at a hidden window.
    EXPECT_EQ(Period(VolumePopup::kAutoHideTimer), 0u);
}

// A press on the level bar, an optional move, and the release; then what the model was asked.
TEST_F(VolumePopupTest, SliderReleaseSetsTheLevelUnderThePointer) {
    struct Case {
        const char* name;
        int level;
        bool muted;
        POINT down, move, up;
        Calls expected;
    };
    // The level is (x - 51) * 40 / 260, rounded down and kept within 0 to 40. So x = 181 gives 20,
    // 182 still gives 20, 100 gives 7, 341 is held at 40 and 21 at 0. Rows 60 and 140 lie outside
    // the slider area: a move there ends the drag for good, even if the release is back on the
    // bar. A drop while muted sets level and mute in a single call.
    const Case kCases[] = {
        {"left end is silence, not mute", 20, false, {51, 112}, {51, 112}, {51, 112},
         {"ApplyLevel 0 save"}},
        {"middle of the bar", 10, false, {60, 112}, {181, 112}, {181, 112},
         {"ApplyLevel 20 save"}},
        {"same level asks nothing", 20, false, {181, 112}, {182, 112}, {182, 112}, {}},
        {"past the bar's right end is the top", 5, false, {300, 112}, {341, 112}, {341, 112},
         {"ApplyLevel 40 save"}},
        {"left of the bar in the slider area is 0", 5, false, {100, 112}, {21, 100}, {21, 100},
         {"ApplyLevel 0 save"}},
        {"release outside the slider area keeps the level", 20, false, {60, 112}, {60, 112},
         {60, 140}, {}},
        {"leaving the slider area drops the drag", 20, false, {60, 112}, {60, 60}, {60, 112},
         {}},
        {"a drop while muted unmutes", 20, true, {60, 112}, {100, 112}, {100, 112},
         {"SetMuteAndLevel 0 7"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_volume.level = c.level;
        m_volume.muted = c.muted;
        // The fake serves all cases, so calls left from the previous one would spoil the
        // comparison.
        m_volume.calls.clear();
        m_popup.Show();
        Down(c.down.x, c.down.y);
        EXPECT_TRUE(m_popup.Dragging());
        // With the capture, moves and the release still reach the pop-up when the pointer has left
        // its window.
        EXPECT_EQ(GetCapture(), Window());
        EXPECT_EQ(Period(VolumePopup::kAutoHideTimer), 0u);  // no hiding under the finger
        Move(c.move.x, c.move.y);
        Up(c.up.x, c.up.y);
        EXPECT_FALSE(m_popup.Dragging());
        EXPECT_NE(GetCapture(), Window());
        EXPECT_EQ(m_volume.calls, c.expected);
        // The full three seconds start again after each release, including those that set no
        // level.
        EXPECT_EQ(Period(VolumePopup::kAutoHideTimer), 3000u);
        m_popup.Hide();
    }
}

TEST_F(VolumePopupTest, ButtonsActWhenReleasedOnThemselves) {
    struct Case {
        const char* name;
        POINT at;
        int mode;
        Calls expected;
    };
    // The buttons pass 2, 3 and 4 for speaker, earphone and automatic. The automatic button is
    // tried from mode 1 and from mode 0, because choosing the current mode must ask nothing. The
    // point at x = 312 is on the drawn mute button but outside the area that reacts.
    const Case kCases[] = {
        {"mute", {280, 20}, 0, {"SetMuteAndLevel 1 20"}},
        {"mute, on the part drawn wider", {312, 20}, 0, {}},
        {"speaker only", {120, 70}, 0, {"SetOutputMode 2"}},
        {"earphone only", {180, 70}, 0, {"SetOutputMode 3"}},
        {"automatic", {240, 70}, 1, {"SetOutputMode 4"}},
        {"automatic when already chosen", {240, 70}, 0, {}},
        {"volume down", {30, 110}, 0, {"StepVolume -1"}},
        {"volume up", {320, 110}, 0, {"StepVolume 1"}},
        {"nothing there", {80, 30}, 0, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Assigning in place resets level, mute and calls while the address held by the pop-up
        // stays valid.
        m_volume = FakeVolume{};
        m_volume.mode = c.mode;
        m_popup.Show();
        Tap(c.at.x, c.at.y);
        EXPECT_EQ(m_volume.calls, c.expected);
        EXPECT_EQ(m_popup.PressedButton(), volume_layout::kNoButton);
        EXPECT_TRUE(Visible());
        m_popup.Hide();
    }
}

TEST_F(VolumePopupTest, CloseButtonHidesIt) {
    m_popup.Show();
    Tap(340, 20);
    EXPECT_FALSE(Visible());
    EXPECT_TRUE(m_volume.calls.empty());
}

TEST_F(VolumePopupTest, APressThatLeavesItsButtonDoesNothing) {
    m_popup.Show();
    Down(280, 20);
    EXPECT_EQ(m_popup.PressedButton(), volume_layout::kMute);
    // Moving off the button gives the press up at once, not at the release.
    Move(200, 20);
    EXPECT_EQ(m_popup.PressedButton(), volume_layout::kNoButton);
    Up(280, 20);  // back on the button: the press was already given up
    EXPECT_TRUE(m_volume.calls.empty());
}

TEST_F(VolumePopupTest, HeldVolumeUpRepeatsAfter700Then400ThenEvery100Ms) {
    m_popup.Show();
    Down(320, 110);
    EXPECT_EQ(Period(VolumePopup::kRepeatTimer), 700u);
    const UINT kNextPeriods[] = {400, 100, 100, 100};
    // Each tick sets the period of the next one, so the value read after firing is the coming
    // delay: 700 runs out first, then 400, then 100 each time.
    for (UINT period : kNextPeriods) {
        FireTimer(VolumePopup::kRepeatTimer);
        EXPECT_EQ(Period(VolumePopup::kRepeatTimer), period);
    }
    // Four ticks of one step each, from the fake's starting level of 20.
    EXPECT_EQ(m_volume.level, 24);
    Up(320, 110);  // the release steps once more
    EXPECT_EQ(m_volume.level, 25);
    EXPECT_EQ(Period(VolumePopup::kRepeatTimer), 0u);
    // The delay is back at its start, so the next press does not begin at the fast rate.
    EXPECT_EQ(m_popup.RepeatDelayMs(), 700u);
}

TEST_F(VolumePopupTest, ARepeatAlreadyQueuedAtTheReleaseStepsNothing) {
    m_popup.Show();
    Down(30, 110);
    Up(30, 110);
    // The tap itself steps once; clearing that leaves only what the late tick does.
    m_volume.calls.clear();
    // Stopping a timer does not remove a WM_TIMER already in the queue, so the handler has to
    // check that a button is still held.
    FireTimer(VolumePopup::kRepeatTimer);
    EXPECT_TRUE(m_volume.calls.empty());
    EXPECT_EQ(Period(VolumePopup::kRepeatTimer), 0u);
}

TEST_F(VolumePopupTest, HidingUnderTheFingerForgetsThePressAndTheCapture) {
    m_popup.Show();
    Down(320, 110);
    // Hiding in mid-press must undo all that the press set up; otherwise the next Show would start
    // with a button down, a running repeat and the mouse still captured.
    m_popup.Hide();
    EXPECT_NE(GetCapture(), Window());
    EXPECT_EQ(Period(VolumePopup::kRepeatTimer), 0u);
    EXPECT_EQ(m_popup.PressedButton(), volume_layout::kNoButton);
    EXPECT_EQ(m_popup.RepeatDelayMs(), 700u);
}

TEST_F(VolumePopupTest, MuteFromTheShellTogglesOnlyWhenItChangesSomething) {
    m_popup.SetMute(false);  // already unmuted
    EXPECT_TRUE(m_volume.calls.empty());
    m_popup.SetMute(true);  // hidden: quietly, no auto-hide started
    EXPECT_EQ(m_volume.calls, Calls{"SetMuteAndLevel 1 20"});
    EXPECT_EQ(Period(VolumePopup::kAutoHideTimer), 0u);
    m_popup.Show();
    // The tick hides the pop-up and stops the timer, so the test goes on from a fresh Show.
    FireTimer(VolumePopup::kAutoHideTimer);
    m_popup.Show();
    m_popup.SetMute(false);  // visible: through the toggle, which restarts the auto-hide
    EXPECT_EQ(m_volume.calls.back(), "SetMuteAndLevel 0 20");
    EXPECT_EQ(Period(VolumePopup::kAutoHideTimer), 3000u);
}

TEST_F(VolumePopupTest, VolumeKeysHideItWhileAPlayerRunsFullScreen) {
    struct Case {
        const char* name;
        DWORD runningProgram;
        const WCHAR* key;
        DWORD fullScreen;
        DWORD modelBits;
        bool keyActive;
        bool shown;
    };
    // Hiding needs three things together: the call comes from a volume key, the player's running
    // flag is set, and that player's own IsFullscreen is 1. In the audio row the video value is 1,
    // but video is not running, so it does not count. The image viewer also needs the 3D panel bit
    // in the model id.
    const Case kCases[] = {
        {"video player full screen", kProgramVideo, u"NEMAR\\CONFIG\\VIDEO", 1, 0, true, false},
        {"video player in a window", kProgramVideo, u"NEMAR\\CONFIG\\VIDEO", 0, 0, true, true},
        {"broadcast player full screen", kProgramDmb, u"NEMAR\\CONFIG\\DMB", 1, 0, true, false},
        {"not from a key", kProgramVideo, u"NEMAR\\CONFIG\\VIDEO", 1, 0, false, true},
        {"full screen value of a player that is not running", kProgramAudio,
         u"NEMAR\\CONFIG\\VIDEO", 1, 0, true, true},
        {"image viewer, model without the 3D panel", kProgramImage, u"NEMAR\\CONFIG\\IMAGE", 1,
         0, true, true},
        {"image viewer, model with the 3D panel", kProgramImage, u"NEMAR\\CONFIG\\IMAGE", 1,
         kModel3DPanel, true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Flags from an earlier case would make the pop-up look at that player's value too.
        g_shellState->runningFlags.fill(0);
        *g_shellState->RunningFlag(c.runningProgram) = 1;
        g_shellState->modelId = 4119 | c.modelBits;
        g_shellState->volumeKeyActive = c.keyActive ? 1 : 0;
        RegWriteDWORD(HKEY_LOCAL_MACHINE, c.key, u"IsFullscreen", c.fullScreen);
        m_popup.Show();  // a visible pop-up is hidden by the key too
        m_popup.ShowForKey();
        EXPECT_EQ(Visible(), c.shown);
        // The registry outlasts the case, so the value is put back before the next one.
        RegWriteDWORD(HKEY_LOCAL_MACHINE, c.key, u"IsFullscreen", 0);
        m_popup.Hide();
    }
}

TEST_F(VolumePopupTest, TheLastFullScreenValueReadDecides) {
    *g_shellState->RunningFlag(kProgramDmb) = 1;
    *g_shellState->RunningFlag(kProgramVideo) = 1;
    g_shellState->volumeKeyActive = 1;
    // Both players run and disagree. The broadcast player's 1 is overridden by the video player's
    // 0, so the values are not combined with "or"; changing the reading order would change the
    // result.
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DMB", u"IsFullscreen", 1);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\VIDEO", u"IsFullscreen", 0);
    m_popup.ShowForKey();
    EXPECT_TRUE(Visible());
}

TEST_F(VolumePopupTest, StepsAndHidesFromAnotherThreadRunOnTheWindowsThread) {
    m_popup.Show();
    std::thread watcher([this] {
        m_popup.Step(+1, false);
        m_popup.Hide();
    });
    // The window's thread is blocked here and handles no messages, so both calls must post and
    // return. If either waited for the window, the join would never end.
    watcher.join();
    EXPECT_TRUE(m_volume.calls.empty());  // nothing ran on the other thread
    EXPECT_TRUE(Visible());
    Pump();
    // Posted messages keep their order: the step runs before the hide, both inside the Pump above.
    EXPECT_EQ(m_volume.calls, Calls{"StepVolume 1"});
    EXPECT_EQ(m_volume.callThreads, std::vector<DWORD>{GetCurrentThreadId()});
    EXPECT_FALSE(Visible());
}

// The pop-up drawn into a memory DC.
class VolumePicture : public popuptest::MemoryPicture {
public:
    VolumePicture() : MemoryPicture(volume_layout::kWidth, volume_layout::kHeight) {}
    // The first column of the bar (from its left end, at a row the number does not touch)
    // that is no longer filled.
    int BarEnd() const {
        // Stops at the first pixel of another colour: an empty bar gives its left edge, 51, and a
        // full one its right edge, 311.
        int x = volume_layout::kLevelBar.left;
        while (x < volume_layout::kLevelBar.right && At(x, 102) == volume_layout::kBarColour)
            ++x;
        return x;
    }
};

TEST_F(VolumePopupTest, DrawsTheLevelBarInProportionToTheLevel) {
    struct Case {
        int level;
        int barEnd;
    };
    // The end is 51 + 260 * level / 40, rounded down: level 1 adds 6 (6.5) and gives 57, level 39
    // adds 253 (253.5) and gives 304.
    const Case kCases[] = {{0, 51}, {1, 57}, {20, 181}, {39, 304}, {40, 311}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.level);
        m_volume.level = c.level;
        VolumePicture picture;
        m_popup.Draw(picture.Dc());
        EXPECT_EQ(picture.BarEnd(), c.barEnd);
    }
}

TEST_F(VolumePopupTest, WhileDraggingTheBarShowsTheDragLevel) {
    m_popup.Show();
    Down(60, 112);
    Move(181, 112);
    VolumePicture picture;
    m_popup.Draw(picture.Dc());
    EXPECT_EQ(picture.BarEnd(), 181);
    Move(181, 140);  // out of the slider area: back to the level
    m_volume.level = 5;
    // Drawn over the same picture, whose bar reached 181. The end is now 83, so Draw must also
    // repaint the part that is no longer filled.
    m_popup.Draw(picture.Dc());
    EXPECT_EQ(picture.BarEnd(), 51 + 260 * 5 / 40);
}

TEST_F(VolumePopupTest, DrawsTheLevelNumberInWhite) {
    // The two ends of the range put the number against an empty bar and a full one; it has to be
    // white on both.
    for (int level : {0, 40}) {
        SCOPED_TRACE(level);
        m_volume.level = level;
        VolumePicture picture;
        m_popup.Draw(picture.Dc());
        int white = 0;
        for (int y = volume_layout::kLevelNumber.top; y < volume_layout::kLevelNumber.bottom; ++y)
            for (int x = volume_layout::kLevelNumber.left; x < volume_layout::kLevelNumber.right;
                 ++x)
                white += picture.At(x, y) == RGB(255, 255, 255);
        // A low threshold shows that digits were drawn without tying the test to the shapes of a
        // font.
        EXPECT_GT(white, 10);
    }
}

TEST_F(VolumePopupTest, TheOutputIconFollowsThePathAndTheMute) {
    // The muted cells carry a red cross in their lower right quarter.
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted);
        m_volume.muted = muted;
        VolumePicture picture;
        m_popup.Draw(picture.Dc());
        int red = 0;
        for (int y = 20; y < 45; ++y)
            for (int x = 20; x < 46; ++x)
                red += picture.At(x, y) == RGB(0xE0, 0x30, 0x30);
        // Checks both ways: some pixels of the cross's exact red when muted, and none at all when
        // not.
        EXPECT_EQ(red > 0, muted);
    }
}

}  // namespace
