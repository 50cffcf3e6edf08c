// The alarm's scheduling through the user-notification service (see alarm_schedule.h).
#include "alarm_schedule.h"

#include "settings_record.h"

#include "device/registry_helpers.h"
#include "device/settings_registry.h"

#include <nemar/alarm_process.h>
#include <notify.h>

#include <cstdint>
#include <vector>

namespace setdesk {

namespace {

// Turns the alarm values in the registry into a system notification that starts the alarm process.
// ScheduleAlarmAt works out the next time on the local clock, SpanTime moves it to tomorrow when
// needed, and SetAlarmNoti replaces the old notification and records the new time. The two
// FileTime values follow the notification: DeleteAlarmNoti removes them first, and they return
// after a successful registration.
constexpr std::uint64_t kHnsPerSecond = 10'000'000;

// The format must take six integers in the order year, month, day, hour, minute, second.
void TraceTime(const WCHAR* format, const SYSTEMTIME& t) {
    NKDbgPrintfW(format, t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

// Pointers are checked before the compares because a notification may lack either string. Both
// strings must match, ignoring case, so the same program's notifications with other arguments are
// kept.
bool IsAlarmTrigger(const CE_NOTIFICATION_TRIGGER* trigger) {
    return trigger && trigger->lpszApplication && trigger->lpszArguments &&
           _wcsicmp(trigger->lpszApplication, kAlarmProcessPath) == 0 &&
           _wcsicmp(trigger->lpszArguments, kAlarmNotifyArguments) == 0;
}

}  // namespace

void ScheduleAlarm() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    ScheduleAlarmAt(now);
}

void ScheduleAlarmAt(const SYSTEMTIME& now) {
    const DWORD cycle = RegGetDwordValue(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm Cycle", 0);
    if (cycle == 0) {
        DeleteAlarmNoti();
        return;
    }
    // Missing values fall back to 12:30 PM, the same defaults as the page's members.
    const DWORD hour = RegGetDwordValue(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm Hour", 12);
    const DWORD minute = RegGetDwordValue(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm Minute", 30);
    const DWORD ampm = RegGetDwordValue(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm AMPM", 1);
    // 12 AM is hour 0 and 12 PM hour 12.
    const WORD hour12 = static_cast<WORD>(hour & 0xFFFF);
    // For example 7 with AM/PM 1 gives 19, and 12 with 0 gives 0. Any value but 1 counts as AM.
    const WORD hour24 = static_cast<WORD>((hour12 == 12 ? 0 : hour12) + (ampm == 1 ? 12 : 0));

    SYSTEMTIME target = now;
    target.wHour = hour24;
    target.wMinute = static_cast<WORD>(minute);
    target.wSecond = 0;
    // At 19:30:10 an alarm for 19:30 goes to tomorrow: the target has second 0 and has already
    // passed.
    if (now.wHour > hour24 || (now.wHour == hour24 && now.wMinute >= minute))
        SpanTime(target, 1, 0, 0, 0);
    SetAlarmNoti(target);
}

// Works in FILETIME units of 100 ns, so month lengths and leap years are left to the system
// conversions. One day adds 86,400 x 10,000,000 units; a negative span wraps in the unsigned
// addition and so subtracts.
void SpanTime(SYSTEMTIME& t, int days, int hours, int minutes, int seconds) {
    TraceTime(u"SpanTime(1): %d.%02d.%02d - %02d:%02d:%02d\r\n", t);
    FILETIME time{};
    SystemTimeToFileTime(&t, &time);
    const std::int64_t span =
        ((static_cast<std::int64_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds;
    std::uint64_t hns = (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
    hns += static_cast<std::uint64_t>(span * static_cast<std::int64_t>(kHnsPerSecond));
    time.dwLowDateTime = static_cast<DWORD>(hns);
    time.dwHighDateTime = static_cast<DWORD>(hns >> 32);
    FileTimeToSystemTime(&time, &t);
    TraceTime(u"SpanTime(2): %d.%02d.%02d - %02d:%02d:%02d\r\n", t);
}

bool SetAlarmNoti(const SYSTEMTIME& t) {
    NKDbgPrintfW(u"SetAlarmNoti: %d.%02d.%02d - %02d:%02d\r\n", t.wYear, t.wMonth, t.wDay,
                 t.wHour, t.wMinute);
    // Clearing first prevents a second alarm beside the old one; if the registration then fails,
    // neither a notification set here nor a recorded time remains.
    DeleteAlarmNoti();
    CE_NOTIFICATION_TRIGGER trigger{};
    trigger.dwSize = 52;  // the device's record size
    trigger.dwType = CNT_TIME;
    trigger.dwEvent = 0;
    trigger.lpszApplication = const_cast<WCHAR*>(kAlarmProcessPath);
    trigger.lpszArguments = const_cast<WCHAR*>(kAlarmNotifyArguments);
    trigger.stStartTime = t;
    trigger.stEndTime = t;
    // The null first argument asks for a new notification instead of changing an existing one.
    const bool ok = CeSetUserNotificationEx(nullptr, &trigger, nullptr) != nullptr;
    if (ok) {
        NKDbgPrintfW(u"SetAlarmNoti ==> Succeeded!!\r\n");
        SetAlarmTimeRegVal(t);
    } else {
        NKDbgPrintfW(u"SetAlarmNoti ==> Failed!!\r\n");
    }
    return ok;
}

void DeleteAlarmNoti() {
    ClearAlarmTimeRegVal();
    DWORD count = 0;
    // The first call asks for the number of handles, the second fills the array.
    CeGetUserNotificationHandles(nullptr, 0, &count);
    if (count == 0)
        return;
    std::vector<HANDLE> handles(count);
    if (!CeGetUserNotificationHandles(handles.data(), count, &count))
        return;
    for (HANDLE handle : handles) {
        DWORD size = 0;
        // The same two steps per notification: size, then data. One that cannot be read is skipped
        // so the rest are still checked.
        CeGetUserNotification(handle, 0, &size, nullptr);
        if (size == 0)
            continue;
        std::vector<BYTE> info(size, 0);
        if (!CeGetUserNotification(handle, size, &size, info.data()))
            continue;
        const auto* header = reinterpret_cast<const CE_NOTIFICATION_INFO_HEADER*>(info.data());
        if (IsAlarmTrigger(header->pcent)) {
            CeClearUserNotification(handle);
            NKDbgPrintfW(u"DeleteAlarmNoti ==> CeClearUserNotification\r\n");
        }
    }
}

void SetAlarmTimeRegVal(const SYSTEMTIME& t) {
    FILETIME time{};
    // Converted before anything is written, so a refused time leaves both values absent. The
    // result stays local time, with no shift to UTC.
    if (!SystemTimeToFileTime(&t, &time))
        return;
    TraceTime(u"SetAlarmTimeRegVal: %d.%02d.%02d - %02d:%02d:%02d\r\n", t);
    RegSetDwordValue(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm FileTime Low", time.dwLowDateTime);
    RegSetDwordValue(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm FileTime High", time.dwHighDateTime);
}

void ClearAlarmTimeRegVal() {
    DeleteRegistryValue(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm FileTime Low");
    DeleteRegistryValue(HKEY_LOCAL_MACHINE, kSystemKey, u"Alarm FileTime High");
}

}  // namespace setdesk
