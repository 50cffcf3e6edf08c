// The alarm: CeSetUserNotificationEx stores a time notification; at the time devicehost wakes
// the device (suspended or off) and starts the program with its arguments. The store is a
// file of the root that a new devicehost reads back.
#include "devicehost/user_notifications.h"
#include "host/hardware_client.h"

#include <nemar/device_registry.h>
#include <nemar/driver_contract.h>
#include <nemar/testing.h>

#include <errhandlingapi.h>
#include <fileapi.h>
#include <handleapi.h>
#include <notify.h>
#include <pm.h>
#include <sysinfoapi.h>
#include <winerror.h>
#include <winioctl.h>

#include <cstring>
#include <fstream>
#include <thread>

namespace nemar::host::testing {
namespace {

using nemar::testing::DeviceTest;
using nemar::testing::Eventually;

// Exercises time notifications at two levels. The fixture tests that set an alarm through
// CeSetUserNotificationEx act as a client program would, and follow it through listing, reading,
// clearing, refusal and firing. The last test works on UserNotifications objects directly, two of
// them sharing one root, so that what the second knows can only come from the file. LocalTimeIn
// and AlarmTrigger build the input, PendingCount shows what is still stored, and the child
// program's registry value shows that it was started.
constexpr const char16_t* kChild = u"\\Windows\\nemar_test_child.exe";

// The device's local time `seconds` from now.
SYSTEMTIME LocalTimeIn(int seconds) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    FILETIME ticks{};
    EXPECT_TRUE(SystemTimeToFileTime(&now, &ticks));
    // SYSTEMTIME has no arithmetic, so the sum is done in FILETIME units of 100 ns, 10,000,000 to
    // the second. It needs 64 bits: 3600 seconds add 36,000,000,000, which overflows the low half
    // and must carry into the high one.
    std::uint64_t value = (std::uint64_t{ticks.dwHighDateTime} << 32) | ticks.dwLowDateTime;
    value += static_cast<std::uint64_t>(seconds) * 10'000'000;
    ticks = {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
    SYSTEMTIME later{};
    EXPECT_TRUE(FileTimeToSystemTime(&ticks, &later));
    return later;
}

// setdesk's alarm trigger.
CE_NOTIFICATION_TRIGGER AlarmTrigger(const char16_t* application, const char16_t* arguments,
                                     SYSTEMTIME at) {
    CE_NOTIFICATION_TRIGGER trigger{};
    // A literal, not sizeof. BadTriggersAreRefused lowers it to 48 and expects
    // ERROR_INVALID_PARAMETER.
    trigger.dwSize = 52;
    trigger.dwType = CNT_TIME;
    // The fields are pointers to non-const, hence the casts. The trigger borrows both strings, so
    // they must outlive it; the callers pass literals.
    trigger.lpszApplication = const_cast<WCHAR*>(application);
    trigger.lpszArguments = const_cast<WCHAR*>(arguments);
    trigger.stStartTime = at;
    trigger.stEndTime = at;
    return trigger;
}

DWORD PendingCount() {
    // Starts at 99 so that a call which never writes the count can't pass for an empty store.
    DWORD needed = 99;
    // With no room for handles the call may succeed only when nothing is pending. The count is
    // read after the call, as && fixes the order.
    EXPECT_FALSE(CeGetUserNotificationHandles(nullptr, 0, &needed) && needed != 0);
    return needed;
}

class UserNotificationsTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // A failed assertion here keeps the test body from running, so no test sets an alarm for a
        // program that isn't installed.
        ASSERT_TRUE(InstallFromImage("Windows/nemar_test_child.exe"));
    }
    std::optional<std::string> Recorded() const {
        return RegRead("HKLM\\Software\\NemarTest", "CommandLine");
    }
};

