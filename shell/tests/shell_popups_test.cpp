// The pop-ups as the controller sees them: the four windows, the system screen's pictures, and
// system messages (their boxes, texts, WiFi questions and the menu lock).
#include "popups/popups.h"

#include "popups/busy_popup.h"
#include "popups/popup_art.h"
#include "popup_test_support.h"
#include "shell_messages.h"
#include "popups/system_message_window.h"
#include "popups/system_screen.h"

#include "device/message_box.h"
#include "device/shell_link.h"

#include <nemar/testing/recording_window.h>
#include <nemar/trace.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using popuptest::FakeVolume;
using popuptest::RecordingTimers;

// Tests the pop-ups at two levels. Plain tests check the functions that choose pictures and box
// settings, and the fixture tests check ShellPopups with real windows. The fixture puts RecordBox
// in place of the message-box library, so a system message returns at once with the answer set in
// g_answer, and it stands a recording window in for the shell to catch WiFi requests. The
// menuLocked field of the state record ties the message and busy pop-ups together, and several
// tests follow it.
TEST(SystemScreenParts, PicturesByModel) {
    struct Case {
        SystemPicture picture;
        DWORD model;
        std::vector<int> bitmaps;
    };
    // The first power-off bitmap depends on the model, while 141 follows it on each model tried
    // here. The value 7 is no known picture and must give an empty list.
    const Case kCases[] = {
        {SystemPicture::kPowerOff, 4119, {140, 141}},
        {SystemPicture::kPowerOff, 4327, {142, 141}},
        {SystemPicture::kPowerOff, 4135, {143, 141}},
        {SystemPicture::kSuspend, 4119, {144}},
        {SystemPicture::kSuspend, 4135, {145}},
        {SystemPicture::kLowBattery, 4135, {146}},
        {static_cast<SystemPicture>(7), 4119, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.picture) << " on " << c.model);
        std::vector<int> bitmaps;
        for (const SystemScreenPart& part : SystemScreenParts(c.picture, c.model))
            bitmaps.push_back(part.bitmapId);
        EXPECT_EQ(bitmaps, c.bitmaps);
    }
    // On this model the first power-off bitmap has a fixed place and is not centred. The parts
    // come in the order checked above, so index 0 is bitmap 143 and index 1 is 141.
    const std::vector<SystemScreenPart> compact =
        SystemScreenParts(SystemPicture::kPowerOff, 4135);
    EXPECT_FALSE(compact[0].centred);
    EXPECT_EQ(compact[0].at.x, 536);
    EXPECT_EQ(compact[0].at.y, 252);
    EXPECT_EQ(compact[1].at.x, 670);
    EXPECT_EQ(compact[1].at.y, 460);
}

TEST(SystemMessageBoxes, QuestionsForWiFiAndTimedNoticesForTheRest) {
    struct Case {
        int id;
        int type;
        int timeoutMs;
        int wifiOnYes;
    };
    // A question waits without a timeout and has a WiFi value of 0 or 1 to send on yes; -1 means
    // there is nothing to send. Id 0 shows that an id with no entry of its own gets the common
    // 3000 ms notice.
    const Case kCases[] = {{355, 35, 0, 0},    {356, 35, 0, 1},    {357, 48, 4000, -1},
                           {243, 49, 3000, -1}, {359, 49, 3000, -1}, {0, 49, 3000, -1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.id);
        const SystemMessageBox box = SystemMessageBoxFor(c.id);
        EXPECT_EQ(box.type, c.type);
        EXPECT_EQ(box.timeoutMs, c.timeoutMs);
        EXPECT_EQ(box.wifiControlOnYes, c.wifiOnYes);
    }
}

// A message-box library that records each box and answers as the test says.
struct ShownBox {
    HWND owner;
    std::u16string text;
    int type;
    int timeoutMs;
    // The lock as it was while the box was up. By the time a test can look at the state record
    // itself, the lock has been released.
    BYTE menuLocked;
};
std::vector<ShownBox> g_boxes;
// What RecordBox returns as the user's choice; in the WiFi test 1 counts as yes and 0 does not.
int g_answer = 0;

