// The Date and time and the Alarm pages: edits collect in the page and reach the clock or the
// alarm notification only when the focus leaves the rows; the date keeps to real days.
#include "settings_test_window.h"

#include "alarm_page.h"
#include "datetime_page.h"
#include "settings_ids.h"
#include "settings_pages.h"

#include "device/registry_helpers.h"

#include <nemar/alarm_process.h>
#include <nemar/testing/local_time.h>
#include <notify.h>

namespace {

using namespace setdesk;
using setdesk::testing::SettingsWindowTest;

// Drives the date/time page and the alarm page through taps and direct page calls, then compares
// three places: the value the page holds, the system clock or registry, and the list of user
// notifications. An edit changes the page's own copy first; leaving the row, a direct commit call
// or closing the window carries it on. The alarm page differs in that the registry is written with
// each step, while the notification waits for the focus to leave. Tests therefore check both sides
// of that boundary, before and after the move.
class DateTimePageTest : public SettingsWindowTest {
protected:
    // ASSERT_TRUE in a void helper returns only from the helper: the failure is recorded, but the
    // calling test body goes on.
    void SetClock(WORD year, WORD month, WORD day, WORD hour, WORD minute) {
        const SYSTEMTIME t = nemar::testing::LocalTime(year, month, day, hour, minute);
        ASSERT_TRUE(SetLocalTime(&t));
    }
    // The cast is unchecked, so it holds only while the page set keeps a CDateTimePage under
    // kPageDateTime.
    CDateTimePage& Page() { return *static_cast<CDateTimePage*>(Pages().Page(kPageDateTime)); }
    static SYSTEMTIME Now() {
        SYSTEMTIME t{};
        GetLocalTime(&t);
        return t;
    }
};

// Hour 0 is shown as 12 on the 12-hour clock, so the shown text and the stored hour differ here.
TEST_F(DateTimePageTest, HalfPastMidnightShowsTwelveAmAndCommitsUnchanged) {
    SetClock(2026, 3, 14, 0, 30);
    Open(kPageDateTime, 2);
    EXPECT_EQ(TextOf(ValueText(2, 0)), u"12");
    EXPECT_EQ(TextOf(ValueText(2, 1)), u"30");
    EXPECT_EQ(TextOf(ValueText(2, 2)), u"AM");
    Page().ChangeTime(2, 1);  // AM -> PM -> AM
    Page().ChangeTime(2, 1);
    Page().CommitDateTime();
    // Two AM/PM changes take hour 0 to 12 and back to 0. Taking the shown 12 as the hour would
    // commit noon instead.
    EXPECT_EQ(Now().wHour, 0);
    EXPECT_EQ(Now().wMinute, 30);
}

TEST_F(DateTimePageTest, DateFieldsStopWrapAndKeepToTheMonth) {
    // field counts from the left of the row: 0 is the year, 1 the month, 2 the day. The last three
    // members are the date expected after one step.
    struct Case {
        const char* what;
        WORD year, month, day;
        int field, step;
        WORD toYear, toMonth, toDay;
    };
    // A day step wraps within its month and leaves the month alone: 29 February 2024 plus 1 gives
    // 1 February. A month or year step shortens the day when needed: 31 January 2025 plus one
    // month gives 28 February.
    const Case cases[] = {
        {"year stops at 3000", 3000, 5, 1, 0, 1, 3000, 5, 1},
        {"year stops at 2000", 2000, 5, 1, 0, -1, 2000, 5, 1},
        {"leap day", 2024, 2, 28, 2, 1, 2024, 2, 29},
        {"after the leap day", 2024, 2, 29, 2, 1, 2024, 2, 1},
        {"no leap day in 2100", 2100, 2, 28, 2, 1, 2100, 2, 1},
        {"day 1 back gives the last", 2025, 4, 1, 2, -1, 2025, 4, 30},
        {"month wraps", 2025, 12, 5, 1, 1, 2025, 1, 5},
        {"month change keeps the day in the month", 2025, 1, 31, 1, 1, 2025, 2, 28},
        {"year change off a leap day", 2024, 2, 29, 0, 1, 2025, 2, 28},
    };
    Open(kPageDateTime, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The page was opened before this clock was set, so the move out to the menu and back is
        // what brings the case's date into it.
        SetClock(c.year, c.month, c.day, 10, 0);
        Page().CommitDateTime();
        Tap(kMoveLeft);  // idle: the page reads the clock
        Tap(kMoveRight);
        Page().ChangeDate(c.field, c.step);
        // The page's copy holds the stepped date before the commit; the clock is compared only
        // afterwards.
        EXPECT_EQ(Page().Time().wYear, c.toYear);
        EXPECT_EQ(Page().Time().wMonth, c.toMonth);
        EXPECT_EQ(Page().Time().wDay, c.toDay);
        Page().CommitDateTime();
        EXPECT_EQ(Now().wDay, c.toDay);
        EXPECT_EQ(Now().wMonth, c.toMonth);
    }
}

TEST_F(DateTimePageTest, ArrowsEditWithoutCommittingAndLeavingTheRowCommits) {
    SetClock(2026, 6, 10, 9, 15);
    Open(kPageDateTime, 1);
    Tap(FieldArrowUp(1, 2));  // day 10 -> 11
    Tap(kRightKey);           // to the month field: still pending
    Tap(kFieldIncreaseKey);   // month 6 -> 7
    EXPECT_TRUE(Page().Changed());
    // The page already shows day 11 while the clock still says 10, so moving between fields of one
    // row does not commit.
    EXPECT_EQ(Now().wDay, 10);
    EXPECT_EQ(TextOf(ValueText(1, 2)), u"11");
    Tap(kDownKey);  // the focus leaves the row
    EXPECT_FALSE(Page().Changed());
    // Both pending edits, day and month, arrive with one commit, and the hour stays as it was.
    EXPECT_EQ(Now().wDay, 11);
    EXPECT_EQ(Now().wMonth, 7);
    EXPECT_EQ(Now().wHour, 9);
}

TEST_F(DateTimePageTest, TheEndOfTheProgramCommits) {
    SetClock(2026, 6, 10, 9, 15);
    Open(kPageDateTime, 2);
    Tap(FieldArrowDown(2, 0));  // 9 -> 8
    // The focus is still on the time row here, so closing is the only thing that can commit the
    // hour.
    Close();
    EXPECT_EQ(Now().wHour, 8);
}

class AlarmPageTest : public SettingsWindowTest {
protected:
    CAlarmPage& Page() { return *Pages().Alarm(); }
    // With a null buffer and a size of 0 the call only reports how many handles exist. count
    // starts at 0, so a failed call reads as no notification.
    static DWORD Notifications() {
        DWORD count = 0;
        CeGetUserNotificationHandles(nullptr, 0, &count);
        return count;
    }
};

// A cycle step has two stages: the registry changes with the key, the notification only when the
// row is left.
TEST_F(AlarmPageTest, OnlyCycleAndTimeRescheduleAndOnlyWhenTheFocusLeaves) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm Cycle", 0);
    Open(kPageAlarm, 1);
    Tap(kRightKey);  // off -> once: written at once
    EXPECT_EQ(Dword(kSystemKey, u"Alarm Cycle"), 1u);
    EXPECT_EQ(Notifications(), 0u);
    Tap(kDownKey);  // to the time row: the cycle is applied
    EXPECT_EQ(Notifications(), 1u);
    EXPECT_FALSE(Page().Changed());

