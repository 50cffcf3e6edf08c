// The page set of the settings window: the side buttons of the focused row, the menu and quit
// buttons, the held key on two-choice rows, and the pages that store a value and tell the
// shell (Power, Sound, System, TV output, Information).
#include "settings_test_window.h"

#include "info_page.h"
#include "power_page.h"
#include "registered_messages.h"
#include "settings_ids.h"
#include "sound_page.h"
#include "system_page.h"
#include "tvout_page.h"

#include "device/key_repeat.h"
#include "device/program_messages.h"
#include "device/registry_helpers.h"

#include <nemar/alarm_process.h>
#include <nemar/testing/device_hardware.h>
#include <notify.h>

namespace {

using namespace setdesk;
using setdesk::testing::SettingsWindowTest;

// Checks the behaviour the pages share, then walks through the pages that store a value and pass
// it on. A menu tap picks the page, the focused row decides which side buttons are shown, and a
// key on that row goes from the page to the registry and from there to the shell, a driver or a
// broadcast. Shell and listener windows log what they receive, so tests can compare the stored
// number with the one sent. Driver calls are emptied before an action, because opening a page may
// already have made some.
class SettingsPagesTest : public SettingsWindowTest {};

TEST_F(SettingsPagesTest, SideButtonsFollowTheFocusedRowKind) {
    struct Case {
        int page, row;
        bool leftRight, increaseDecrease, fieldKeys;
    };
    const Case cases[] = {
        {kPageDisplay, 1, false, true, false},   // bar
        {kPageDisplay, 8, true, false, false},   // list
        {kPageDisplay, 7, false, false, false},  // calibration button
        {kPageDisplay, 0, false, false, false},  // left menu
        {kPageSound, 2, true, false, false},     // radio
        {kPageDateTime, 1, true, false, true},   // fields
        {kPageAlarm, 2, true, false, true},
        {kPageAlarm, 4, false, true, false},
    };
    Open(kPageDisplay, 0);
    for (const Case& c : cases) {
        // The trace number is the page followed by the row: row 4 of the alarm page, page 5, reads
        // 54.
        SCOPED_TRACE(c.page * 10 + c.row);
        // Page numbers start at 1, so the page less 1 is the offset from the first menu control.
        // The tap also puts the focus back on the menu, so each case starts from row 0.
        Tap(kFirstMenuRow + c.page - 1);
        if (c.row)
            FocusRow(c.row);
        EXPECT_EQ(Context().focusedRow, c.row);
        EXPECT_EQ(Shown(kRightKey), c.leftRight);
        EXPECT_EQ(Shown(kLeftKey), c.leftRight);
        EXPECT_EQ(Shown(kIncreaseKey), c.increaseDecrease);
        EXPECT_EQ(Shown(kFieldIncreaseKey), c.fieldKeys);
        // The focused row's own tap area goes, so taps reach its fields.
        if (c.row) {
            EXPECT_FALSE(Shown(RowControl(c.row)));
        }
        // The highlight belongs to rows only and must go when the focus is in the menu.
        EXPECT_EQ(Shown(kRowHighlight), c.row != 0);
    }
}

// Only one of the two move buttons is shown at a time, the one that leads to the other side.
TEST_F(SettingsPagesTest, MoveButtonsTakeTheFocusBetweenMenuAndRows) {
    Open(kPageSound, 0);
    EXPECT_TRUE(Shown(kMoveRight));
    EXPECT_FALSE(Shown(kMoveLeft));
    Tap(kMoveRight);
    EXPECT_EQ(Context().focusedRow, 1);
    EXPECT_TRUE(Shown(kMoveLeft));
    EXPECT_FALSE(Shown(kMoveRight));
    Tap(kMoveLeft);
    EXPECT_EQ(Context().focusedRow, 0);
    Tap(kFirstMenuRow + kPageInfo - 1);
    Tap(kMoveRight);  // the Information page has no rows
    // Without a row to land on the focus must stay in the menu, not go to a row 1 that does not
    // exist.
    EXPECT_EQ(Context().focusedRow, 0);
}

TEST_F(SettingsPagesTest, QuitStoresThePageAndRowAndAppliesThePendingAlarm) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm Cycle", 2);
    Open(kPageAlarm, 2);
    Tap(FieldArrowUp(2, 1));  // minute 30 -> 31: pending until the focus leaves
    DWORD count = 0;
    CeGetUserNotificationHandles(nullptr, 0, &count);
    EXPECT_EQ(count, 0u);
    // Press and release are separate here because quitting has two stages: the press stores the
    // page and applies the alarm, the release ends the window.
    Press(kQuitButton);
    // 5 is the alarm page and 2 the row that had the focus, which is where the next start can pick
    // up.
    EXPECT_EQ(Dword(kDisplayKey, u"Mode"), 5u);
    EXPECT_EQ(Dword(kDisplayKey, u"Sub Mode"), 2u);
    CeGetUserNotificationHandles(nullptr, 0, &count);
    EXPECT_EQ(count, 1u);
    // The due time is recorded together with the notification, so its presence shows that the
    // schedule really ran.
    EXPECT_TRUE(Dword(kSystemKey, u"Alarm FileTime Low").has_value());
    // The release posts WM_DESTROY: the window ends (once).
    Release(kQuitButton);
    EXPECT_EQ(SettingsMain(), nullptr);
}

