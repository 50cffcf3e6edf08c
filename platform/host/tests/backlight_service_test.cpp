// The backlight service: HKCU "ControlPanel\Backlight" read again on "BackLightChangeEvent",
// the backlight switched off after the time-out and on again at input.
#include "host/hardware_client.h"

#include <nemar/device_registry.h>
#include <nemar/driver_contract.h>
#include <nemar/testing.h>

#include <handleapi.h>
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
    ASSERT_EQ(ControlHardware(HardwareOp::PressKey, KEYCODE_POWER), 0u);
    EXPECT_EQ(State().backlightOn, 1u);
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
