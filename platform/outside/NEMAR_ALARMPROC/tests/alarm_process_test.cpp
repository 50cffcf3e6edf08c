// The alarm process stand-in: a due alarm tells the shell, a daily alarm gets the next day's
// notification and record, a one-time alarm is switched off and the settings window told.
#include "alarm_process.h"

#include <nemar/alarm_process.h>
#include <nemar/testing.h>
#include <nemar/testing/local_time.h>
#include <nemar/testing/recording_window.h>
#include <notify.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using nemar::testing::RecordingClass;

// Each test writes alarm values to the registry, runs the alarm code in the test's own process,
// and then looks at three results: the registry, the pending notifications and the messages logged
// by two recording windows. Those windows carry the class names of the shell and the settings
// window, so the code under test finds them with FindWindowW. Posted messages reach the logs only
// when Pump dispatches them, so tests that check a log pump first.
constexpr WCHAR kSystemKey[] = u"NEMAR\\CONFIG\\SYSTEM";

constexpr auto At = nemar::testing::LocalTime;

class AlarmProcessTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        m_shellClass.StandIn();
        m_settingsClass.StandIn();
        // Top-level popups that are never shown are enough here, because FindWindowW searches
        // top-level windows whether they are visible or not.
        m_shell = CreateWindowExW(0, kShellWindowClass, u"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                  nullptr, nullptr, nullptr);
        m_settings = CreateWindowExW(0, kSettingsWindowClass, u"", WS_POPUP, 0, 0, 1, 1,
                                     nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        Pump();  // nothing posted here may reach the next test's windows
        DestroyWindow(m_shell);
        DestroyWindow(m_settings);
        DeviceTest::TearDown();
    }
    static void Write(const WCHAR* name, DWORD value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSystemKey, 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof(value));
        RegCloseKey(key);
    }
    // Gives nullopt for a missing value, which lets a test tell a deleted value from one that was
    // set to 0.
    static std::optional<DWORD> Read(const WCHAR* name) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSystemKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::nullopt;
        DWORD value = 0, size = sizeof(value);
        const LONG rc =
            RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        return rc == ERROR_SUCCESS ? std::optional<DWORD>(value) : std::nullopt;
    }
    // Stores the time in the two halves NextDailyRing reads, as if the alarm had been scheduled
    // for t.
    static void WriteRecord(const SYSTEMTIME& t) {
        FILETIME time{};
        SystemTimeToFileTime(&t, &time);
        Write(u"Alarm FileTime Low", time.dwLowDateTime);
        Write(u"Alarm FileTime High", time.dwHighDateTime);
    }
    // Lists the start times of the notifications now registered. Both service calls are made
    // twice, first for the count or size and then for the data; with a count of 0 the second
    // handle call is skipped. The start time is copied out while the buffer it is read from still
    // exists.
    static std::vector<SYSTEMTIME> Pending() {
        std::vector<SYSTEMTIME> times;
        DWORD count = 0;
        CeGetUserNotificationHandles(nullptr, 0, &count);
        std::vector<HANDLE> handles(count);
        if (count)
            CeGetUserNotificationHandles(handles.data(), count, &count);
        for (HANDLE handle : handles) {
            DWORD size = 0;
            CeGetUserNotification(handle, 0, &size, nullptr);
            std::vector<BYTE> info(size);
            if (CeGetUserNotification(handle, size, &size, info.data()))
                times.push_back(reinterpret_cast<CE_NOTIFICATION_INFO_HEADER*>(info.data())
                                    ->pcent->stStartTime);
        }
        return times;
    }
    // The device clock and the process's idea of now agree, so that the new notification lies
    // in the device's future and does not fire during the test.
    static void Due(const SYSTEMTIME& now) {
        ASSERT_TRUE(SetLocalTime(&now));
        nemar::alarmproc::OnAlarmDue(now);
    }
    // Empties this thread's queue and returns at once when nothing is left; it does not wait for
    // later messages.
    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }

    RecordingClass m_shellClass{kShellWindowClass};
    RecordingClass m_settingsClass{kSettingsWindowClass};
    HWND m_shell = nullptr;
    HWND m_settings = nullptr;
};

