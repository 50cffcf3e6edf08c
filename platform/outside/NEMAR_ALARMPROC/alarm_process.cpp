// The alarm process stand-in's work (see alarm_process.h).
#include "alarm_process.h"

#include <nemar/alarm_process.h>
#include <nemar/trace.h>
#include <notify.h>

#include <cstdint>
#include <optional>

// A start with the alarm's notification argument is turned into one pass over a due alarm: the
// shell is told first, then the cycle value in the registry decides what follows. A daily alarm
// gets its next ring computed, registered as a time notification and recorded; a one-time alarm
// has its cycle and record removed before the settings window hears of it. The registry is the
// only state carried from one start to the next, since the process ends after each pass.
NEMAR_TRACE_CHANNEL(alarmproc);

namespace nemar::alarmproc {

namespace {

constexpr WCHAR kSystemKey[] = u"NEMAR\\CONFIG\\SYSTEM";
constexpr WCHAR kCycleValue[] = u"Alarm Cycle";
constexpr WCHAR kFileTimeLowValue[] = u"Alarm FileTime Low";
constexpr WCHAR kFileTimeHighValue[] = u"Alarm FileTime High";
constexpr DWORD kCycleOnce = 1;
constexpr DWORD kCycleDaily = 2;
// A day in FILETIME's units of 100 nanoseconds: 864,000,000,000.
constexpr std::uint64_t kHnsPerDay = 24ull * 60 * 60 * 10'000'000;

// A missing key, a missing value and a value of another type or size all give nullopt, so callers
// can choose their own default with value_or.
std::optional<DWORD> ReadDword(LPCWSTR name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSystemKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD value = 0;
    DWORD size = sizeof(value);
    DWORD type = 0;
    const LONG rc =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value))
        return std::nullopt;
    return value;
}

void WriteDword(HKEY key, LPCWSTR name, DWORD value) {
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                   sizeof(value));
}

