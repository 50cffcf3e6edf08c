// The busy pop-up: its time-out, the counting of shows and hides, the menu lock and the
// animation.
#include "popups/busy_popup.h"

#include "popup_test_support.h"

#include <nemar/testing.h>

#include <gtest/gtest.h>

#include <climits>

namespace {

using popuptest::RecordingTimers;

// Zero and negative lengths give the 5000 ms default, and anything above 60 seconds gives 60000.
// INT_MAX seconds times 1000 would overflow an int, so the limit has to be applied before the
// multiplication.
TEST(BusyTimeout, IsFiveSecondsForZeroAndAtMostOneMinute) {
    struct Case {
        int seconds;
        UINT expectedMs;
    };
    const Case kCases[] = {{0, 5000},   {1, 1000},   {10, 10000}, {59, 59000},  {60, 60000},
                           {61, 60000}, {90, 60000}, {-1, 5000},  {INT_MAX, 60000}, {INT_MIN, 5000}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(BusyTimeoutMs(c.seconds), c.expectedMs);
    }
}

// The pop-up gets recording timers here, so the tests read the requested periods and fire the
// ticks by hand instead of waiting.
class BusyPopupTest : public popuptest::PopupDevice {
protected:
    void SetUp() override {
        PopupDevice::SetUp();
        ASSERT_TRUE(m_busy.Create(Instance()));
    }
    // The reverse of SetUp: the window goes before the device it was created on.
    void TearDown() override {
        m_busy.Destroy();
        PopupDevice::TearDown();
    }
    bool Visible() const { return IsWindowVisible(m_busy.Window()) != FALSE; }
    // SendMessageW returns only after the window procedure has handled the tick, so its effect can
    // be checked on the next line.
    void FireTimer(UINT_PTR id) { SendMessageW(m_busy.Window(), WM_TIMER, id, 0); }

    // Declared before m_busy because members are built in order and m_busy is built from it.
    RecordingTimers m_timers;
    BusyPopup m_busy{m_timers};
};

TEST_F(BusyPopupTest, IsCreatedHiddenInTheMiddleOfTheScreen) {
    EXPECT_EQ(FindWindowW(u"SysWaitWnd", u"SysWaitWnd"), m_busy.Window());
    EXPECT_FALSE(Visible());
    RECT rect{};
    GetWindowRect(m_busy.Window(), &rect);
    // On the 800x480 screen a 48-pixel square is centred at (800 - 48) / 2 = 376 and (480 - 48) /
    // 2 = 216.
    EXPECT_EQ(rect.left, 376);
    EXPECT_EQ(rect.top, 216);
    EXPECT_EQ(rect.right - rect.left, 48);
    EXPECT_EQ(rect.bottom - rect.top, 48);
}

TEST_F(BusyPopupTest, TwoShowsNeedTwoHidesAndLockTheMenuMeanwhile) {
    m_busy.Show(3);
    m_busy.Show(3);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(GetForegroundWindow(), m_busy.Window());
    EXPECT_EQ(g_shellState->menuLocked, 1);

    // The count goes from 2 to 1, so the window, the menu lock and the running time-out all have
    // to stay.
    m_busy.Hide();
    EXPECT_TRUE(Visible());
    EXPECT_EQ(g_shellState->menuLocked, 1);
    EXPECT_EQ(m_timers.Period(m_busy.Window(), BusyPopup::kTimeoutTimer), 3000u);

    m_busy.Hide();
    EXPECT_FALSE(Visible());
    EXPECT_EQ(g_shellState->menuLocked, 0);
    // A period of 0 means the timer no longer runs; both must stop with the last hide.
    EXPECT_EQ(m_timers.Period(m_busy.Window(), BusyPopup::kTimeoutTimer), 0u);
    EXPECT_EQ(m_timers.Period(m_busy.Window(), BusyPopup::kAnimationTimer), 0u);

    m_busy.Hide();  // one hide too many changes nothing
    EXPECT_EQ(m_busy.ShowCount(), 0);
    EXPECT_FALSE(Visible());
}

TEST_F(BusyPopupTest, TimeOutHidesAtOnceWhateverTheCount) {
    m_busy.Show(0);
    m_busy.Show(0);
    m_busy.Show(0);
    // One expiry clears all three shows, so a caller that never hides can't keep the menu locked.
    FireTimer(BusyPopup::kTimeoutTimer);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(m_busy.ShowCount(), 0);
    EXPECT_EQ(g_shellState->menuLocked, 0);
    // The next show starts counting afresh: one hide takes it down.
    m_busy.Show(1);
    m_busy.Hide();
    EXPECT_FALSE(Visible());
}

TEST_F(BusyPopupTest, EachShowRestartsTheTimeOutWithItsOwnLength) {
    struct Case {
        int seconds;
        UINT expectedMs;
    };
    // The pop-up stays up between the rows: going from 60000 to 10000 shows that the latest length
    // wins, not the longest.
    const Case kCases[] = {{0, 5000}, {90, 60000}, {10, 10000}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.seconds);
        m_busy.Show(c.seconds);
        EXPECT_EQ(m_timers.Period(m_busy.Window(), BusyPopup::kTimeoutTimer), c.expectedMs);
        EXPECT_EQ(m_timers.Period(m_busy.Window(), BusyPopup::kAnimationTimer), 200u);
    }
}

