// The device's power manager: the activity timer and the power notifications.
//
// The activity timer runs for the registry's user-idle time-out (HKLM
// "System\CurrentControlSet\Control\Power\TimeOuts", BattUserIdle on battery, ACUserIdle on
// external power; 0: never). Input and the named events "PowerManager/ActivityTimer/
// UserActivity" and "UserInputEvent" start it again; "PowerManager/ReloadActivityTimeouts"
// makes it read the registry again. When it runs out the device is user-idle and every queue
// registered with RequestPowerNotifications for PBT_TRANSITION gets a POWER_BROADCAST naming
// the state "useridle"; the next input brings the state back to "on", announced the same way.
//
//   On --(time-out, Tick)--> UserIdle --(input, UserActivity)--> On
//
// Suspend, power-off and wake (power_switch.cpp) go through SetState too, so every change of
// the system power state reaches the queues the same way.
#pragma once

#include "devicehost/object_table.h"

#include <nemar/hardware_control.h>
#include <windef.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

namespace nemar::host {

struct HardwareState;

class PowerManager {
public:
    using Clock = std::chrono::steady_clock;

    PowerManager(ObjectTable& objects, HardwareState& hardware);

    // Reads the time-outs and starts the timer (when devicehost starts serving).
    void Start(Clock::time_point now);

    // RequestPowerNotifications on a queue of process `pid`. ERROR_INVALID_HANDLE when the
    // reference is not a queue of the process, ERROR_INVALID_PARAMETER for no flags.
    DWORD Register(std::uint32_t pid, std::uint32_t queueId, std::uint32_t flags,
                   std::uint32_t* registration);
    DWORD Unregister(std::uint32_t pid, std::uint32_t registration);
    void ProcessEnded(std::uint32_t pid);

    // Input, or the user-activity events: the timer starts again; a user-idle device is on.
    void UserActivity(Clock::time_point now);
    // The registry's time-outs, or the power source, may have changed.
    void ReloadTimeouts(Clock::time_point now);
    // A named event was set (see ObjectTable::SetEventObserver): the power manager's own
    // events take effect, and their signal is taken as its waiting thread would take it.
    void EventSignalled(HostObject& event, Clock::time_point now);

    std::optional<Clock::time_point> NextDeadline() const;
    void Tick(Clock::time_point now);

    DevicePowerState State() const { return m_state; }
    // Moves to a state and tells the registered queues (PBT_TRANSITION with the state's name;
    // PBT_RESUME too when the device wakes from suspend).
    void SetState(DevicePowerState state, Clock::time_point now);

private:
    struct Registration {
        std::uint32_t pid;
        std::weak_ptr<HostObject> queue;
        std::uint32_t flags;
    };

    void Arm(Clock::time_point now);
    void Broadcast(std::uint32_t message, std::uint32_t stateFlags, std::u16string_view name);

    ObjectTable& m_objects;
    HardwareState& m_hardware;
    DevicePowerState m_state = DevicePowerState::On;
    DWORD m_battUserIdleS = 0;
    DWORD m_acUserIdleS = 0;
    std::optional<Clock::time_point> m_idleAt;
    std::map<std::uint32_t, Registration> m_registrations;
    std::uint32_t m_nextRegistration = 1;
};

}  // namespace nemar::host
