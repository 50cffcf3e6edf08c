// pictora's slide view and show on a test device with a stand-in shell: the ring built around
// the current picture, the show's timer and steps, the auto-off holds, the interval commands,
// a folder whose pictures all fail, and the HDMI show the shell switches on and ends.
#include "viewer.h"
#include "viewer_device_test.h"

#include "device/registry_helpers.h"

#include <nemar/hardware_control.h>
#include <nemar/testing/device_hardware.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/picture_fixtures.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pictora {
namespace {


// Drives the slide view and the show by sending commands and messages to the viewer's window, then
// reads the viewer's state, the shell's message log and the registry. The picture files are
// written before Open, and Open comes before anything that uses m_viewer. SlideTimer sends the
// timer message itself, so a test steps the show without waiting for a period. Holds cuts the
// shell's log down to this program's auto-off messages in order, ready to compare with the two
// lists below. The HDMI fixture adds a cable and a stored resolution to the same set-up.
class ViewerSlidesTest : public ViewerDeviceTest {
protected:
    void Pictures() {
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            WritePicture(name, nemar::testing::MakeJpeg(640, 480));
    }
    void SlideTimer() {
        SendMessageW(m_viewer->Window(), WM_TIMER, TIMER_SLIDE, 0);
        Pump();
    }
    // The auto-off holds the shell was told of, in order: (message, lParam).
    std::vector<std::pair<UINT, LPARAM>> Holds() {
        std::vector<std::pair<UINT, LPARAM>> holds;
        for (const auto& r : m_shell->Log().All())
            if ((r.message == WM_POWER_AUTOOFF_STATE || r.message == WM_LCD_AUTOOFF_STATE) &&
                r.wParam == kProgramImage)
                holds.emplace_back(r.message, r.lParam);
        return holds;
    }
    // Names the list item at the slide ring's index. During a show this differs from Current(),
    // because the show moves its own index and leaves the current picture where it was.
    std::u16string ShownName() {
        NMListItem item{};
        m_viewer->List()->GetItemEx(0, m_viewer->Slides().Index(), &item, 1);
        return item.name;
    }
};

using HoldList = std::vector<std::pair<UINT, LPARAM>>;
// An lParam of 1 takes a hold and 0 gives it back. The lists are compared whole, so a hold taken
// twice, released twice or sent in another order fails the test.
const HoldList kHeld = {{WM_POWER_AUTOOFF_STATE, 1}, {WM_LCD_AUTOOFF_STATE, 1}};
const HoldList kHeldAndReleased = {{WM_POWER_AUTOOFF_STATE, 1},
                                   {WM_LCD_AUTOOFF_STATE, 1},
                                   {WM_POWER_AUTOOFF_STATE, 0},
                                   {WM_LCD_AUTOOFF_STATE, 0}};

TEST_F(ViewerSlidesTest, TheShowStepsPreparedSlidesAndATapPausesIt) {
    Pictures();
    Open(u"\\NAND\\Media\\Pictures\\b.jpg");
    Command(VCMD_TAB_SLIDESHOW);
    ASSERT_EQ(m_viewer->Mode(), kModeSlide);
    EXPECT_EQ(ShownName(), u"b.jpg");
    // Slides are prepared by a worker, so the first one may not be there yet when the command
    // returns.
    ASSERT_TRUE(nemar::testing::Eventually([&] { return m_viewer->ShownSlide() != nullptr; }));
    EXPECT_LE(m_viewer->ShownSlide()->GetWidth(), 800u);

    Command(VCMD_PLAY);
    EXPECT_EQ(m_viewer->Mode(), kModeSlideShow);
    EXPECT_TRUE(m_viewer->SlideShowRunning());
    EXPECT_EQ(Holds(), kHeld);
    // From b.jpg, one tick shows c.jpg and the next one a.jpg.
    SlideTimer();
    EXPECT_EQ(ShownName(), u"c.jpg");
    SlideTimer();
    EXPECT_EQ(ShownName(), u"a.jpg");  // wraps past the folder
    EXPECT_NE(m_viewer->ShownSlide(), nullptr);

    // The press alone ends the show; no button release is sent.
    SendMessageW(m_viewer->Window(), WM_LBUTTONDOWN, 0, MAKELPARAM(700, 20));
    Pump();
    EXPECT_EQ(m_viewer->Mode(), kModeSlide);
    EXPECT_FALSE(m_viewer->SlideShowRunning());
    EXPECT_EQ(Holds(), kHeldAndReleased);
    EXPECT_EQ(m_viewer->Current().name, std::u16string(u"b.jpg"));  // the show moved no picture
    EXPECT_EQ(ShownName(), u"b.jpg");
}

TEST_F(ViewerSlidesTest, LeavingTheShowForSettingsReleasesTheHolds) {
    Pictures();
    Open(u"\\NAND\\Media\\Pictures\\a.jpg");
    Command(VCMD_TAB_SLIDESHOW);
    Command(VCMD_PLAY);
    // The show is left by a tab here and not by a tap, so this path has to stop the holds too.
    Command(VCMD_TAB_SETTINGS);
    EXPECT_EQ(m_viewer->Mode(), kModeSettings);
    EXPECT_EQ(Holds(), kHeldAndReleased);
    EXPECT_TRUE(m_viewer->Slides().HasRing());  // the worker goes on for the way back
    Command(VCMD_TAB_FILES);
    // The file view drops the ring, while the settings view above kept it.
    EXPECT_FALSE(m_viewer->Slides().HasRing());
}

TEST_F(ViewerSlidesTest, FasterAndSlowerStopAtTheirBounds) {
    // Stored before Open, so the viewer starts at the shortest interval.
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"SlideShow Timer", 1000);
    Pictures();
    Open(u"\\NAND\\Media\\Pictures\\a.jpg");
    Command(VCMD_FASTER);  // outside the slide view: nothing
    Command(VCMD_TAB_SLIDESHOW);
    Command(VCMD_FASTER);
    // The command stops at 1000, although ShorterInterval itself wraps from 1000 to 60000. The
    // bound therefore lies in the viewer's command and not in the step function.
    EXPECT_EQ(m_viewer->SlidePeriodMs(), 1000u);
    Command(VCMD_SLOWER);
    EXPECT_EQ(m_viewer->SlidePeriodMs(), 2000u);
    // 0x7d0 is 2000: the slower step is stored at once, without waiting for the exit.
    EXPECT_EQ(RegRead("HKLM\\NEMAR\\CONFIG\\Image", "SlideShow Timer"), "dword:000007d0");
}