// A list row starts the key repeat while the key is down. A two-choice row must not, so that one
// press makes one change however long it is held.
TEST_F(SettingsPagesTest, AHeldKeyRepeatsOnListsButActsOnceOnTwoChoiceRows) {
    Open(kPagePower, 1);
    Press(kRightKey);
    EXPECT_TRUE(CurrentKeyRepeat().held);
    Release(kRightKey);
    EXPECT_FALSE(CurrentKeyRepeat().held);
    FocusRow(CPowerPage::kOffTypeRow);
    Press(kRightKey);
    // Checked before the release, since the release ends a repeat anyway and would hide one that
    // had started.
    EXPECT_FALSE(CurrentKeyRepeat().held);
    Release(kRightKey);
    EXPECT_EQ(m_record.powerOffType, 2u);
}

TEST_F(SettingsPagesTest, PowerRowsWriteThenTellTheShellTheTime) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Sleep", 3);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"LCD AutoOff Battery", 0);
    Open(kPagePower, 1);
    Tap(kRightKey);  // 2 hours -> off
    // 3 is the last sleep choice, so a step right wraps to 0, which is also the time sent to the
    // shell.
    EXPECT_EQ(Dword(kSystemKey, u"Sleep"), 0u);
    auto sleep = m_shellClass.log().Of(WM_MAIN_COMMAND);
    ASSERT_EQ(sleep.size(), 1u);
    EXPECT_EQ(sleep[0].wParam, static_cast<WPARAM>(SET_SLEEP_TIMER));
    EXPECT_EQ(sleep[0].lParam, 0);

    FocusRow(2);
    Tap(kLeftKey);  // off -> 300 s
    // The registry keeps the index of the choice, 5, while the shell is sent the time itself, 300
    // seconds.
    EXPECT_EQ(Dword(kDisplayKey, u"LCD AutoOff Battery"), 5u);
    auto lcd = m_shellClass.log().Of(WM_AUTOOFF_TIMEOUT);
    ASSERT_EQ(lcd.size(), 1u);
    EXPECT_EQ(lcd[0].wParam, 1u);
    EXPECT_EQ(lcd[0].lParam, 300);

    FocusRow(CPowerPage::kOffTypeRow);
    Tap(RadioTapArea(CPowerPage::kOffTypeRow, 1));
    // Radio buttons count from 0 but the stored type counts from 1, so button 1 is stored as 2.
    // The value goes under two keys, which must stay in step.
    EXPECT_EQ(Dword(kSystemKey, u"Power Off Type"), 2u);
    EXPECT_EQ(Dword(kPioKey, u"OffType"), 2u);
    // 7 is planted as a marker: a write of the chosen type would replace it, so finding it again
    // proves that nothing was written.
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kPioKey, u"OffType", 7);
    Tap(RadioImage(CPowerPage::kOffTypeRow, 1));  // already chosen: nothing written
    EXPECT_EQ(Dword(kPioKey, u"OffType"), 7u);
}

