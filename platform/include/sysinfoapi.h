// sysinfoapi.h: tick count, device clock, time zone and time conversions (folder:
// platform/kernel).
//
// The device clock is the host's UTC clock plus an offset kept in the device root, so setting
// the clock needs no host privileges, is seen by every process of the device and survives a
// reboot of the device. Local time is the device's UTC minus the time-zone bias; the device
// applies no daylight saving.
#pragma once

#include <windef.h>

// Milliseconds since the device booted (devicehost started; without one, since this process
// started). Wraps after 2^32 ms, about 49.7 days: compare ticks by unsigned difference.
DWORD GetTickCount();

// A counter of microseconds since the device booted, and its frequency (1,000,000 per second).
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// The device clock. Setting it takes a valid SYSTEMTIME (wDayOfWeek is ignored) and fails with
// ERROR_INVALID_PARAMETER otherwise; a root that cannot be written fails with the file error.
void GetSystemTime(LPSYSTEMTIME time);
void GetLocalTime(LPSYSTEMTIME time);
BOOL SetSystemTime(const SYSTEMTIME* time);
BOOL SetLocalTime(const SYSTEMTIME* time);
void GetSystemTimeAsFileTime(LPFILETIME time);

#define TIME_ZONE_ID_UNKNOWN 0
#define TIME_ZONE_ID_STANDARD 1
#define TIME_ZONE_ID_DAYLIGHT 2
#define TIME_ZONE_ID_INVALID 0xFFFFFFFF

struct TIME_ZONE_INFORMATION {
    LONG Bias;  // minutes: UTC = local time + Bias
    WCHAR StandardName[32];
    SYSTEMTIME StandardDate;
    LONG StandardBias;
    WCHAR DaylightName[32];
    SYSTEMTIME DaylightDate;
    LONG DaylightBias;
};
typedef TIME_ZONE_INFORMATION* LPTIME_ZONE_INFORMATION;
typedef TIME_ZONE_INFORMATION* PTIME_ZONE_INFORMATION;

// Only the bias is kept (names and dates read back empty); TIME_ZONE_ID_UNKNOWN, since the
// device has no daylight saving. SetTimeZoneInformation takes a bias within a day either way
// (else ERROR_INVALID_PARAMETER) and stores it in the device root with the clock.
DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION info);
BOOL SetTimeZoneInformation(const TIME_ZONE_INFORMATION* info);

// Conversions between SYSTEMTIME and FILETIME (100 ns units since 1601-01-01). A SYSTEMTIME
// is valid from 1601 to 30827 with real calendar dates (leap years as in the Gregorian
// calendar); FileTimeToSystemTime takes values below 2^63 and fills in the day of the week.
// Failures: FALSE with ERROR_INVALID_PARAMETER. The local forms apply the device bias.
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime);
// -1, 0 or 1 as the first time is earlier than, equal to or later than the second.
LONG CompareFileTime(const FILETIME* first, const FILETIME* second);
