// The backlight's time-out (see backlight_service.h).
#include "devicehost/backlight_service.h"

#include "devicehost/hardware_state.h"
#include "devicehost/power_events.h"
#include "devices/power_settings.h"

#include <nemar/trace.h>

// Input, settings changes and waking all lead to Arm, which turns the time-out for the present
// power source into the single deadline m_offAt; Tick acts once that deadline has passed. The
// service shares backlightOn with the programs' driver calls, so SwitchOff records their switch
// count and SwitchBackOn relights the panel only if that count has not moved. Until Reload has run
// both time-outs are disabled and no deadline is set.
NEMAR_TRACE_CHANNEL(power);

namespace nemar::host {

BacklightService::BacklightService(HardwareState& hardware) : m_hardware(hardware) {}

void BacklightService::Reload(Clock::time_point now) {
    devices::BacklightSettings settings = devices::ReadBacklightSettings();
    m_useBattery = settings.useBattery;
    m_useExternal = settings.useExternal;
    m_batteryTimeoutS = settings.batteryTimeoutS;
    m_acTimeoutS = settings.acTimeoutS;
    NEMAR_TRACE("backlight off after %u s on battery (%s), %u s on external power (%s)",
                m_batteryTimeoutS, m_useBattery ? "on" : "off", m_acTimeoutS,
                m_useExternal ? "on" : "off");
    Arm(now);
}

DWORD BacklightService::TimeoutS() const {
    if (m_hardware.acLine)
        return m_useExternal ? m_acTimeoutS : 0;
    return m_useBattery ? m_batteryTimeoutS : 0;
}

void BacklightService::Activity(Clock::time_point now) {
    if (m_sleeping)
        return;
    SwitchBackOn();
    Arm(now);
}

void BacklightService::RestartTimeout(Clock::time_point now) {
    if (!m_sleeping)
        Arm(now);
}

void BacklightService::SwitchBackOn() {
    // Example: the service goes dark at count 5 and a program then sends IOCTL_BKL_OFF, making it
    // 6; the next input finds 6 against 5 and leaves the panel dark.
    if (m_switchedOff && m_hardware.backlightSwitches == m_switchesAtOff)
        m_hardware.backlightOn = true;
    m_switchedOff = false;
}

void BacklightService::EventSignalled(HostObject& event, Clock::time_point now) {
    bool change = event.key == power_events::BacklightChange();
    bool activity = power_events::IsActivity(event.key);
    if (!change && !activity)
        return;
    // An auto-reset event is used up here, as a satisfied wait would do; a manual-reset one stays
    // signalled.
    if (!event.manualReset)
        event.signalled = false;
    if (change)
        Reload(now);
    else
        Activity(now);
}

void BacklightService::DeviceSleeps() {
    m_sleeping = true;
    m_offAt.reset();
    if (m_hardware.backlightOn)
        SwitchOff();
}

void BacklightService::DeviceWakes(Clock::time_point now) {
    m_sleeping = false;
    // m_sleeping has to be cleared first, because Activity returns at once while it is set.
    Activity(now);
}

void BacklightService::Arm(Clock::time_point now) {
    m_offAt.reset();
    if (m_sleeping)
        return;
    if (DWORD seconds = TimeoutS(); seconds != 0)
        m_offAt = now + std::chrono::seconds(seconds);
}

void BacklightService::Tick(Clock::time_point now) {
    const bool held = m_hardware.BacklightHeld();
    // A program that asks for the backlight gets it back at once.
    if (held && m_switchedOff && !m_sleeping) {
        SwitchBackOn();
        Arm(now);
    }
    if (m_offAt && *m_offAt <= now) {
        m_offAt.reset();
        // If a program has already turned the backlight off, the deadline simply lapses and
        // m_switchedOff stays unset, so later input does not undo the program's choice.
        if (held)
            Arm(now);  // counted again from now, so releasing it does not go dark at once
        else if (m_hardware.backlightOn)
            SwitchOff();
    }
}

void BacklightService::SwitchOff() {
    NEMAR_TRACE("backlight off");
    m_hardware.backlightOn = false;
    m_switchedOff = true;
    m_switchesAtOff = m_hardware.backlightSwitches;
}

}  // namespace nemar::host
