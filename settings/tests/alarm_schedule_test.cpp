// The alarm's scheduling: the next time from the clock the test gives, one notification for
// the alarm process whatever was there, and its time in the registry.
#include "alarm_schedule.h"
#include "settings_record.h"

#include "device/registry_helpers.h"
#include "device/settings_registry.h"

#include <nemar/alarm_process.h>
#include <nemar/testing.h>
#include <nemar/testing/local_time.h>
#include <notify.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace setdesk;

// Tests ScheduleAlarmAt from the outside: the alarm settings go into the registry, the device
// clock is set, and the pending notifications and the stored time are read back. The fixture
// supplies the writing and reading helpers, and the tests pass the current time themselves, so
// results do not depend on the real date. SpanTime is tested separately on a plain SYSTEMTIME,
// without the fixture.
constexpr auto At = nemar::testing::LocalTime;

class AlarmScheduleTest : public nemar::testing::DeviceTest {
protected:
    // Only stores the settings; nothing is scheduled until ScheduleAlarmAt runs, and that takes
    // just the time as its argument. The hour is on the 12-hour clock, with pm 0 or 1.
    void SetAlarm(DWORD cycle, DWORD hour, DWORD minute, DWORD pm) {
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm Cycle", cycle);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm Hour", hour);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm Minute", minute);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm AMPM", pm);
    }
    // The start times of the pending alarm notifications.
    static std::vector<SYSTEMTIME> Pending() {
        std::vector<SYSTEMTIME> times;
        DWORD count = 0;
        // The first call passes no buffer and only asks for the count, which sizes the vector for
        // the second.
        CeGetUserNotificationHandles(nullptr, 0, &count);
        std::vector<HANDLE> handles(count);
        if (count && !CeGetUserNotificationHandles(handles.data(), count, &count))
            return times;
        for (HANDLE handle : handles) {
            DWORD size = 0;
            // Same pattern for each notification: its size varies with its strings, so the size is
            // asked for first.
            CeGetUserNotification(handle, 0, &size, nullptr);
            std::vector<BYTE> info(size);
            if (!CeGetUserNotification(handle, size, &size, info.data()))
                continue;
            auto* header = reinterpret_cast<CE_NOTIFICATION_INFO_HEADER*>(info.data());
            // These checks make the helper fit only for tests in which every pending notification
            // is the alarm's. The test that adds a foreign one counts handles instead.
            EXPECT_EQ(std::u16string(header->pcent->lpszApplication), kAlarmProcessPath);
            EXPECT_EQ(std::u16string(header->pcent->lpszArguments), kAlarmNotifyArguments);
            times.push_back(header->pcent->stStartTime);
        }
        return times;
    }
    static DWORD Value(const WCHAR* name) {
        // The last argument comes back when the value is missing, which lets a test tell a removed
        // value from a stored 0.
        return RegGetDwordValue(HKEY_LOCAL_MACHINE, kSystemKey, name, 0xDEADBEEF);
    }
};

