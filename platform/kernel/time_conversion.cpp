// SYSTEMTIME <-> FILETIME conversions, local file times and CompareFileTime. The calendar is
// the proleptic Gregorian one of std::chrono; FILETIME counts 100 ns ticks from 1601-01-01.
#include "kernel/time_conversion.h"

#include "kernel/device_clock.h"

#include <errhandlingapi.h>
#include <sysinfoapi.h>
#include <winerror.h>

#include <chrono>

namespace nemar::kernel {

namespace {

using namespace std::chrono;

// Turns calendar fields into signed 64-bit tick counts and back, and shifts file times between UTC
// and local time. The API functions at the end check their pointers, go through the two kernel
// conversions or ShiftByBias, and write the output only once a valid result exists. An empty
// optional from the kernel side becomes ERROR_INVALID_PARAMETER through Fail. CompareFileTime
// stands apart: it works on the raw 64-bit values and sets no error.
constexpr int kFirstYear = 1601;
// The last whole year whose ticks fit in a signed 64-bit count, so the sum in TicksFromSystemTime
// cannot overflow.
constexpr int kLastYear = 30827;
constexpr std::int64_t kTicksPerDay = 864'000'000'000;

constexpr sys_days kEpoch1601 = sys_days{year{1601} / January / 1};

}  // namespace

std::optional<std::int64_t> TicksFromSystemTime(const SYSTEMTIME& time) {
    if (time.wYear < kFirstYear || time.wYear > kLastYear || time.wHour > 23 || time.wMinute > 59 ||
        time.wSecond > 59 || time.wMilliseconds > 999)
        return std::nullopt;
    year_month_day date{year{time.wYear}, month{time.wMonth}, day{time.wDay}};
    // Must come before the sys_days conversion, which would quietly turn 30 February into a day in
    // March. The caller's wDayOfWeek is not looked at.
    if (!date.ok())
        return std::nullopt;
    std::int64_t days = (sys_days{date} - kEpoch1601).count();
    return days * kTicksPerDay +
           ((time.wHour * 60 + time.wMinute) * 60 + time.wSecond) * 1000 * kTicksPerMillisecond +
           time.wMilliseconds * kTicksPerMillisecond;
}

std::optional<SYSTEMTIME> SystemTimeFromTicks(std::int64_t ticks) {
    // Also keeps the division and remainder below from going negative.
    if (ticks < 0)
        return std::nullopt;
    sys_days date = kEpoch1601 + days{ticks / kTicksPerDay};
    // Ticks below a whole millisecond are dropped, so a round trip can lose up to 9,999 of them.
    std::int64_t milliseconds = (ticks % kTicksPerDay) / kTicksPerMillisecond;
    year_month_day ymd{date};
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(static_cast<int>(ymd.year()));
    time.wMonth = static_cast<WORD>(static_cast<unsigned>(ymd.month()));
    time.wDay = static_cast<WORD>(static_cast<unsigned>(ymd.day()));
    time.wDayOfWeek = static_cast<WORD>(weekday{date}.c_encoding());  // 0 = Sunday
    // For 47,107,250 ms the four fields come out as 13, 5, 7 and 250.
    time.wHour = static_cast<WORD>(milliseconds / 3'600'000);
    time.wMinute = static_cast<WORD>(milliseconds / 60'000 % 60);
    time.wSecond = static_cast<WORD>(milliseconds / 1000 % 60);
    time.wMilliseconds = static_cast<WORD>(milliseconds % 1000);
    return time;
}

}  // namespace nemar::kernel

using namespace nemar;

namespace {

BOOL Fail() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// Shifts a file time by the device's bias: +1 from local to UTC, -1 from UTC to local.
BOOL ShiftByBias(const FILETIME* from, LPFILETIME to, int direction) {
    if (!from || !to)
        return Fail();
    std::int64_t ticks = kernel::TicksOf(*from);
    // With a bias of 480 minutes, 20:00 UTC becomes 12:00 local, and the opposite direction adds
    // the 480 back.
    std::int64_t shift = direction * kernel::DeviceClockBiasMinutes() * kernel::kTicksPerMinute;
    std::int64_t shifted;
    // A time closer to 1601 than the bias would shift below zero, so it fails.
    if (ticks < 0 || __builtin_add_overflow(ticks, shift, &shifted) || shifted < 0)
        return Fail();
    *to = kernel::FileTimeOf(shifted);
    return TRUE;
}

}  // namespace

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
    if (!systemTime || !fileTime)
        return Fail();
    auto ticks = kernel::TicksFromSystemTime(*systemTime);
    if (!ticks)
        return Fail();
    *fileTime = kernel::FileTimeOf(*ticks);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
    if (!fileTime || !systemTime)
        return Fail();
    auto time = kernel::SystemTimeFromTicks(kernel::TicksOf(*fileTime));
    if (!time)
        return Fail();
    *systemTime = *time;
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
    return ShiftByBias(fileTime, localFileTime, -1);
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
    return ShiftByBias(localFileTime, fileTime, +1);
}

LONG CompareFileTime(const FILETIME* first, const FILETIME* second) {
    if (!first || !second)
        return 0;
    // Compared unsigned, so a value with the top bit set sorts last here although the conversions
    // refuse it.
    auto a = (static_cast<std::uint64_t>(first->dwHighDateTime) << 32) | first->dwLowDateTime;
    auto b = (static_cast<std::uint64_t>(second->dwHighDateTime) << 32) | second->dwLowDateTime;
    return a < b ? -1 : (a > b ? 1 : 0);
}
