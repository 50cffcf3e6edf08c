// The backlight service: switches the panel's backlight (BKL1:) off when the device has seen
// no input for the registry's time-out, and on again at the next input.
//
// The settings are HKCU "ControlPanel\Backlight": UseBattery and UseExt enable the time-out on
// battery and on external power, BatteryTimeout and ACTimeout give it in seconds (0: never).
// They are read when devicehost starts and again on "BackLightChangeEvent"; the power source
// is looked at whenever the time-out starts. Only a backlight the service switched off is
// switched on again: a program that turned it off itself (IOCTL_BKL_OFF), also after the
// service had, keeps it off. While a program holds a power requirement on BKL1: the time-out
// does not switch it off.
#pragma once

#include "devicehost/object_table.h"

#include <windef.h>

#include <chrono>
#include <optional>

namespace nemar::host {

struct HardwareState;

class BacklightService {
public:
    using Clock = std::chrono::steady_clock;

    explicit BacklightService(HardwareState& hardware);

    void Reload(Clock::time_point now);
    // Input: the backlight comes back on (if the service switched it off) and the time-out
    // starts again.
    void Activity(Clock::time_point now);
    // The time-out starts again, and the backlight stays as it is (a key whose program decides
    // about the panel itself).
    void RestartTimeout(Clock::time_point now);
    // A named event was set: the service's own events take effect (see power_events.h).
    void EventSignalled(HostObject& event, Clock::time_point now);
    // The device stops (suspend, power off) or starts again: the backlight follows.
    void DeviceSleeps();
    void DeviceWakes(Clock::time_point now);

    // The time-out in force now, in seconds; 0 when the backlight stays on.
    DWORD TimeoutS() const;

    std::optional<Clock::time_point> NextDeadline() const { return m_offAt; }
    void Tick(Clock::time_point now);

private:
    void Arm(Clock::time_point now);
    void SwitchOff();
    // On again when the service switched it off and no program has switched it since.
    void SwitchBackOn();

    HardwareState& m_hardware;
    bool m_useBattery = false;
    bool m_useExternal = false;
    DWORD m_batteryTimeoutS = 0;
    DWORD m_acTimeoutS = 0;
    bool m_switchedOff = false;  // by the service, not by a program
    std::uint32_t m_switchesAtOff = 0;  // the programs' switch count when it did
    bool m_sleeping = false;
    std::optional<Clock::time_point> m_offAt;
};

}  // namespace nemar::host