// Copies the text, so the record does not depend on the caller's buffer, and stores null as an
// empty string.
int RecordBox(HWND owner, const WCHAR* text, int type, int timeoutMs, int, int) {
    g_boxes.push_back({owner, text ? text : u"", type, timeoutMs, g_shellState->menuLocked});
    return g_answer;
}

class ShellPopupsTest : public popuptest::PopupDevice {
protected:
    void SetUp() override {
        PopupDevice::SetUp();
        g_boxes.clear();
        g_answer = 0;
        // The holder is a process-wide pointer, so the old one is kept for TearDown to put back.
        m_savedHolder = g_msgBoxHolder;
        m_holder.msgBox = RecordBox;
        g_msgBoxHolder = &m_holder;

        // Fails harmlessly when no such class is registered. A class left behind would still carry
        // the other test's window procedure.
        UnregisterClassW(kShellWindowClass, Instance());  // another test's shell class
        m_shell = std::make_unique<nemar::testing::RecordingWindow>(kShellWindowClass, u"", 0);
        ASSERT_NE(m_shell->Hwnd(), nullptr);
        m_popups.Create(Instance());
    }
    // The pop-ups go first, while the shell window and the recording library are still in place.
    // The global pointer must be restored before the fixture dies, because m_holder is a member of
    // it.
    void TearDown() override {
        m_popups.Destroy();
        m_shell.reset();
        g_msgBoxHolder = m_savedHolder;
        PopupDevice::TearDown();
    }

    // What the system messages sent the shell window: WM_WIFI_CONTROL's (wParam, lParam).
    std::vector<std::pair<WPARAM, LPARAM>> WifiControls() const {
        std::vector<std::pair<WPARAM, LPARAM>> controls;
        for (const nemar::testing::Received& r : m_shell->Of(WM_WIFI_CONTROL))
            controls.push_back({r.wParam, r.lParam});
        return controls;
    }

    MsgBoxHolder m_holder;
    MsgBoxHolder* m_savedHolder = nullptr;
    std::unique_ptr<nemar::testing::RecordingWindow> m_shell;
    FakeVolume m_volume;
    RecordingTimers m_timers;
    // Declared after the volume and timers whose addresses it takes, so it is destroyed before
    // them.
    ShellPopups m_popups{&m_volume, &m_timers};
};

TEST_F(ShellPopupsTest, FourWindowsAreMadeHiddenWithTheirClassesAndPlaces) {
    struct Case {
        HWND window;
        const WCHAR* className;
        const WCHAR* name;
        RECT rect;
        DWORD exStyle;
    };
    // The right and bottom edges are exclusive. The busy pop-up is a centred 48-pixel square: (800
    // - 48) / 2 = 376 and (480 - 48) / 2 = 216. The message window has no size, as it serves as
    // the owner of the boxes.
    const Case kCases[] = {
        {m_popups.SystemScreenWindow(), u"SysScrWnd", u"SysScrWnd", {0, 0, 800, 480}, 0x88},
        {m_popups.VolumeWindow(), u"21804C29-40E1-4358-9D60-6C3CFFA34811", u"SysVolWnd",
         {219, 149, 581, 298}, 0x88},
        {m_popups.BusyWindow(), u"SysWaitWnd", u"SysWaitWnd", {376, 216, 424, 264}, 0x88},
        {m_popups.MessageWindow(), u"SysMsgWndCtrl", u"SysMsgWndCtrl", {0, 0, 0, 0},
         0x0C000080},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::trace::DebugStr(c.name));
        ASSERT_NE(c.window, nullptr);
        EXPECT_EQ(FindWindowW(c.className, c.name), c.window);
        EXPECT_FALSE(IsWindowVisible(c.window));
        RECT rect{};
        GetWindowRect(c.window, &rect);
        EXPECT_EQ(rect.left, c.rect.left);
        EXPECT_EQ(rect.top, c.rect.top);
        EXPECT_EQ(rect.right, c.rect.right);
        EXPECT_EQ(rect.bottom, c.rect.bottom);
        // Masks the style first, so the listed bits must be set but others may be as well.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(c.window, GWL_EXSTYLE)) & c.exStyle,
                  c.exStyle);
    }
    m_popups.Destroy();
    EXPECT_EQ(FindWindowW(u"SysScrWnd", u"SysScrWnd"), nullptr);
    EXPECT_EQ(FindWindowW(u"SysMsgWndCtrl", u"SysMsgWndCtrl"), nullptr);
}

