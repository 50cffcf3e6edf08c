// The activity timer and the power notifications (see power_manager.h).
#include "devicehost/power_manager.h"

#include "devicehost/hardware_state.h"
#include "devicehost/power_events.h"
#include "devices/power_settings.h"

#include <nemar/trace.h>
#include <nemar/utf.h>
#include <pm.h>
#include <winerror.h>

#include <cassert>
#include <cstring>
#include <vector>

// Tracks the system power state, moves an idle device to UserIdle and posts each change to the
// registered message queues. Activity and registry reloads, called directly or through
// EventSignalled, lead to Arm, which sets m_idleAt; the serving loop is expected to wait until
// NextDeadline and then call Tick. State changes go through SetState, which broadcasts and arms
// the timer again. The caller passes the current time in, so no method reads the clock itself.
NEMAR_TRACE_CHANNEL(power);

namespace nemar::host {

namespace {

struct StateName {
    DevicePowerState state;
    const char16_t* name;
    std::uint32_t flags;
};
constexpr StateName kStateNames[] = {
    {DevicePowerState::On, u"on", POWER_STATE_ON},
    {DevicePowerState::UserIdle, u"useridle", POWER_STATE_USERIDLE},
    {DevicePowerState::Suspended, u"suspend", POWER_STATE_SUSPEND},
    {DevicePowerState::Off, u"off", POWER_STATE_OFF},
};

// A new DevicePowerState needs a row in kStateNames. Without one this asserts, or reports "on"
// where asserts are compiled out.
const StateName& NameOf(DevicePowerState state) {
    for (const StateName& entry : kStateNames) {
        if (entry.state == state)
            return entry;
    }
    assert(!"power state without a name");
    return kStateNames[0];
}

// POWER_BROADCAST: Message @0, Flags @4, Length @8, the state's name with its terminator @12.
std::vector<std::byte> Notification(std::uint32_t message, std::uint32_t flags,
                                    std::u16string_view name) {
    // The length counts bytes with the terminator: "on" gives (2 + 1) * 2 = 6 and an 18-byte
    // record. An empty name gives 0 and just the 12-byte header.
    std::uint32_t nameBytes =
        name.empty() ? 0 : static_cast<std::uint32_t>((name.size() + 1) * sizeof(char16_t));
    std::vector<std::byte> record(12 + nameBytes);
    std::memcpy(record.data(), &message, 4);
    std::memcpy(record.data() + 4, &flags, 4);
    std::memcpy(record.data() + 8, &nameBytes, 4);
    // The terminator needs no copy because the vector starts out zeroed.
    if (!name.empty())
        std::memcpy(record.data() + 12, name.data(), name.size() * sizeof(char16_t));
    return record;
}

}  // namespace

PowerManager::PowerManager(ObjectTable& objects, HardwareState& hardware)
    : m_objects(objects), m_hardware(hardware) {}

void PowerManager::Start(Clock::time_point now) {
    ReloadTimeouts(now);
}

DWORD PowerManager::Register(std::uint32_t pid, std::uint32_t queueId, std::uint32_t flags,
                             std::uint32_t* registration) {
    auto queue = m_objects.Find(pid, queueId);
    if (!queue || queue->kind != HostObjectKind::MessageQueue)
        return ERROR_INVALID_HANDLE;
    if (flags == 0)
        return ERROR_INVALID_PARAMETER;
    // Skips 0 and numbers still in use, which matters once the counter has wrapped around.
    while (m_nextRegistration == 0 || m_registrations.count(m_nextRegistration))
        ++m_nextRegistration;
    *registration = m_nextRegistration++;
    // The registration holds the queue weakly, so it does not keep a closed queue alive; Broadcast
    // removes such entries.
    m_registrations[*registration] = Registration{pid, queue, flags};
    return 0;
}

DWORD PowerManager::Unregister(std::uint32_t pid, std::uint32_t registration) {
    auto it = m_registrations.find(registration);
    // Another process's registration gives the same error as one that does not exist.
    if (it == m_registrations.end() || it->second.pid != pid)
        return ERROR_INVALID_HANDLE;
    m_registrations.erase(it);
    return 0;
}

void PowerManager::ProcessEnded(std::uint32_t pid) {
    std::erase_if(m_registrations, [pid](const auto& entry) { return entry.second.pid == pid; });
}

void PowerManager::UserActivity(Clock::time_point now) {
    // Only UserIdle is left this way. In Suspended or Off the state stays, and Arm merely clears
    // the deadline.
    if (m_state == DevicePowerState::UserIdle)
        SetState(DevicePowerState::On, now);
    Arm(now);
}

void PowerManager::ReloadTimeouts(Clock::time_point now) {
    devices::PowerTimeouts timeouts = devices::ReadPowerTimeouts();
    m_battUserIdleS = timeouts.battUserIdleS;
    m_acUserIdleS = timeouts.acUserIdleS;
    NEMAR_TRACE("user idle after %u s on battery, %u s on external power", m_battUserIdleS,
                m_acUserIdleS);
    Arm(now);
}

void PowerManager::EventSignalled(HostObject& event, Clock::time_point now) {
    bool activity = power_events::IsActivity(event.key);
    bool reload = event.key == power_events::ReloadActivityTimeouts();
    if (!activity && !reload)
        return;
    // An auto-reset event is consumed here, as a released waiter would do; a manual-reset event
    // stays set until someone resets it.
    if (!event.manualReset)
        event.signalled = false;
    if (reload)
        ReloadTimeouts(now);
    else
        UserActivity(now);
}

// The old deadline is cleared first, so outside On, or with a time-out of 0, none remains.
void PowerManager::Arm(Clock::time_point now) {
    m_idleAt.reset();
    if (m_state != DevicePowerState::On)
        return;
    // The power source is read only when arming, so a switch between battery and external power
    // takes effect at the next Arm, for instance through ReloadTimeouts.
    DWORD seconds = m_hardware.acLine ? m_acUserIdleS : m_battUserIdleS;
    if (seconds != 0)
        m_idleAt = now + std::chrono::seconds(seconds);
}

std::optional<PowerManager::Clock::time_point> PowerManager::NextDeadline() const {
    return m_idleAt;
}

void PowerManager::Tick(Clock::time_point now) {
    // A deadline equal to now has expired. An early or extra Tick does nothing.
    if (m_idleAt && *m_idleAt <= now) {
        m_idleAt.reset();
        SetState(DevicePowerState::UserIdle, now);
    }
}

void PowerManager::SetState(DevicePowerState state, Clock::time_point now) {
    DevicePowerState old = m_state;
    // Setting the current state again sends nothing and leaves the running timer alone.
    if (state == old)
        return;
    // Stored before Arm runs, since Arm reads m_state to decide whether a deadline applies.
    m_state = state;
    const StateName& name = NameOf(state);
    NEMAR_TRACE("system power state %s", Utf16ToUtf8(name.name).c_str());
    // Waking sends two messages, PBT_RESUME with no flags or name and then the transition to "on".
    // Only a direct step from Suspended to On counts as a wake.
    if (old == DevicePowerState::Suspended && state == DevicePowerState::On)
        Broadcast(PBT_RESUME, 0, u"");
    Broadcast(PBT_TRANSITION, name.flags, name.name);
    Arm(now);
}

void PowerManager::Broadcast(std::uint32_t message, std::uint32_t stateFlags,
                             std::u16string_view name) {
    std::vector<std::byte> record = Notification(message, stateFlags, name);
    // The iterator advances by hand because erase already returns the next entry.
    for (auto it = m_registrations.begin(); it != m_registrations.end();) {
        // The locked pointer keeps the queue alive while the record is posted.
        auto queue = it->second.queue.lock();
        if (!queue) {
            it = m_registrations.erase(it);  // its queue was closed
            continue;
        }
        // A full queue loses the notification, as the device's writer does not wait.
        if ((it->second.flags & message) && !m_objects.PostToQueue(*queue, record))
            NEMAR_WARN("power notification %#x dropped: queue of process %u is full", message,
                       it->second.pid);
        ++it;
    }
}

}  // namespace nemar::host
