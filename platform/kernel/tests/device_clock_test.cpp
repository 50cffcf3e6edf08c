// The device clock and tick count kept in the device root: SetLocalTime persisting through
// the clock file, another process's change seen at once, the time-zone bias, a damaged clock
// file, and GetTickCount counting from the device's boot record and wrapping.
#include "sync_test_support.h"

#include "kernel/device_clock.h"

#include <errhandlingapi.h>
#include <sysinfoapi.h>
#include <winerror.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace nemar::kernel::testing {
namespace {

class DeviceClock : public ::testing::Test {
protected:
    std::string ClockFile() const { return m_root.Path() + "/clock.dat"; }
    void WriteClockFile(const std::string& text) const {
        // Written beside and renamed, as another process's write would arrive.
        std::string temporary = ClockFile() + ".other";
        std::ofstream(temporary) << text;
        std::rename(temporary.c_str(), ClockFile().c_str());
    }

    TempDeviceRoot m_root;
};

// A minute of slack: the clock runs on between setting and reading.
void ExpectAbout(const SYSTEMTIME& actual, WORD year, WORD month, WORD day, WORD hour,
                 WORD minute) {
    EXPECT_EQ(actual.wYear, year);
    EXPECT_EQ(actual.wMonth, month);
    EXPECT_EQ(actual.wDay, day);
    EXPECT_EQ(actual.wHour, hour);
    EXPECT_LE(actual.wMinute - minute, 1);
}

TEST_F(DeviceClock, SetLocalTimePersistsInTheRootAcrossAReboot) {
    SYSTEMTIME newYear = {2017, 1, 0, 1, 0, 0, 0, 0};
    ASSERT_TRUE(SetLocalTime(&newYear));
    struct stat info;
    ASSERT_EQ(stat(ClockFile().c_str(), &info), 0);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    ExpectAbout(now, 2017, 1, 1, 0, 0);
    EXPECT_EQ(now.wDayOfWeek, 0);  // a Sunday

    // A new start of the device (the process meets the same root afresh).
    SetDeviceEnvironment(m_root.Path(), "");
    GetLocalTime(&now);
    ExpectAbout(now, 2017, 1, 1, 0, 0);
    GetSystemTime(&now);  // no bias set: UTC reads the same
    ExpectAbout(now, 2017, 1, 1, 0, 0);
}

TEST_F(DeviceClock, LocalTimeIsUtcMinusTheBias) {
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = -540;  // Korea, UTC+9
    ASSERT_TRUE(SetTimeZoneInformation(&zone));
    SYSTEMTIME utc = {2020, 2, 0, 28, 20, 30, 0, 0};
    ASSERT_TRUE(SetSystemTime(&utc));
    SYSTEMTIME local{};
    GetLocalTime(&local);
    ExpectAbout(local, 2020, 2, 29, 5, 30);  // across the leap day

    // SetLocalTime takes local time and keeps the bias.
    SYSTEMTIME localNoon = {2020, 3, 0, 1, 12, 0, 0, 0};
    ASSERT_TRUE(SetLocalTime(&localNoon));
    GetSystemTime(&utc);
    ExpectAbout(utc, 2020, 3, 1, 3, 0);

    TIME_ZONE_INFORMATION readBack{};
    readBack.StandardBias = 77;
    EXPECT_EQ(GetTimeZoneInformation(&readBack), static_cast<DWORD>(TIME_ZONE_ID_UNKNOWN));
    EXPECT_EQ(readBack.Bias, -540);
    EXPECT_EQ(readBack.StandardBias, 0);

    zone.Bias = 24 * 60 + 1;
    SetLastError(0);
    EXPECT_FALSE(SetTimeZoneInformation(&zone));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(DeviceClock, ChangeWrittenByAnotherProcessIsSeenAtOnce) {
    SYSTEMTIME set = {2090, 6, 0, 15, 10, 0, 0, 0};
    ASSERT_TRUE(SetLocalTime(&set));
    SYSTEMTIME now{};
    GetLocalTime(&now);
    ExpectAbout(now, 2090, 6, 15, 10, 0);
    WriteClockFile("offset_ms 0\nbias_minutes -60\n");  // back to host time, UTC+1
    SYSTEMTIME utc{}, local{};
    GetSystemTime(&utc);
    GetLocalTime(&local);
    EXPECT_LT(utc.wYear, 2090);
    FILETIME utcTime{}, localTime{};
    SystemTimeToFileTime(&utc, &utcTime);
    SystemTimeToFileTime(&local, &localTime);
    std::int64_t differenceMinutes =
        (std::int64_t(localTime.dwHighDateTime) << 32 | localTime.dwLowDateTime) / 600000000 -
        (std::int64_t(utcTime.dwHighDateTime) << 32 | utcTime.dwLowDateTime) / 600000000;
    EXPECT_GE(differenceMinutes, 59);
    EXPECT_LE(differenceMinutes, 60);
}

TEST_F(DeviceClock, DamagedClockFileFallsBackToTheHostClock) {
    SYSTEMTIME hostNow{};
    GetSystemTime(&hostNow);  // no clock file yet: the host's clock
    const char* kDamaged[] = {
        "offset_ms twelve\nbias_minutes -540x\n",
        "offset_ms 99999999999999999999999\n",
        "bias_minutes 100000\n",
        "\x01\x02\x03 garbage without lines",
        "",
    };
    for (const char* text : kDamaged) {
        SCOPED_TRACE(text);
        WriteClockFile(text);
        SYSTEMTIME now{};
        GetLocalTime(&now);
        EXPECT_EQ(now.wYear, hostNow.wYear);
        TIME_ZONE_INFORMATION zone{};
        GetTimeZoneInformation(&zone);
        EXPECT_EQ(zone.Bias, 0);
    }
    // Setting the clock again replaces the damaged file.
    SYSTEMTIME set = {2040, 1, 0, 2, 3, 4, 0, 0};
    ASSERT_TRUE(SetLocalTime(&set));
    SYSTEMTIME now{};
    GetLocalTime(&now);
    ExpectAbout(now, 2040, 1, 2, 3, 4);
}

TEST_F(DeviceClock, FailedWriteReportsAnErrorAndLeavesNoTemporaryFile) {
    ASSERT_EQ(mkdir(ClockFile().c_str(), 0755), 0);  // a folder where the file belongs
    SYSTEMTIME set = {2044, 5, 0, 5, 5, 5, 0, 0};
    SetLastError(0);
    EXPECT_FALSE(SetLocalTime(&set));
    EXPECT_NE(GetLastError(), ERROR_SUCCESS);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_root.Path()))
        ++entries;
    EXPECT_EQ(entries, 1u);  // only the folder
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_NE(now.wYear, 2044);
}