TEST_F(SettingsPagesTest, WithoutAShellPowerChangesAreStillStored) {
    // With the shell window gone there is nobody to tell. The handle is cleared too, so that
    // m_shell does not keep a destroyed window.
    DestroyWindow(m_shell);
    m_shell = nullptr;
    Open(kPagePower, 4);
    Tap(kRightKey);
    // Storing must not depend on the message getting through, so registry and record both hold the
    // new value.
    EXPECT_EQ(Dword(kSystemKey, u"Power AutoOff Battery"), 4u);
    EXPECT_EQ(m_record.powerAutoOffBattery, 4u);
}

TEST_F(SettingsPagesTest, ButtonSoundStepsWriteThePathAndAnnounce) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSoundKey, u"Button Sound", 1);
    Open(kPageSound, 1);
    Tap(kLeftKey);  // 1 -> off
    EXPECT_EQ(Dword(kSoundKey, u"Button Sound"), 0u);
    // The fallback x differs from the expected path, so a value missing from the registry would
    // fail here instead of passing as stored.
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kSoundKey, u"ButtonSoundFilePath", u"x"), u"");
    auto effect = m_listenerClass.log().Of(ChangeButtonEffectMessage());
    ASSERT_EQ(effect.size(), 1u);
    EXPECT_EQ(effect[0].wParam, 0u);
    // From 0 a step left wraps to the last sound, and number and path have to change together.
    Tap(kLeftKey);  // off -> 4
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kSoundKey, u"ButtonSoundFilePath", u""),
              u"\\Program Files\\NemarApp\\Sound\\BELL2.wav");
    EXPECT_EQ(Broadcasts(ChangeButtonEffectMessage()), 2u);
}

TEST_F(SettingsPagesTest, SpdifChoicesSwitchOnlyWhenTheOtherIsTapped) {
    Open(kPageSound, 2);
    nemar::testing::TakeDriverCalls();
    // Tapping the choice that is already set must not reach the driver at all.
    Tap(RadioTapArea(2, 0));  // already off
    EXPECT_TRUE(nemar::testing::TakeDriverCalls().empty());
    Tap(RadioTapArea(2, 1));
    EXPECT_EQ(Dword(kSoundKey, u"SPDIF Output"), 1u);
    auto calls = nemar::testing::TakeDriverCalls();
    // Exactly one call is expected: the list was emptied by the check above, so this one comes
    // from the second tap.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].device, u"SPK1:");
}

TEST_F(SettingsPagesTest, SystemRowsOnAModelWithHoldButNoWifi) {
    Open(kPageSystem, 1);
    Tap(kRightKey);
    EXPECT_EQ(Dword(kSystemKey, u"Start Program"), 1u);
    FocusRow(2);
    Tap(FieldArrowUp(2));
    EXPECT_EQ(Dword(kSystemKey, u"Hold Setting"), 2u);
    // No WiFi row: its controls are hidden and the shell's broadcast is ignored.
    EXPECT_FALSE(Shown(RowControl(CSystemPage::kWifiRow)));
    // On a model with the WiFi row this message would change the page's state; here it must stay
    // 0.
    SendMessageW(Window(), WM_WIFI_STATE, 1, 0);
    EXPECT_EQ(Pages().System()->Wifi(), 0u);
    FocusRow(CSystemPage::kWifiRow);
    // Asking for a row the model lacks leaves the focus where it was, on row 2.
    EXPECT_EQ(Context().focusedRow, 2);
    EXPECT_EQ(ShellGot(WM_WIFI_CONTROL), 0u);
}

