// Turning the device off and on: GwesPowerOffSystem's power-off and suspend, and the wake.
//
//   On/UserIdle --PowerOff--> Off        the programs devicehost started are ended
//   On/UserIdle --Suspend---> Suspended  they are paused (SIGSTOP); the caller's reply waits
//   Suspended ---Wake-------> On         they continue (SIGCONT); the callers get their replies;
//                                        PBT_RESUME and "on" go out
//   Off ---------Wake-------> On         a boot: nothing was running, nothing resumes; the
//                                        boot handler (the device's boot program) runs
//
// Wake comes from the power key, devicectl start or run, or a due alarm; after an alarm the
// power unit's boot mode reads 2.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace nemar::host {

class BacklightService;
class PowerManager;
class ProcessTable;
struct HardwareState;

enum class WakeReason { Key, Alarm };

class PowerSwitch {
public:
    // Sends the held reply of a suspend to the connection that asked for it.
    using ResumeCaller = std::function<void(std::uint64_t connection)>;

    PowerSwitch(ProcessTable& processes, PowerManager& power, BacklightService& backlight,
                HardwareState& hardware, ResumeCaller resumeCaller);

    void PowerOff();
    // The connection's reply is held until the wake.
    void Suspend(std::uint64_t connection);
    // Nothing when the device is on.
    void Wake(WakeReason reason);
    // Called on every wake from Off, after the device is on again.
    void SetBootHandler(std::function<void()> onBoot) { m_onBoot = std::move(onBoot); }

    bool IsAsleep() const;

private:
    void SignalPrograms(int signal);

    ProcessTable& m_processes;
    PowerManager& m_power;
    BacklightService& m_backlight;
    HardwareState& m_hardware;
    ResumeCaller m_resumeCaller;
    std::function<void()> m_onBoot;
    std::vector<std::uint64_t> m_suspendedCallers;
};

}  // namespace nemar::host