TEST_F(BusyPopupTest, AnimationCyclesThroughThreeFramesAndStartsAgainAtZero) {
    m_busy.Show(5);
    // The fourth tick leaves frame 1, so the 0 read after the next show proves a reset and not a
    // wrap.
    const int kExpected[] = {1, 2, 0, 1};
    for (int expected : kExpected) {
        FireTimer(BusyPopup::kAnimationTimer);
        EXPECT_EQ(m_busy.Frame(), expected);
    }
    m_busy.Hide();
    m_busy.Show(5);
    EXPECT_EQ(m_busy.Frame(), 0);
}

TEST_F(BusyPopupTest, DrawsTheCellOfTheCurrentFrame) {
    popuptest::MemoryPicture picture(48, 48);
    // The frame's dot is white, the other two grey: dot d is centred at (12 + 12 d, 24).
    m_busy.Show(5);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        m_busy.Draw(picture.Dc());
        for (int dot = 0; dot < 3; ++dot) {
            const COLORREF pixel = picture.At(12 + 12 * dot, 24);
            // The comparison works both ways: the current dot must be white and the other two must
            // not be.
            EXPECT_EQ(pixel == RGB(255, 255, 255), dot == frame) << std::hex << pixel;
        }
        FireTimer(BusyPopup::kAnimationTimer);
    }
}

// A lock taken without a window would stay, as no timer could end the show. TearDown destroys the
// pop-up a second time here, so Destroy has to accept that.
TEST_F(BusyPopupTest, WithoutAWindowAShowLocksNothing) {
    m_busy.Destroy();
    m_busy.Show(5);
    EXPECT_EQ(g_shellState->menuLocked, 0);
    EXPECT_TRUE(m_timers.log.empty());
}

// The window's own timers: a one-second show goes by itself.
class BusyPopupOnTimers : public popuptest::PopupDevice {};

TEST_F(BusyPopupOnTimers, OneSecondShowEndsByItself) {
    ShellPopups popups(nullptr);
    popups.Create(Instance());
    popups.ShowBusy(1);
    ASSERT_TRUE(popups.IsBusyVisible());
    EXPECT_TRUE(nemar::testing::Eventually([&] {
        // Timer messages arrive through this thread's queue, so the pop-up can only end if the
        // loop pumps.
        Pump();
        return !popups.IsBusyVisible();
    }));
    EXPECT_EQ(g_shellState->menuLocked, 0);
    popups.Destroy();
}

}  // namespace