TEST_F(UserNotificationsTest, AlarmWakesASuspendedDeviceAndStartsTheProgram) {
    ASSERT_EQ(RegSetFromText("HKLM\\Drivers\\Builtin\\Pio", "OffType", "dword", "2"), 0u);
    CE_NOTIFICATION_TRIGGER trigger =
        AlarmTrigger(kChild, u"record CMD_NEMAR_ALARM_NOTI", LocalTimeIn(1));
    HANDLE alarm = CeSetUserNotificationEx(nullptr, &trigger, nullptr);
    ASSERT_NE(alarm, nullptr);
    // Read before the alarm is due; once it has fired the same call gives 0.
    EXPECT_EQ(PendingCount(), 1u);

    std::thread caller([] { GwesPowerOffSystem(); });  // returns at the wake
    caller.join();
    // The join waits for the wake, not for the child, which writes its registry value in its own
    // time, so the value is polled.
    EXPECT_TRUE(Eventually([&] { return Recorded().has_value(); }));
    // The arguments were set without quotes; the recorded text has one pair around the whole
    // string, space included.
    EXPECT_EQ(Recorded().value_or(""), "\"record CMD_NEMAR_ALARM_NOTI\"");
    HardwareReply state{};
    ASSERT_EQ(ReadHardwareState(&state), 0u);
    EXPECT_EQ(static_cast<DevicePowerState>(state.powerState), DevicePowerState::On);
    EXPECT_EQ(PendingCount(), 0u);  // a time notification fires once

    HANDLE pmu = CreateFileW(u"PMU1:", 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    BYTE bootMode = 0;
    DWORD returned = 0;
    EXPECT_TRUE(
        DeviceIoControl(pmu, IOCTL_PMU_GET_BOOTMODE, nullptr, 0, &bootMode, 1, &returned, nullptr));
    EXPECT_EQ(bootMode, 2);
    CloseHandle(pmu);
}

TEST_F(UserNotificationsTest, NotificationsAreListedReadAndCleared) {
    // An hour ahead, so the alarm can't fire while the test reads and clears it.
    CE_NOTIFICATION_TRIGGER trigger =
        AlarmTrigger(kChild, u"record CMD_NEMAR_ALARM_NOTI", LocalTimeIn(3600));
    HANDLE alarm = CeSetUserNotificationEx(nullptr, &trigger, nullptr);
    ASSERT_NE(alarm, nullptr);

    HANDLE handles[2] = {};
    DWORD count = 0;
    EXPECT_FALSE(CeGetUserNotificationHandles(handles, 0, &count));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // Room for two with one pending: the count must be the number of handles filled in, not the
    // capacity.
    ASSERT_TRUE(CeGetUserNotificationHandles(handles, 2, &count));
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(handles[0], alarm);

    DWORD size = 0;
    // The first call only asks for the size, which the second passes back with a buffer that
    // large.
    EXPECT_FALSE(CeGetUserNotification(alarm, 0, &size, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::vector<BYTE> buffer(size);
    ASSERT_TRUE(CeGetUserNotification(alarm, size, &size, buffer.data()));
    // A view into the buffer, which must not be resized or freed while the header is in use.
    const auto* header = reinterpret_cast<const CE_NOTIFICATION_INFO_HEADER*>(buffer.data());
    EXPECT_EQ(header->hNotification, alarm);
    ASSERT_NE(header->pcent, nullptr);
    EXPECT_EQ(header->pcent->dwType, static_cast<DWORD>(CNT_TIME));
    EXPECT_EQ(std::u16string(header->pcent->lpszApplication), kChild);
    EXPECT_EQ(std::u16string(header->pcent->lpszArguments), u"record CMD_NEMAR_ALARM_NOTI");
    // Compares all eight fields, day of the week and milliseconds included, so the time must come
    // back exactly as set.
    EXPECT_EQ(std::memcmp(&header->pcent->stStartTime, &trigger.stStartTime, sizeof(SYSTEMTIME)),
              0);

    EXPECT_TRUE(CeClearUserNotification(alarm));
    EXPECT_FALSE(CeClearUserNotification(alarm));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(PendingCount(), 0u);
}

TEST_F(UserNotificationsTest, BadTriggersAreRefused) {
    SYSTEMTIME at = LocalTimeIn(3600);
    SYSTEMTIME badDate = at;
    badDate.wMonth = 13;
    CE_USER_NOTIFICATION dialog{};
    struct Case {
        const char* name;
        CE_NOTIFICATION_TRIGGER trigger;
        HANDLE replaces;
        CE_USER_NOTIFICATION* user;
        DWORD error;
    };
    // Valid by itself, so each row built on it is refused for the one thing that row changes.
    CE_NOTIFICATION_TRIGGER good = AlarmTrigger(kChild, u"x", at);
    CE_NOTIFICATION_TRIGGER shortSize = good;
    shortSize.dwSize = 48;
    CE_NOTIFICATION_TRIGGER event = good;
    event.dwType = CNT_EVENT;
    const Case kCases[] = {
        {"size below 52", shortSize, nullptr, nullptr, ERROR_INVALID_PARAMETER},
        {"no application", AlarmTrigger(nullptr, u"x", at), nullptr, nullptr,
         ERROR_INVALID_PARAMETER},
        {"month 13", AlarmTrigger(kChild, u"x", badDate), nullptr, nullptr,
         ERROR_INVALID_PARAMETER},
        {"line break in the arguments", AlarmTrigger(kChild, u"a\nb", at), nullptr, nullptr,
         ERROR_INVALID_PARAMETER},
        {"event notification", event, nullptr, nullptr, ERROR_NOT_SUPPORTED},
        {"with a dialog", good, nullptr, &dialog, ERROR_NOT_SUPPORTED},
        {"unknown handle replaced", good, reinterpret_cast<HANDLE>(77), nullptr,
         ERROR_INVALID_HANDLE},
    };
    // Copied because the call takes a pointer to a non-const trigger and the table is const.
    for (Case c : kCases) {
        SCOPED_TRACE(c.name);
        // Neighbouring rows expect the same code, so a value left by the previous row could
        // otherwise pass for this one's.
        SetLastError(0);
        EXPECT_EQ(CeSetUserNotificationEx(c.replaces, &c.trigger, c.user), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(PendingCount(), 0u);
}

// The store as a new devicehost reads it: what was set comes back; a damaged line is lost
// alone.
TEST_F(UserNotificationsTest, TheStoreIsReadBackAndSurvivesADamagedLine) {
    UserNotifications first(Root());
    UserNotificationRecord record{};
    record.type = CNT_TIME;
    SYSTEMTIME at = LocalTimeIn(3600);
    std::memcpy(record.start, &at, sizeof record.start);
    std::uint32_t a = 0, b = 0;
    ASSERT_EQ(first.Set(record, kChild, u"first", &a), 0u);
    // Empty arguments are stored on purpose: they must come back as an empty string, with the
    // record kept.
    ASSERT_EQ(first.Set(record, kChild, u"", &b), 0u);
    // The temporary stream closes at the end of the statement, so the line is on disk before Load.
    // The first store is still alive then, so its records must have been written by Set, not on
    // destruction.
    std::ofstream(Root() + "/user_notifications.dat", std::ios::app) << "7\tgarbage\n";

    UserNotifications second(Root());
    second.Load();
    EXPECT_EQ(second.Handles(), (std::vector<std::uint32_t>{a, b}));
    ASSERT_NE(second.Find(a), nullptr);
    EXPECT_EQ(second.Find(a)->arguments, u"first");
    EXPECT_EQ(second.Find(b)->arguments, u"");
    std::uint32_t c = 0;
    ASSERT_EQ(second.Set(record, kChild, u"third", &c), 0u);
    // Numbering has to go on from the loaded records: if a and b were 1 and 2, c must be at least
    // 3.
    EXPECT_GT(c, b);  // numbers are not handed out twice
}

}  // namespace
}  // namespace nemar::host::testing