// The first file starts like a JPEG and breaks off, the second does not even start like one. With
// no slide to prepare, the tab command must still return instead of waiting for a first slide.
TEST_F(ViewerSlidesTest, AFolderOfBrokenPicturesShowsTheEmptyCard) {
    WritePicture("a.jpg", {0xFF, 0xD8, 0xFF, 0x00, 0x01});
    WritePicture("b.jpg", {0x00, 0x00, 0x00});
    Open(u"\\NAND\\Media\\Pictures\\a.jpg");
    Command(VCMD_TAB_SLIDESHOW);  // returns: nothing can be prepared
    EXPECT_EQ(m_viewer->Mode(), kModeSlide);
    EXPECT_EQ(m_viewer->ShownSlide(), nullptr);
    EXPECT_TRUE(m_viewer->Slides().PreparedIndexes().empty());
    Command(VCMD_PLAY);
    SlideTimer();  // a step finds no slide and leaves the empty card
    EXPECT_EQ(m_viewer->ShownSlide(), nullptr);
}

// SetUp leaves a state in which StartShow succeeds: three pictures, the cable plugged in and
// resolution 3. A test that wants a failure changes the cable or the resolution before it calls
// StartShow.
class ViewerHdmiTest : public ViewerSlidesTest {
protected:
    void SetUp() override {
        ViewerSlidesTest::SetUp();
        Pictures();
        nemar::testing::ControlHardware(nemar::host::HardwareOp::Plug, KEYSTATUS_HDMI, 1);
        Resolution(3);
    }
    static void Resolution(DWORD value) {
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"HDMI Resolution",
                            value);
    }
    // No VCMD_PLAY is needed: the TV command given in the slide view starts the show by itself.
    void StartShow() {
        Open(u"\\NAND\\Media\\Pictures\\a.jpg");
        Command(VCMD_TAB_SLIDESHOW);
        Command(VCMD_TV_OUT);
    }
    SIZE WindowSize() const {
        RECT r{};
        GetWindowRect(m_viewer->Window(), &r);
        return {r.right - r.left, r.bottom - r.top};
    }
    // An "on" request is listed by its output mode and any other as -1. So {4} means exactly one
    // request, for mode 4 and with no switch-off, and an empty list means the shell was not asked
    // at all.
    std::vector<LPARAM> TvOutRequests() const {
        std::vector<LPARAM> modes;
        for (const auto& r : m_shell->Of(WM_TVOUT_ONOFF))
            modes.push_back(r.wParam == 1 ? r.lParam : -1);
        return modes;
    }
    // Back on the panel in the slide view, with the holds released.
    void ExpectPanelSlideView(const char* name) {
        // Each check carries the case name, since one test runs this for several cases.
        EXPECT_FALSE(m_viewer->HdmiOn()) << name;
        EXPECT_EQ(m_viewer->Mode(), kModeSlide) << name;
        EXPECT_EQ(WindowSize().cx, 800) << name;
        EXPECT_EQ(WindowSize().cy, 480) << name;
        EXPECT_FALSE(m_viewer->AutoOffHeld()) << name;
        EXPECT_EQ(m_viewer->Renderer(), nullptr) << name;
    }
};