TEST_F(AlarmScheduleTest, TheNextAlarmTimeFromTheClock) {
    struct Case {
        const char* what;
        DWORD hour, minute, pm;
        SYSTEMTIME now;
        WORD year, month, day, hour24;
    };
    // The alarm must lie strictly after now: 7:30 AM seen at 7:30 moves to 2 May, seen at 7:29 it
    // stays on 1 May. 2028 is a leap year, so the day after 28 February is the 29th and the case
    // starts there to reach 1 March.
    const Case cases[] = {
        {"12 AM is hour 0", 12, 0, 0, At(2026, 5, 1, 10, 0), 2026, 5, 2, 0},
        {"12 PM is hour 12", 12, 0, 1, At(2026, 5, 1, 10, 0), 2026, 5, 1, 12},
        {"the minute itself has passed", 7, 30, 0, At(2026, 5, 1, 7, 30), 2026, 5, 2, 7},
        {"a minute before is today", 7, 30, 0, At(2026, 5, 1, 7, 29), 2026, 5, 1, 7},
        {"31 December rolls into January", 6, 0, 0, At(2026, 12, 31, 8, 0), 2027, 1, 1, 6},
        {"end of February", 6, 0, 0, At(2028, 2, 29, 8, 0), 2028, 3, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetAlarm(2, c.hour, c.minute, c.pm);
        // The device clock at the case's time too: a notification in its past would fire.
        ASSERT_TRUE(SetLocalTime(&c.now));
        ScheduleAlarmAt(c.now);
        const auto pending = Pending();
        // The cases share one fixture and nothing is cleared between them, so a count of 1 also
        // shows that each call replaced the previous notification. The assertion stops the test
        // before pending[0] is read from an empty list.
        ASSERT_EQ(pending.size(), 1u);
        const SYSTEMTIME& t = pending[0];
        EXPECT_EQ(t.wYear, c.year);
        EXPECT_EQ(t.wMonth, c.month);
        EXPECT_EQ(t.wDay, c.day);
        EXPECT_EQ(t.wHour, c.hour24);
        EXPECT_EQ(t.wMinute, c.minute);
        EXPECT_EQ(t.wSecond, 0);
        FILETIME expected{};
        // The registry is expected to hold the notification's own start time, converted as it
        // stands with no time zone shift and split into two 32-bit halves.
        SystemTimeToFileTime(&t, &expected);
        EXPECT_EQ(Value(u"Alarm FileTime Low"), expected.dwLowDateTime);
        EXPECT_EQ(Value(u"Alarm FileTime High"), expected.dwHighDateTime);
    }
}

TEST_F(AlarmScheduleTest, CycleZeroClearsEveryAlarmNotificationAndTheRecord) {
    SetAlarm(1, 8, 0, 0);
    const SYSTEMTIME now = At(2026, 5, 1, 7, 0);
    ASSERT_TRUE(SetLocalTime(&now));
    ScheduleAlarmAt(now);
    // Another program's notification for the same process and argument goes too.
    CE_NOTIFICATION_TRIGGER trigger{};
    trigger.dwSize = 52;
    trigger.dwType = CNT_TIME;
    trigger.lpszApplication = const_cast<WCHAR*>(kAlarmProcessPath);
    trigger.lpszArguments = const_cast<WCHAR*>(u"cmd_nemar_alarm_noti");
    trigger.stStartTime = trigger.stEndTime = At(2026, 6, 1, 7, 0);
    ASSERT_NE(CeSetUserNotificationEx(nullptr, &trigger, nullptr), nullptr);
    // Something else entirely stays.
    trigger.lpszArguments = const_cast<WCHAR*>(u"OTHER");
    ASSERT_NE(CeSetUserNotificationEx(nullptr, &trigger, nullptr), nullptr);
    DWORD count = 0;
    CeGetUserNotificationHandles(nullptr, 0, &count);
    // The three are the alarm's own notification, the one with the same argument and the one with
    // OTHER.
    ASSERT_EQ(count, 3u);

    SetAlarm(0, 8, 0, 0);
    ScheduleAlarmAt(At(2026, 5, 1, 7, 0));
    CeGetUserNotificationHandles(nullptr, 0, &count);
    // Only OTHER is left; a count of 0 would mean the clearing had ignored the arguments.
    EXPECT_EQ(count, 1u);
    // Getting the default back shows that the values were deleted, not set to 0.
    EXPECT_EQ(Value(u"Alarm FileTime Low"), 0xDEADBEEFu);
    EXPECT_EQ(Value(u"Alarm FileTime High"), 0xDEADBEEFu);
}

TEST_F(AlarmScheduleTest, SchedulingTwiceLeavesOneNotification) {
    SetAlarm(2, 9, 15, 1);
    const SYSTEMTIME now = At(2026, 5, 1, 7, 0);
    ASSERT_TRUE(SetLocalTime(&now));
    ScheduleAlarmAt(now);
    // Same settings and same clock, so the second call computes an identical time and must still
    // not add a second entry.
    ScheduleAlarmAt(now);
    EXPECT_EQ(Pending().size(), 1u);
}

TEST(SpanTimeTest, SpansRollOverAndRecomputeTheDayOfWeek) {
    SYSTEMTIME t = At(2026, 12, 31, 23, 30);
    // The 45 is minutes: 23:30 plus 45 is 0:15, which carries through hour, day, month and year in
    // one step.
    SpanTime(t, 0, 0, 45, 0);
    EXPECT_EQ(t.wYear, 2027);
    EXPECT_EQ(t.wMonth, 1);
    EXPECT_EQ(t.wDay, 1);
    EXPECT_EQ(t.wHour, 0);
    EXPECT_EQ(t.wMinute, 15);
    EXPECT_EQ(t.wDayOfWeek, 5);  // 1 January 2027 is a Friday
}

}  // namespace
