// Power-off, suspend and wake (see power_switch.h).
#include "devicehost/power_switch.h"

#include "devicehost/backlight_service.h"
#include "devicehost/hardware_state.h"
#include "devicehost/power_manager.h"
#include "devicehost/process_table.h"

#include <nemar/trace.h>

#include <csignal>

NEMAR_TRACE_CHANNEL(power);

namespace nemar::host {

namespace {

// The power unit's boot reason after a wake by an alarm.
constexpr std::uint8_t kAlarmBootMode = 2;

}  // namespace

PowerSwitch::PowerSwitch(ProcessTable& processes, PowerManager& power,
                         BacklightService& backlight, HardwareState& hardware,
                         ResumeCaller resumeCaller)
    : m_processes(processes),
      m_power(power),
      m_backlight(backlight),
      m_hardware(hardware),
      m_resumeCaller(std::move(resumeCaller)) {}

bool PowerSwitch::IsAsleep() const {
    return m_power.State() == DevicePowerState::Suspended ||
           m_power.State() == DevicePowerState::Off;
}

void PowerSwitch::PowerOff() {
    if (m_power.State() == DevicePowerState::Off)
        return;
    // Paused programs must run to see the end they are told of.
    if (m_power.State() == DevicePowerState::Suspended)
        SignalPrograms(SIGCONT);
    NEMAR_TRACE("power off");
    m_power.SetState(DevicePowerState::Off, PowerManager::Clock::now());
    m_backlight.DeviceSleeps();
    SignalPrograms(SIGTERM);
    // Callers of an earlier suspend are ended with the rest; those that are not programs of
    // the device (a test) get their answer.
    for (std::uint64_t connection : m_suspendedCallers)
        m_resumeCaller(connection);
    m_suspendedCallers.clear();
}

void PowerSwitch::Suspend(std::uint64_t connection) {
    if (m_power.State() == DevicePowerState::Off) {
        m_resumeCaller(connection);  // nothing runs that could be paused
        return;
    }
    m_suspendedCallers.push_back(connection);
    if (m_power.State() == DevicePowerState::Suspended)
        return;
    NEMAR_TRACE("suspend");
    // The notification goes out first, so that it waits in the queues when the programs
    // continue.
    m_power.SetState(DevicePowerState::Suspended, PowerManager::Clock::now());
    m_backlight.DeviceSleeps();
    SignalPrograms(SIGSTOP);
}

void PowerSwitch::Wake(WakeReason reason) {
    if (!IsAsleep())
        return;
    bool resume = m_power.State() == DevicePowerState::Suspended;
    NEMAR_TRACE("%s by %s", resume ? "resume" : "boot", reason == WakeReason::Alarm ? "alarm" : "key");
    m_hardware.bootMode = reason == WakeReason::Alarm ? kAlarmBootMode : 0;
    if (resume)
        SignalPrograms(SIGCONT);
    auto now = PowerManager::Clock::now();
    m_power.SetState(DevicePowerState::On, now);
    m_backlight.DeviceWakes(now);
    for (std::uint64_t connection : m_suspendedCallers)
        m_resumeCaller(connection);
    m_suspendedCallers.clear();
    if (!resume && m_onBoot)
        m_onBoot();
}

void PowerSwitch::SignalPrograms(int signal) {
    for (const auto& [pid, entry] : m_processes.All()) {
        if (entry.child)
            ::kill(static_cast<pid_t>(pid), signal);
    }
}

}  // namespace nemar::host