TEST_F(ViewerHdmiTest, WithoutACableNothingChanges) {
    // Overrides the plugged state that SetUp left.
    nemar::testing::ControlHardware(nemar::host::HardwareOp::Plug, KEYSTATUS_HDMI, 0);
    StartShow();
    EXPECT_FALSE(m_viewer->HdmiOn());
    EXPECT_EQ(m_viewer->Mode(), kModeSlide);
    EXPECT_TRUE(TvOutRequests().empty());
}

TEST_F(ViewerHdmiTest, ResolutionThreeShowsInterlacedFullHd) {
    StartShow();
    // The stored resolution is not the output mode: 3 is translated to mode 4 before the shell is
    // asked.
    EXPECT_EQ(TvOutRequests(), (std::vector<LPARAM>{4}));
    EXPECT_TRUE(m_viewer->HdmiOn());
    EXPECT_EQ(m_viewer->OutputMode(), 4);
    EXPECT_EQ(m_viewer->Mode(), kModeSlideShow);
    EXPECT_EQ(WindowSize().cx, 1920);
    EXPECT_EQ(WindowSize().cy, 1080);
    EXPECT_EQ(Holds(), kHeld);
    ASSERT_TRUE(nemar::testing::Eventually([&] { return m_viewer->ShownSlide() != nullptr; }));
    // A 4:3 picture fitted to 1080 lines is 1440 wide, which lies between the two bounds. A slide
    // prepared for the panel could not pass 800.
    EXPECT_LE(m_viewer->ShownSlide()->GetWidth(), 1920u);
    EXPECT_GT(m_viewer->ShownSlide()->GetWidth(), 800u);  // prepared at the output's size
    ASSERT_NE(m_viewer->Renderer(), nullptr);
    EXPECT_TRUE(m_viewer->Renderer()->Ready());
}

TEST_F(ViewerHdmiTest, TheShellsEndInAnyOrderReturnsToThePanel) {
    // The shell's end comes as three messages with wParam 0, told apart by lParam. The state is
    // checked after all three, so the result may not depend on which one comes last.
    const struct {
        const char* name;
        LPARAM steps[3];
    } orders[] = {
        {"the shell's order", {0, 1, 2}},
        {"reversed", {2, 1, 0}},
        {"panel first", {1, 0, 2}},
    };
    for (const auto& order : orders) {
        StartShow();
        ASSERT_TRUE(m_viewer->HdmiOn()) << order.name;
        for (LPARAM step : order.steps)
            SendMessageW(m_viewer->Window(), WM_TVOUT_ONOFF, 0, step);
        Pump();
        ExpectPanelSlideView(order.name);
        // Every order starts with a new viewer. The window is destroyed and the queue emptied
        // while the object still exists, and only then is the object released.
        DestroyWindow(m_viewer->Window());
        Pump();
        m_viewer.reset();
    }
}

TEST_F(ViewerHdmiTest, FailuresRestoreThePanel) {
    Resolution(7);
    StartShow();
    ExpectPanelSlideView("resolution out of range");
    // An out-of-range resolution is turned down before the shell hears of it, so there is nothing
    // to undo on its side.
    EXPECT_TRUE(TvOutRequests().empty());
    DestroyWindow(m_viewer->Window());
    Pump();
    m_viewer.reset();

    // A valid value, so that this time the request does reach the shell.
    Resolution(2);
    m_shell->StandIn(0, [this](UINT message) {
        if (message == WM_TVOUT_ONOFF && m_viewer && m_viewer->TvState() == 1)
            SendMessageW(m_viewer->Window(), WM_TVOUT_ONOFF, 0, 0);  // refused
        return message >= WM_USER;
    });
    StartShow();
    ExpectPanelSlideView("refused");
    // The state must not stay at 1, the value it had while the request was under way.
    EXPECT_EQ(m_viewer->TvState(), -1);
}

// On the panel a tap leaves the show. Here the control message stops and restarts the timer, while
// the mode and the HDMI output stay as they are.
TEST_F(ViewerHdmiTest, PlayPauseTogglesOnlyTheTimer) {
    StartShow();
    SendMessageW(m_viewer->Window(), WM_PLAYER_CONTROL, 1, 0);
    EXPECT_FALSE(m_viewer->SlideShowRunning());
    EXPECT_EQ(m_viewer->Mode(), kModeSlideShow);
    SendMessageW(m_viewer->Window(), WM_PLAYER_CONTROL, 1, 0);
    EXPECT_TRUE(m_viewer->SlideShowRunning());
    EXPECT_TRUE(m_viewer->HdmiOn());
}

}  // namespace
}  // namespace pictora
