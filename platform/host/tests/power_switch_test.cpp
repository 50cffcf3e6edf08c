// GwesPowerOffSystem as the registry's "OffType" says: power-off ends the device's programs
// until the device boots again; suspend pauses them until the power key wakes the device, and
// the callers and the notification queues see the resume.
#include "host/hardware_client.h"

#include <nemar/device_registry.h>
#include <nemar/driver_contract.h>
#include <nemar/testing.h>

#include <handleapi.h>
#include <msgqueue.h>
#include <pm.h>
#include <processthreadsapi.h>
#include <synchapi.h>

#include <fstream>
#include <string>
#include <thread>

namespace nemar::host::testing {
namespace {

using nemar::testing::DeviceTest;
using nemar::testing::Eventually;
using nemar::testing::kLongWaitMs;
using nemar::UniqueHandle;

constexpr const char16_t* kChild = u"\\Windows\\nemar_test_child.exe";

DevicePowerState PowerState() {
    HardwareReply state{};
    EXPECT_EQ(ReadHardwareState(&state), 0u);
    return static_cast<DevicePowerState>(state.powerState);
}

// The scheduler state of a host process ('T' while stopped), or 0 once it is gone.
char ProcessState(DWORD pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::size_t end = text.rfind(')');
    return end == std::string::npos || end + 2 >= text.size() ? 0 : text[end + 2];
}

// The state names and messages of the notifications waiting in a queue, in order.
std::vector<std::pair<DWORD, std::u16string>> Drain(HANDLE queue) {
    std::vector<std::pair<DWORD, std::u16string>> seen;
    BYTE buffer[828];
    DWORD bytes = 0;
    while (ReadMsgQueue(queue, buffer, sizeof buffer, &bytes, 0, nullptr)) {
        const auto* record = reinterpret_cast<const POWER_BROADCAST*>(buffer);
        std::u16string name;
        if (record->Length >= 2)
            name.assign(record->SystemPowerState, record->Length / 2 - 1);
        seen.emplace_back(record->Message, name);
    }
    return seen;
}

class PowerSwitch : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(InstallFromImage("Windows/nemar_test_child.exe"));
        MSGQUEUEOPTIONS options{sizeof options, 0, 8, 276, TRUE};
        m_queue.reset(CreateMsgQueue(nullptr, &options));
        m_notifications.reset(RequestPowerNotifications(m_queue.get(), POWER_NOTIFY_ALL));
        ASSERT_TRUE(m_notifications);
    }

    UniqueHandle Start(DWORD* pid) {
        PROCESS_INFORMATION info{};
        std::u16string line = u"sleep";
        EXPECT_TRUE(CreateProcessW(kChild, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, nullptr, &info));
        CloseHandle(info.hThread);
        *pid = info.dwProcessId;
        return UniqueHandle(info.hProcess);
    }

    UniqueHandle m_queue;
    UniqueHandle m_notifications;
};

TEST_F(PowerSwitch, PowerOffEndsTheProgramsUntilTheDeviceBootsAgain) {
    DWORD pid = 0;
    UniqueHandle program = Start(&pid);
    GwesPowerOffSystem();
    EXPECT_EQ(WaitForSingleObject(program.get(), kLongWaitMs), WAIT_OBJECT_0);
    EXPECT_EQ(PowerState(), DevicePowerState::Off);
    HardwareReply state{};
    ASSERT_EQ(ReadHardwareState(&state), 0u);
    EXPECT_EQ(state.backlightOn, 0u);

    ASSERT_EQ(ControlHardware(HardwareOp::PowerOn, 0), 0u);
    EXPECT_EQ(PowerState(), DevicePowerState::On);
    using Seen = std::vector<std::pair<DWORD, std::u16string>>;
    EXPECT_EQ(Drain(m_queue.get()),
              (Seen{{PBT_TRANSITION, u"off"}, {PBT_TRANSITION, u"on"}}));
}

TEST_F(PowerSwitch, SuspendPausesTheProgramsUntilThePowerKey) {
    ASSERT_EQ(RegSetFromText("HKLM\\Drivers\\Builtin\\Pio", "OffType", "dword", "2"), 0u);
    DWORD pid = 0;
    UniqueHandle program = Start(&pid);
    ASSERT_TRUE(Eventually([&] { return ProcessState(pid) == 'S'; }));

    std::atomic<bool> returned = false;
    std::thread caller([&] {
        GwesPowerOffSystem();
        returned = true;
    });
    EXPECT_TRUE(Eventually([] { return PowerState() == DevicePowerState::Suspended; }));
    EXPECT_TRUE(Eventually([&] { return ProcessState(pid) == 'T'; }));

    // Only the power key wakes the device.
    ASSERT_EQ(ControlHardware(HardwareOp::PressKey, KEYCODE_VOLUP), 0u);
    EXPECT_EQ(PowerState(), DevicePowerState::Suspended);
    EXPECT_FALSE(returned);
    ASSERT_EQ(ControlHardware(HardwareOp::PressKey, KEYCODE_POWER), 0u);
    caller.join();
    EXPECT_EQ(PowerState(), DevicePowerState::On);
    EXPECT_NE(ProcessState(pid), 'T');
    EXPECT_EQ(WaitForSingleObject(program.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    using Seen = std::vector<std::pair<DWORD, std::u16string>>;
    EXPECT_EQ(Drain(m_queue.get()), (Seen{{PBT_TRANSITION, u"suspend"},
                                          {PBT_RESUME, u""},
                                          {PBT_TRANSITION, u"on"}}));
    TerminateProcess(program.get(), 0);
}

TEST_F(PowerSwitch, ADeviceStoppedWhileSuspendedEndsItsPausedPrograms) {
    ASSERT_EQ(RegSetFromText("HKLM\\Drivers\\Builtin\\Pio", "OffType", "dword", "2"), 0u);
    DWORD pid = 0;
    UniqueHandle program = Start(&pid);
    ASSERT_TRUE(Eventually([&] { return ProcessState(pid) == 'S'; }));
    // The caller waits for the resume that never comes; the host's end answers it.
    std::thread([] { GwesPowerOffSystem(); }).detach();
    ASSERT_TRUE(Eventually([&] { return ProcessState(pid) == 'T'; }));

    m_notifications.reset();
    m_queue.reset();
    program.reset();
    DeviceTest::TearDown();  // devicehost stops
    // Ended (a zombie until this process reaps it), not left paused for ever.
    EXPECT_TRUE(Eventually([&] {
        char state = ProcessState(pid);
        return state == 0 || state == 'Z';
    }));
}

}  // namespace
}  // namespace nemar::host::testing