// The K5 has the WiFi row that the fixture's usual model lacks.
class WifiSettingsPagesTest : public SettingsWindowTest {
protected:
    WifiSettingsPagesTest() : SettingsWindowTest(Options{"K5", "en"}) {}
};

TEST_F(WifiSettingsPagesTest, WifiAsksTheShellAndShowsItsAnswer) {
    Open(kPageSystem, CSystemPage::kWifiRow);
    Tap(RadioTapArea(CSystemPage::kWifiRow, 1));
    auto control = m_shellClass.log().Of(WM_WIFI_CONTROL);
    ASSERT_EQ(control.size(), 1u);
    EXPECT_EQ(control[0].lParam, 3);
    Tap(RadioTapArea(CSystemPage::kWifiRow, 1));  // already on: nothing sent
    EXPECT_EQ(ShellGot(WM_WIFI_CONTROL), 1u);
    // The shell's message has the last word: it turns the page's state back to 0 although the user
    // had chosen on.
    SendMessageW(Window(), WM_WIFI_STATE, 0, 0);
    EXPECT_EQ(Pages().System()->Wifi(), 0u);
}

TEST_F(SettingsPagesTest, TvRowsStoreAndDriveTheEncoder) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"TV Out Brightness", 1);
    Open(kPageTvOut, 2);
    nemar::testing::TakeDriverCalls();
    // Unlike the LCD contrast, which falls silent at its limit, this row repeats the write and the
    // driver call.
    Tap(kDecreaseKey);  // at 1 it stays, but is written and sent again
    EXPECT_EQ(Dword(kDisplayKey, u"TV Out Brightness"), 1u);
    EXPECT_EQ(nemar::testing::TakeDriverCalls().size(), 1u);
    FocusRow(5);
    Tap(kLeftKey);  // AUTO -> 720p on a model without the wide range
    // The step left wraps to 2, the last choice without the wide range.
    EXPECT_EQ(Dword(kDisplayKey, u"HDMI Resolution"), 2u);
    EXPECT_EQ(TextOf(ValueText(5)), u"720p");
    FocusRow(1);
    Tap(RadioImage(1, 1));
    EXPECT_EQ(Dword(kDisplayKey, u"TV Out Mode"), 1u);
}

// The second flag picks the unit: gigabytes with two decimals or megabytes with none. The fourth
// member is printed first, so 2.5 stands before 3.5.
TEST(InfoPageTest, SpaceTextsAndNames) {
    DiskSpace gb{true, true, 3.5f, 2.5f};
    EXPECT_EQ(FormatDiskSpace(gb), u"2.50 GB / 3.50 GB");
    DiskSpace mb{true, false, 512.0f, 412.0f};
    EXPECT_EQ(FormatDiskSpace(mb), u"412 MB / 512 MB");
    EXPECT_EQ(ModelName(7968), u"Learnix K6");
    EXPECT_EQ(ModelName(4119), u"NEMAR K1 DMB");
    EXPECT_EQ(ModelName(1), u"NEMAR K1");
}

TEST_F(SettingsPagesTest, TheInformationPageShowsTheDevice) {
    CreateDirectoryW(u"\\NAND", nullptr);
    Open(kPageInfo, 0);
    EXPECT_EQ(TextOf(ValueText(1)), u"NEMAR K1 DMB");
    EXPECT_EQ(TextOf(ValueText(4)), u"Microsoft Windows CE 6.0 Core");
    EXPECT_EQ(TextOf(ValueText(5)), u"English");
    // Only the separator is looked for, because the amounts depend on the storage the test runs
    // on.
    EXPECT_NE(TextOf(ValueText(6)).find(u" / "), std::u16string::npos);
    EXPECT_EQ(TextOf(ValueText(7)), u"Not available");  // no card in
}

}  // namespace