// The record equals now, so the ring moves by exactly one day, from 31 December 2026 07:00 to 1
// January 2027 07:00, carrying day, month and year together. No hour or minute is written, so a
// result of 7 shows that the record was used and not the default of 12:30.
TEST_F(AlarmProcessTest, ADailyAlarmRingsAndGetsTheNextDay) {
    Write(u"Alarm Cycle", 2);
    WriteRecord(At(2026, 12, 31, 7, 0));
    Due(At(2026, 12, 31, 7, 0));
    Pump();
    EXPECT_EQ(m_shellClass.log().Of(WM_ALARM_NOTIFICATION).size(), 1u);
    const auto pending = Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].wYear, 2027);
    EXPECT_EQ(pending[0].wMonth, 1);
    EXPECT_EQ(pending[0].wDay, 1);
    EXPECT_EQ(pending[0].wHour, 7);
    FILETIME expected{};
    // The expected record is computed from the registered start time, so this checks that
    // notification and record name the same moment.
    SystemTimeToFileTime(&pending[0], &expected);
    EXPECT_EQ(Read(u"Alarm FileTime Low"), expected.dwLowDateTime);
    EXPECT_EQ(Read(u"Alarm FileTime High"), expected.dwHighDateTime);
    EXPECT_EQ(Read(u"Alarm Cycle"), 2u);
    EXPECT_TRUE(m_settingsClass.log().Of(WM_ALARM_CHANGED).empty());
}

// Hour 12 with AMPM 0 means 00:05. At 09:00 on 1 March that is 8 hours 55 minutes past, less than
// a day, so one day is added and the ring falls on 2 March at 00:05.
TEST_F(AlarmProcessTest, ADailyAlarmWithoutItsRecordUsesTheAlarmTimeAfterNow) {
    Write(u"Alarm Cycle", 2);
    Write(u"Alarm Hour", 12);
    Write(u"Alarm Minute", 5);
    Write(u"Alarm AMPM", 0);
    // Woken late: the next ring is tomorrow's, not one in the past.
    Due(At(2026, 3, 1, 9, 0));
    const auto pending = Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].wDay, 2);
    EXPECT_EQ(pending[0].wHour, 0);
    EXPECT_EQ(pending[0].wMinute, 5);
}

// Goes through RunAlarmProcess and so uses the real clock; the recorded time need not match it,
// because the one-time branch does not look at the time.
TEST_F(AlarmProcessTest, AOneTimeAlarmIsSwitchedOffAndTheSettingsWindowTold) {
    Write(u"Alarm Cycle", 1);
    WriteRecord(At(2026, 4, 2, 6, 30));
    EXPECT_EQ(nemar::alarmproc::RunAlarmProcess(kAlarmNotifyArguments), 0);
    Pump();
    EXPECT_EQ(m_shellClass.log().Of(WM_ALARM_NOTIFICATION).size(), 1u);
    EXPECT_EQ(Read(u"Alarm Cycle"), 0u);
    EXPECT_EQ(Read(u"Alarm FileTime Low"), std::nullopt);
    EXPECT_EQ(Read(u"Alarm FileTime High"), std::nullopt);
    EXPECT_TRUE(Pending().empty());
    const auto changed = m_settingsClass.log().Of(WM_ALARM_CHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].wParam, kAlarmChangedWhat);
    EXPECT_EQ(changed[0].lParam, kAlarmChangedCycle);
}

TEST_F(AlarmProcessTest, TheShellsStartDoesNothing) {
    // A cycle of 1 makes a wrongly handled start visible: it would be rewritten to 0.
    Write(u"Alarm Cycle", 1);
    EXPECT_EQ(nemar::alarmproc::RunAlarmProcess(kAlarmNormalRunArguments), 0);
    Pump();
    EXPECT_TRUE(m_shellClass.log().Of(WM_ALARM_NOTIFICATION).empty());
    EXPECT_EQ(Read(u"Alarm Cycle"), 1u);
}

}  // namespace
