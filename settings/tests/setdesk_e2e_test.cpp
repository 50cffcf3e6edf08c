// setdesk as a program on a test device: a start with another command line than "/HIDE" opens
// the window, a second start only brings the first to the front, and WM_DESTROY (the shell's
// close command) ends it cleanly however often it comes. A daily alarm set through setdesk's
// scheduling starts the alarm process when due, which leaves the next day's notification.
#include "alarm_schedule.h"
#include "settings_ids.h"
#include "settings_record.h"

#include "device/program_messages.h"
#include "device/registry_helpers.h"
#include "device/settings_registry.h"

#include <nemar/testing.h>
#include <nemar/testing/local_time.h>
#include <notify.h>

#include <windows.h>

namespace {

constexpr char16_t kProgram[] = u"\\Program Files\\NemarApp\\setdesk.exe";

class SetdeskE2e : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        for (const char* file :
             {"Windows/libnemar_platform.so", "Program Files/NemarApp/setdesk.exe",
              "Program Files/NemarApp/NM_RSCENG.dll", "Program Files/NemarApp/NM_MSGBOX.dll",
              "Program Files/NemarApp/NM_TASKBAR.dll"})
            ASSERT_TRUE(InstallFromImage(file)) << file;
    }
    static HWND SettingsWindow() { return FindWindowW(kSettingsWindowClass, nullptr); }
};

TEST_F(SetdeskE2e, ASecondStartBringsTheFirstForwardAndDestroyEndsItOnce) {
    nemar::UniqueHandle first(StartProgram(kProgram, u"/HIDE x"));
    ASSERT_TRUE(first);
    HWND window = nullptr;
    ASSERT_TRUE(nemar::testing::Eventually([&] { return (window = SettingsWindow()) != nullptr; }));

    nemar::UniqueHandle second(StartProgram(kProgram));
    ASSERT_TRUE(second);
    EXPECT_EQ(WaitExit(second.get()), 0u);
    EXPECT_EQ(SettingsWindow(), window);

    // The shell closes setdesk with WM_DESTROY; a second one finds nothing left to free.
    PostMessageW(window, WM_DESTROY, 0, 0);
    PostMessageW(window, WM_DESTROY, 0, 0);
    EXPECT_EQ(WaitExit(first.get()), 0u);
}

TEST_F(SetdeskE2e, ADueDailyAlarmStartsTheAlarmProcessWhichSchedulesTheNextDay) {
    ASSERT_TRUE(InstallFromImage("Windows/NEMAR_ALARMPROC.exe"));
    using setdesk::kSystemKey;
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm Cycle", 2);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm Hour", 10);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm Minute", 1);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm AMPM", 0);
    // Two seconds before the alarm's minute.
    SYSTEMTIME now = nemar::testing::LocalTime(2026, 7, 1, 10, 0);
    now.wSecond = 58;
    ASSERT_TRUE(SetLocalTime(&now));
    setdesk::ScheduleAlarm();

    // The alarm process rewrites the record with the next day's time once it has run.
    auto recorded = [] {
        FILETIME time{RegGetDwordValue(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm FileTime Low", 0),
                      RegGetDwordValue(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm FileTime High", 0)};
        SYSTEMTIME t{};
        FileTimeToSystemTime(&time, &t);
        return t;
    };
    ASSERT_EQ(recorded().wDay, 1);
    ASSERT_TRUE(nemar::testing::Eventually([&] { return recorded().wDay == 2; }));
    EXPECT_EQ(recorded().wMonth, 7);
    EXPECT_EQ(recorded().wHour, 10);
    EXPECT_EQ(recorded().wMinute, 1);
    DWORD count = 0;
    CeGetUserNotificationHandles(nullptr, 0, &count);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(RegGetDwordValue(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm Cycle", 0), 2u);
}

}  // namespace
