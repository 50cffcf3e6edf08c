// The backlight service: HKCU "ControlPanel\Backlight" read again on "BackLightChangeEvent",
// the backlight switched off after the time-out and on again at input.
#include "host/hardware_client.h"
#include "host/host_connection.h"

#include <nemar/device_registry.h>
#include <nemar/driver_contract.h>
#include <nemar/testing.h>

#include <fileapi.h>
#include <handleapi.h>
#include <winioctl.h>
#include <pm.h>
#include <synchapi.h>
#include <winerror.h>

#include <thread>

namespace nemar::host::testing {
namespace {

using nemar::testing::DeviceTest;
using nemar::testing::Eventually;
using nemar::UniqueHandle;

using BacklightService = DeviceTest;

constexpr const char* kBacklight = "HKCU\\ControlPanel\\Backlight";

HardwareReply State() {
    HardwareReply state{};
    EXPECT_EQ(ReadHardwareState(&state), 0u);
    return state;
}

void SignalEvent(const char16_t* name) {
    UniqueHandle event(CreateEventW(nullptr, FALSE, FALSE, name));
    ASSERT_TRUE(event);
    ASSERT_TRUE(SetEvent(event.get()));
}

// A tap on the panel, as devicectl gives it.
void Touch() {
    for (TouchPhase phase : {TouchPhase::Down, TouchPhase::Up}) {
        EmptyReply reply{};
        PanelInputRequest tap{static_cast<std::uint32_t>(PanelInputKind::Pointer),
                              static_cast<std::uint32_t>(phase), 10, 10, 0};
        ASSERT_EQ(Call<Request::PanelInput>(tap, &reply), 0u);
    }
}

// IOCTL_BKL_ON or IOCTL_BKL_OFF, as a program switches the panel.
void SwitchBacklight(DWORD code) {
    HANDLE driver = CreateFileW(u"BKL1:", 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(driver, INVALID_HANDLE_VALUE);
    DWORD returned = 0;
    EXPECT_TRUE(DeviceIoControl(driver, code, nullptr, 0, nullptr, 0, &returned, nullptr));
    CloseHandle(driver);
}

void SetBacklight(const char* name, const char* value) {
    ASSERT_EQ(RegSetFromText(kBacklight, name, "dword", value), 0u);
}

TEST_F(BacklightService, TimeoutFollowsTheRegistryAndThePowerSource) {
    struct Case {
        const char* name;
        const char* useBattery;
        const char* useExt;
        bool acLine;
        std::uint32_t timeoutS;
    };
    const Case kCases[] = {
        {"battery", "1", "1", false, 30},
        {"external power", "1", "1", true, 45},
        {"battery, disabled", "0", "1", false, 0},
        {"external power, disabled", "1", "0", true, 0},
    };
    SetBacklight("BatteryTimeout", "30");
    SetBacklight("ACTimeout", "45");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetBacklight("UseBattery", c.useBattery);
        SetBacklight("UseExt", c.useExt);
        ASSERT_EQ(ControlHardware(HardwareOp::SetBattery, 80, c.acLine ? 1 : 0), 0u);
        SignalEvent(u"BackLightChangeEvent");
        EXPECT_EQ(State().backlightTimeoutS, c.timeoutS);
    }
}

TEST_F(BacklightService, IdleBacklightGoesOffAndInputBringsItBack) {
    SetBacklight("UseBattery", "1");
    SetBacklight("BatteryTimeout", "1");
    SignalEvent(u"BackLightChangeEvent");
    EXPECT_TRUE(Eventually([] { return State().backlightOn == 0; }));

    SignalEvent(u"UserInputEvent");
    EXPECT_EQ(State().backlightOn, 1u);
    EXPECT_TRUE(Eventually([] { return State().backlightOn == 0; }));
    Touch();
    EXPECT_EQ(State().backlightOn, 1u);
}

// The hardware keys are read by the programs, which decide about the panel themselves (the
// shell toggles it with the power key): the service lighting it at the press would have the
// program's toggle put it out again.
TEST_F(BacklightService, AKeyRestartsTheTimeOutButLeavesTheBacklightToItsProgram) {
    SetBacklight("UseBattery", "1");
    SetBacklight("BatteryTimeout", "1");
    SignalEvent(u"BackLightChangeEvent");
    ASSERT_TRUE(Eventually([] { return State().backlightOn == 0; }));
    ASSERT_EQ(ControlHardware(HardwareOp::PressKey, KEYCODE_POWER), 0u);
    EXPECT_EQ(State().backlightOn, 0u);
    SwitchBacklight(IOCTL_BKL_ON);  // the program's toggle
    EXPECT_TRUE(Eventually([] { return State().backlightOn == 0; })) << "the time-out runs again";
}

// Once a program has switched the backlight itself, it is the program's: input does not light
// a panel the program put out, even when the time-out had put it out before.
TEST_F(BacklightService, InputDoesNotLightAPanelAProgramSwitchedOff) {
    SetBacklight("UseBattery", "1");
    SetBacklight("BatteryTimeout", "1");
    SignalEvent(u"BackLightChangeEvent");
    ASSERT_TRUE(Eventually([] { return State().backlightOn == 0; }));
    SwitchBacklight(IOCTL_BKL_ON);
    SwitchBacklight(IOCTL_BKL_OFF);
    Touch();
    SignalEvent(u"UserInputEvent");
    EXPECT_EQ(State().backlightOn, 0u);
}

TEST_F(BacklightService, APowerRequirementKeepsTheBacklightOn) {
    SetBacklight("UseBattery", "1");
    SetBacklight("BatteryTimeout", "1");
    SignalEvent(u"BackLightChangeEvent");
    ASSERT_TRUE(Eventually([] { return State().backlightOn == 0; }));

    // Asking for a lower state than D2, or for another device, holds nothing.
    HANDLE dim = SetPowerRequirement(const_cast<char16_t*>(u"BKL1:"), D4, POWER_NAME, nullptr, 0);
    ASSERT_NE(dim, nullptr);
    HANDLE other = SetPowerRequirement(const_cast<char16_t*>(u"SPK1:"), D0, POWER_NAME, nullptr, 0);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(State().backlightOn, 0u);

    HANDLE held = SetPowerRequirement(const_cast<char16_t*>(u"BKL1:"), D0, POWER_NAME, nullptr, 0);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(State().backlightOn, 1u);  // back on at once
    // Longer than the time-out: the requirement keeps it on.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(State().backlightOn, 1u);

    EXPECT_EQ(ReleasePowerRequirement(held), 0u);
    EXPECT_EQ(ReleasePowerRequirement(held), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(Eventually([] { return State().backlightOn == 0; }));
    EXPECT_EQ(ReleasePowerRequirement(dim), 0u);
    EXPECT_EQ(ReleasePowerRequirement(other), 0u);
    // A device not named is refused.
    EXPECT_EQ(SetPowerRequirement(nullptr, D0, POWER_NAME, nullptr, 0), nullptr);
}

}  // namespace
}  // namespace nemar::host::testing