TEST_F(ShellPopupsTest, SystemScreenShowsInFrontOnGreyAndHides) {
    m_popups.ShowSystemScreen(SystemPicture::kLowBattery);
    EXPECT_TRUE(m_popups.IsSystemScreenVisible());
    EXPECT_EQ(GetForegroundWindow(), m_popups.SystemScreenWindow());
    // Switches to another picture without hiding first, which must leave the screen visible.
    m_popups.ShowSystemScreen(SystemPicture::kPowerOff);  // again while visible
    EXPECT_TRUE(m_popups.IsSystemScreenVisible());
    m_popups.HideSystemScreen();
    EXPECT_FALSE(m_popups.IsSystemScreenVisible());
}

TEST_F(ShellPopupsTest, SystemScreenDrawsThePictureCentredOnGrey) {
    popuptest::MemoryPicture picture(800, 480);
    // A screen of the test's own, so that Draw can be pointed at a bitmap in memory instead of the
    // panel.
    SystemScreen systemScreen(m_timers);
    ASSERT_TRUE(systemScreen.Create(Instance()));
    systemScreen.Show(SystemPicture::kLowBattery);
    systemScreen.Draw(picture.Dc());
    EXPECT_EQ(picture.At(5, 5), 0xC1C1C1u);
    EXPECT_EQ(picture.At(795, 475), 0xC1C1C1u);
    // The low-battery picture (299 x 274) sits at (250, 103); its battery outline is dark.
    int dark = 0;
    // Counts the dark pixels along one row of the picture, y = 175. The centred place comes from
    // (800 - 299) / 2, rounded down to 250, and (480 - 274) / 2 = 103.
    for (int x = 250; x < 549; ++x)
        dark += picture.At(x, 103 + 72) == RGB(0x40, 0x40, 0x40);
    EXPECT_GT(dark, 100);
}

TEST_F(ShellPopupsTest, SystemMessageShowsTheLanguageStringInATimedNotice) {
    struct Case {
        int id;
        const WCHAR* text;
        int type;
        int timeoutMs;
    };
    const Case kCases[] = {
        {243, u"This feature is not available on this device.", 49, 3000},
        {244, u"The program could not be found.", 49, 3000},
        {357, u"WiFi has been turned on.", 48, 4000},
        {359, u"Please turn WiFi on first.", 49, 3000},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.id);
        g_boxes.clear();
        m_popups.ShowSystemMessage(c.id);
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_EQ(g_boxes[0].text, c.text);
        EXPECT_EQ(g_boxes[0].type, c.type);
        EXPECT_EQ(g_boxes[0].timeoutMs, c.timeoutMs);
        EXPECT_EQ(g_boxes[0].owner, m_popups.MessageWindow());
        // The menu is locked while the box is up and free again once the call returns.
        EXPECT_EQ(g_boxes[0].menuLocked, 1);
        EXPECT_EQ(g_shellState->menuLocked, 0);
    }
    EXPECT_TRUE(WifiControls().empty());
}

TEST_F(ShellPopupsTest, WiFiQuestionsTellTheShellOnlyOnYes) {
    struct Case {
        int id;
        int answer;
        std::vector<std::pair<WPARAM, LPARAM>> expected;
    };
    // The pair is (wParam, lParam), and lParam is the wifiControlOnYes of the box: 0 for message
    // 355 and 1 for 356. Without a yes nothing is sent.
    const Case kCases[] = {
        {355, 1, {{0, 0}}},
        {356, 1, {{0, 1}}},
        {355, 0, {}},
        {356, 0, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.id << " answered " << c.answer);
        // Drops the request of the previous row, which would otherwise be counted again.
        m_shell->Log().Clear();
        g_answer = c.answer;
        m_popups.ShowSystemMessage(c.id);
        EXPECT_EQ(WifiControls(), c.expected);
    }
}

