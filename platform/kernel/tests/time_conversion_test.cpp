// SYSTEMTIME <-> FILETIME: the 1601 epoch, leap years, day of the week, the range limits, and
// the local forms over the device's bias.
#include "sync_test_support.h"

#include <errhandlingapi.h>
#include <sysinfoapi.h>
#include <winerror.h>

namespace nemar::kernel::testing {
namespace {

// A file time is a count of 100 ns units since 1601, split into two 32-bit halves. Value and
// FileTime join and split those halves, and Describe turns a SYSTEMTIME into text, so tables of
// plain numbers can drive the conversions and a mismatch is readable. Accepted times are converted
// both ways; refused ones must return failure with ERROR_INVALID_PARAMETER. Value widens the high
// half before shifting, since a 32-bit value cannot be shifted by 32.
std::uint64_t Value(const FILETIME& time) {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

FILETIME FileTime(std::uint64_t value) {
    // The low half comes first in the struct; 0x100000000 becomes low 0, high 1.
    return {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// The day of the week is left out of the text, so a test that cares about it has to compare it
// separately.
std::string Describe(const SYSTEMTIME& t) {
    char text[64];
    std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u.%03u", t.wYear, t.wMonth,
                  t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
    return text;
}

// Expected values worked out independently of the code (a proleptic Gregorian day count).
TEST(TimeConversion, RoundTripsWithDayOfWeek) {
    struct Case {
        SYSTEMTIME time;  // year, month, day of week (0 = Sunday), day, h, m, s, ms
        std::uint64_t fileTime;
    };
    // The second row, for example, is 364 days of 864000000000 units plus one millisecond of
    // 10000, which gives 314496000010000.
    const Case kCases[] = {
        {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
        {{1601, 12, 1, 31, 0, 0, 0, 1}, 314496000010000},
        {{1900, 3, 4, 1, 0, 0, 0, 0}, 94405824000000000},  // 1900 had no 29 February
        {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000},
        {{2000, 2, 2, 29, 12, 34, 56, 789}, 125963012967890000},  // 2000 did
        {{2017, 1, 0, 1, 0, 0, 0, 0}, 131277024000000000},
        {{2024, 12, 2, 31, 23, 59, 59, 999}, 133801631999990000},
        {{2100, 3, 1, 1, 23, 59, 59, 999}, 157521023999990000},
        {{30827, 12, 5, 31, 23, 59, 59, 999}, 9223149887999990000u},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(Describe(c.time));
        SYSTEMTIME input = c.time;
        // No row falls on a Saturday, so 6 is wrong for each of them and the right day coming back
        // must have been computed from the date.
        input.wDayOfWeek = 6;  // ignored on the way in
        FILETIME fileTime{};
        ASSERT_TRUE(SystemTimeToFileTime(&input, &fileTime));
        EXPECT_EQ(Value(fileTime), c.fileTime);
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&fileTime, &back));
        EXPECT_EQ(Describe(back), Describe(c.time));
        EXPECT_EQ(back.wDayOfWeek, c.time.wDayOfWeek);
    }
}

TEST(TimeConversion, InvalidSystemTimesAreRefused) {
    struct Case {
        const char* name;
        SYSTEMTIME time;
    };
    // The first two rows lie just outside the accepted years, by one millisecond at the lower end.
    // The February rows cover both leap rules: 1900 divides by 100 but not by 400, and 2023 does
    // not divide by 4.
    const Case kCases[] = {
        {"before 1601", {1600, 12, 0, 31, 23, 59, 59, 999}},
        {"after 30827", {30828, 1, 0, 1, 0, 0, 0, 0}},
        {"month 0", {2020, 0, 0, 1, 0, 0, 0, 0}},
        {"month 13", {2020, 13, 0, 1, 0, 0, 0, 0}},
        {"day 0", {2020, 1, 0, 0, 0, 0, 0, 0}},
        {"31 April", {2020, 4, 0, 31, 0, 0, 0, 0}},
        {"29 February 1900", {1900, 2, 0, 29, 0, 0, 0, 0}},
        {"29 February 2023", {2023, 2, 0, 29, 0, 0, 0, 0}},
        {"hour 24", {2020, 1, 0, 1, 24, 0, 0, 0}},
        {"minute 60", {2020, 1, 0, 1, 0, 60, 0, 0}},
        {"second 60", {2020, 1, 0, 1, 0, 0, 60, 0}},
        {"millisecond 1000", {2020, 1, 0, 1, 0, 0, 0, 1000}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Nonzero markers, so a failed call that cleared or filled the result would be noticed.
        FILETIME fileTime{1, 2};
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&c.time, &fileTime));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(fileTime.dwLowDateTime, 1u);  // untouched
        // Setting the clock applies the same checks to its input.
        EXPECT_FALSE(SetLocalTime(&c.time));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST(TimeConversion, FileTimesFrom2To63AreRefusedAndTheLargestConverts) {
    FILETIME largest = FileTime(0x7FFFFFFFFFFFFFFFu);
    SYSTEMTIME time{};
    ASSERT_TRUE(FileTimeToSystemTime(&largest, &time));
    // File times reach into 30828, a year that the opposite conversion refuses, so this value is
    // not converted back.
    EXPECT_EQ(Describe(time), "30828-09-14 02:48:05.477");
    // One more than the largest sets the top bit, which would be negative as a signed count.
    FILETIME tooLarge = FileTime(0x8000000000000000u);
    SetLastError(0);
    EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &time));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(TimeConversion, CompareFileTimeOrdersAsUnsigned64BitValues) {
    struct Case {
        std::uint64_t first, second;
        LONG expected;
    };
    // The last row has all bits set: compared as signed it would be -1 and sort below 0.
    const Case kCases[] = {
        {5, 5, 0},
        {4, 5, -1},
        {0x100000000u, 0xFFFFFFFFu, 1},  // the high part decides
        {0xFFFFFFFFFFFFFFFFu, 0, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.first << " vs " << c.second);
        FILETIME a = FileTime(c.first), b = FileTime(c.second);
        EXPECT_EQ(CompareFileTime(&a, &b), c.expected);
    }
}

TEST(TimeConversion, LocalFileTimesApplyTheDeviceBias) {
    TempDeviceRoot root;
    TIME_ZONE_INFORMATION zone{};
    // The bias is in minutes and UTC is local time plus bias, so local time is midnight minus -540
    // minutes, or 09:00.
    zone.Bias = -540;  // UTC+9
    ASSERT_TRUE(SetTimeZoneInformation(&zone));
    FILETIME utc = FileTime(131277024000000000);  // 2017-01-01 00:00 UTC
    FILETIME local{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    SYSTEMTIME time{};
    FileTimeToSystemTime(&local, &time);
    EXPECT_EQ(Describe(time), "2017-01-01 09:00:00.000");
    FILETIME back{};
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(Value(back), Value(utc));
    // Local 1601-01-01 00:00 at UTC+9 is before the first file time.
    FILETIME earliest = FileTime(0);
    SetLastError(0);
    // Going to UTC adds the bias: 0 minus 540 minutes is -324000000000 units, which must be
    // refused and not wrap to a huge unsigned value.
    EXPECT_FALSE(LocalFileTimeToFileTime(&earliest, &back));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace nemar::kernel::testing