// Joins the two halves into one number that can be compared and added to; a high half of 1 with a
// low half of 0 gives 4,294,967,296. ToFileTime splits it again.
std::uint64_t ToHns(const FILETIME& time) {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

FILETIME ToFileTime(std::uint64_t hns) {
    return FILETIME{static_cast<DWORD>(hns), static_cast<DWORD>(hns >> 32)};
}

// The next daily ring after now: the time setdesk recorded, or today's alarm time when the
// record is missing, moved on by whole days until it lies after now (a device that slept
// through several days rings at the next one, not at a past one).
std::optional<std::uint64_t> NextDailyRing(const SYSTEMTIME& now) {
    FILETIME nowTime{};
    if (!SystemTimeToFileTime(&now, &nowTime))
        return std::nullopt;
    // Both halves are needed: if either is missing, the other is ignored and the time is built
    // from the hour, minute and AMPM values.
    const auto low = ReadDword(kFileTimeLowValue);
    const auto high = ReadDword(kFileTimeHighValue);
    std::uint64_t ring = 0;
    if (low && high) {
        ring = ToHns(FILETIME{*low, *high});
    } else {
        SYSTEMTIME today = now;
        // The remainder turns 12 into 0 before the half day is added: 12 with AMPM 0 gives hour 0,
        // 12 with AMPM 1 gives 12, and 7 with AMPM 1 gives 19. With no values stored the alarm is
        // at 12:30.
        const DWORD hour = ReadDword(u"Alarm Hour").value_or(12) % 12;
        today.wHour = static_cast<WORD>(hour + (ReadDword(u"Alarm AMPM").value_or(1) ? 12 : 0));
        today.wMinute = static_cast<WORD>(ReadDword(u"Alarm Minute").value_or(30) % 60);
        today.wSecond = 0;
        today.wMilliseconds = 0;
        FILETIME todayTime{};
        if (!SystemTimeToFileTime(&today, &todayTime))
            return std::nullopt;
        ring = ToHns(todayTime);
    }
    const std::uint64_t nowHns = ToHns(nowTime);
    // A ring two and a half days behind now gives 2 + 1 = 3 days, which puts it half a day ahead.
    // A ring equal to now moves by one full day, and one already ahead stays. The test also keeps
    // the unsigned subtraction from wrapping.
    if (ring <= nowHns)
        ring += ((nowHns - ring) / kHnsPerDay + 1) * kHnsPerDay;
    return ring;
}

// The notification is registered before the record is written, so a failed registration leaves the
// old record in place, and NextDailyRing can still count on from it.
void ScheduleNextDay(const SYSTEMTIME& now) {
    const auto ring = NextDailyRing(now);
    SYSTEMTIME at{};
    const FILETIME ringTime = ring ? ToFileTime(*ring) : FILETIME{};
    if (!ring || !FileTimeToSystemTime(&ringTime, &at)) {
        NEMAR_ERR("no next alarm time\n");
        return;
    }
    // The notification that started this process has left the store as it fired: the new one
    // is the only alarm notification.
    CE_NOTIFICATION_TRIGGER trigger{};
    trigger.dwSize = 52;  // the device's record size, which the service takes
    trigger.dwType = CNT_TIME;
    trigger.lpszApplication = const_cast<WCHAR*>(kAlarmProcessPath);
    trigger.lpszArguments = const_cast<WCHAR*>(kAlarmNotifyArguments);
    trigger.stStartTime = at;
    trigger.stEndTime = at;
    if (!CeSetUserNotificationEx(nullptr, &trigger, nullptr)) {
        NEMAR_ERR("the next day's alarm was not registered (error %u)\n", GetLastError());
        return;
    }
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSystemKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    WriteDword(key, kFileTimeLowValue, ringTime.dwLowDateTime);
    WriteDword(key, kFileTimeHighValue, ringTime.dwHighDateTime);
    RegCloseKey(key);
    NKDbgPrintfW(u"NEMAR_ALARMPROC: next alarm %d.%02d.%02d - %02d:%02d\r\n", at.wYear,
                 at.wMonth, at.wDay, at.wHour, at.wMinute);
}

// Once the record is deleted, NextDailyRing would work from the stored hour, minute and AMPM
// values instead of an old ring time.
void SwitchOneTimeAlarmOff() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSystemKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) == ERROR_SUCCESS) {
        WriteDword(key, kCycleValue, 0);
        RegDeleteValueW(key, kFileTimeLowValue);
        RegDeleteValueW(key, kFileTimeHighValue);
        RegCloseKey(key);
    }
    // After the write: an open Alarm page reads the cycle again when this arrives.
    if (HWND settings = FindWindowW(kSettingsWindowClass, nullptr))
        PostMessageW(settings, WM_ALARM_CHANGED, kAlarmChangedWhat, kAlarmChangedCycle);
    NKDbgPrintfW(u"NEMAR_ALARMPROC: one-time alarm switched off\r\n");
}

}  // namespace

// The shell is told whatever the cycle is, and posting does not wait for it to react. A missing
// cycle value counts as 0, so nothing is rescheduled or switched off.
void OnAlarmDue(const SYSTEMTIME& now) {
    NKDbgPrintfW(u"NEMAR_ALARMPROC: alarm %02d:%02d\r\n", now.wHour, now.wMinute);
    if (HWND shell = FindWindowW(kShellWindowClass, nullptr))
        PostMessageW(shell, WM_ALARM_NOTIFICATION, 0, 0);
    const DWORD cycle = ReadDword(kCycleValue).value_or(0);
    if (cycle == kCycleDaily)
        ScheduleNextDay(now);
    else if (cycle == kCycleOnce)
        SwitchOneTimeAlarmOff();
}

int RunAlarmProcess(LPCWSTR commandLine) {
    if (!commandLine || _wcsicmp(commandLine, kAlarmNotifyArguments) != 0) {
        NEMAR_TRACE("started with %s: nothing to do\n", ::nemar::trace::DebugStr(commandLine).c_str());
        return 0;
    }
    SYSTEMTIME now{};
    // The clock is read once, so the trace and the computation of the next ring work from the same
    // local time.
    GetLocalTime(&now);
    OnAlarmDue(now);
    return 0;
}

}  // namespace nemar::alarmproc