TEST_F(ShellPopupsTest, SystemMessageHidesTheVolumePopup) {
    m_popups.ShowVolume();
    ASSERT_TRUE(m_popups.IsVolumeVisible());
    m_popups.ShowSystemMessage(243);
    EXPECT_FALSE(m_popups.IsVolumeVisible());
}

TEST_F(ShellPopupsTest, RequestsQueuedBehindAMessageAreDropped) {
    // Both requests are already waiting when the third message is shown directly. Had they stayed
    // in the queue, Pump would dispatch them and g_boxes would hold three entries.
    PostMessageW(m_popups.MessageWindow(), WM_SYSMSG_SHOW, 244, 0);
    PostMessageW(m_popups.MessageWindow(), WM_SYSMSG_SHOW, 245, 0);
    m_popups.ShowSystemMessage(243);
    Pump();
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, u"This feature is not available on this device.");
}

// Two pop-ups want the menu locked at the same time. The message must not clear a lock that the
// busy pop-up still needs, so the field drops to 0 only after HideBusy.
TEST_F(ShellPopupsTest, AMessageEndingLeavesTheBusyPopupsLockInPlace) {
    m_popups.ShowBusy(10);
    m_popups.ShowSystemMessage(243);
    EXPECT_EQ(g_shellState->menuLocked, 1);
    m_popups.HideBusy();
    EXPECT_EQ(g_shellState->menuLocked, 0);
}

TEST_F(ShellPopupsTest, AnIdWithoutTextShowsNoBox) {
    m_popups.ShowSystemMessage(99999);
    EXPECT_TRUE(g_boxes.empty());
    // Leaving early for want of text must not leave the menu locked.
    EXPECT_EQ(g_shellState->menuLocked, 0);
}

TEST_F(ShellPopupsTest, AMissingBitmapIsSkippedAndTheRestIsDrawn) {
    popuptest::MemoryPicture picture(100, 100);
    const RECT all{0, 0, 100, 100};
    FillRect(picture.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Bitmap 999 does not exist. The draw calls report false and leave the white fill alone, which
    // the pixel at (50, 50) confirms.
    EXPECT_FALSE(popup_art::DrawBitmapCell(picture.Dc(), Instance(), 999, all, 0, 0));
    EXPECT_FALSE(popup_art::DrawBitmapCentred(picture.Dc(), Instance(), 999, all));
    EXPECT_FALSE(popup_art::BitmapSize(Instance(), 999).has_value());
    EXPECT_EQ(picture.At(50, 50), RGB(255, 255, 255));
    // A picture whose bitmaps are all there draws them: the busy frames fill their cell.
    EXPECT_TRUE(popup_art::DrawBitmapCell(picture.Dc(), Instance(), popup_art::kBusyFrames,
                                          {0, 0, 48, 48}, 0, 0));
    EXPECT_NE(picture.At(24, 5), RGB(255, 255, 255));
}

TEST(ShellPopupsWithoutWindows, EveryOperationIsHarmless) {
    // This test has no fixture, so it makes the state record itself; menuLocked is read from it at
    // the end.
    ASSERT_NE(CreateShellState(), nullptr);
    FakeVolume volume;
    ShellPopups popups(&volume);  // never created
    popups.ShowSystemScreen(SystemPicture::kPowerOff);
    popups.HideSystemScreen();
    popups.ShowVolume();
    popups.ShowVolumePopup();
    popups.HideVolume();
    popups.OnVolumeChanged();
    popups.RestartVolumeAutoHide();
    popups.ShowBusy(5);
    popups.HideBusy();
    popups.ShowSystemMessage(243);
    EXPECT_FALSE(popups.IsVolumeVisible());
    EXPECT_FALSE(popups.IsBusyVisible());
    // ShowBusy had no window to show, so it must not leave behind a lock that nothing would
    // release.
    EXPECT_EQ(g_shellState->menuLocked, 0);
    // The volume itself still steps: the model does not need the window.
    popups.StepVolume(+1, true);
    // The fake volume starts at 20, so one step up gives 21.
    EXPECT_EQ(volume.level, 21);
    DestroyShellState();
}

}  // namespace