TEST_F(DeviceClock, TickCountFollowsTheBootRecordAndWraps) {
    // The device booted just under 2^32 ms ago: the count is about to wrap.
    ASSERT_EQ(RecordDeviceBoot(0xFFFFFF00u), 0u);
    DWORD before = GetTickCount();
    EXPECT_LT(before - 0xFFFFFF00u, 60000u);
    // Unsigned differences stay right across the wrap.
    ASSERT_TRUE(Eventually([&] { return GetTickCount() < 0x80000000u; }));
    EXPECT_LT(GetTickCount() - before, 60000u);

    ASSERT_EQ(RecordDeviceBoot(5000), 0u);
    EXPECT_LT(GetTickCount() - 5000u, 60000u);
    LARGE_INTEGER frequency{}, count{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    ASSERT_TRUE(QueryPerformanceCounter(&count));
    EXPECT_EQ(frequency.QuadPart, 1000000);
    EXPECT_GE(count.QuadPart, 5000000);
}

TEST_F(DeviceClock, DamagedBootRecordCountsFromTheProcessStart) {
    mkdir((m_root.Path() + "/run").c_str(), 0755);
    std::ofstream(m_root.Path() + "/run/boot_tick") << "not a number\n";
    SetDeviceEnvironment(m_root.Path(), "");
    DWORD first = GetTickCount();
    EXPECT_LE(first, GetTickCount());
}

}  // namespace
}  // namespace nemar::kernel::testing