    // The volume plays no part in the schedule, so it is stored at once and leaves the page
    // unchanged as far as rescheduling goes. 26 is the default 25 plus one step.
    FocusRow(4);
    Tap(kIncreaseKey);  // volume only
    EXPECT_FALSE(Page().Changed());
    EXPECT_EQ(Dword(kSystemKey, u"Alarm Volume"), 26u);
}

// 40 is the top of the volume range, so one more step goes round to 0 instead of stopping.
TEST_F(AlarmPageTest, VolumeWrapsAndTheFunctionRowFollowsTheModel) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm Volume", 40);
    Open(kPageAlarm, 4);
    Tap(kIncreaseKey);
    EXPECT_EQ(Dword(kSystemKey, u"Alarm Volume"), 0u);
    FocusRow(3);
    Tap(kRightKey);  // the K1 has the function row
    EXPECT_EQ(Dword(kSystemKey, u"Alarm Function"), 1u);
    FocusRow(5);
    Tap(kLeftKey);  // until stopped -> 120 minutes
    // The duration starts at index 0, so a step left wraps to the last index, 6. The registry
    // holds the index, not the minutes.
    EXPECT_EQ(Dword(kSystemKey, u"Alarm Duration"), 6u);
}

TEST_F(AlarmPageTest, TheAlarmProcessNoticeRereadsTheCycleOnlyForItsOwnParameters) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm Cycle", 1);
    Open(kPageAlarm, 0);
    // This write goes past the page, which keeps its own value 1 until a matching notice makes it
    // read again.
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm Cycle", 0);
    // Parameters other than the expected pair must leave the page's value alone, even though the
    // registry already differs.
    SendMessageW(Window(), WM_ALARM_CHANGED, 5, 2);
    EXPECT_EQ(Page().Value(1), 1u);
    SendMessageW(Window(), WM_ALARM_CHANGED, kAlarmChangedWhat, kAlarmChangedCycle);
    EXPECT_EQ(Page().Value(1), 0u);
    EXPECT_EQ(TextOf(ValueText(1)), u"Off");
}

}  // namespace
