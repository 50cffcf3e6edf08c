// The device going down and coming back: power-off and suspend by the stored "OffType" or the
// choice on the power-off screen, the resume that follows a suspend, the power-off a critical
// battery forces, and what the power manager's idle transition does before the power-off key
// event. GUI thread only, except OnUserIdle (the power-notification thread).
//
//   OnPowerOff --type 1--> PowerOffNow: picture, dark panel, amplifier off, system off
//              --type 2--> SuspendNow: PrepareSuspend, system off ... ResumeAfterSuspend
#pragma once

#include <windows.h>

class DeviceWatcher;
class NM_ShellState;
class ShellPopups;

namespace hubcore {

class BootSettings;
struct ControllerSeams;
class DisplayOutputs;
class VolumeModel;

class DevicePower {
public:
    // Everything given must outlive the object.
    DevicePower(NM_ShellState& state, VolumeModel& volume, ShellPopups& popups,
                DeviceWatcher& watcher, DisplayOutputs& outputs, BootSettings& settings,
                const ControllerSeams& seams);

    // Brings TV-out (or a composite request still waiting for its signal) back to the panel
    // first. choice 1 powers off, 2 suspends (and is stored for that once); anything else takes
    // the stored type, where an unknown one counts as power off and is put right.
    void OnPowerOff(int choice);
    // A critical battery pauses the player, shows its picture and powers off for good; other
    // flags do nothing.
    void OnBatteryState(int percent, int flag);
    // Closes the programs, switches WiFi off and saves the volume; true when a program was
    // asked to close. wifiWasOn tells whether WiFi was on.
    bool DoBeforeSystemOff(bool* wifiWasOn);
    // The suspend's first half: the menu drops its touches, the auto-off is held, and with
    // withScreen the suspend picture shows and the keys get up to 10 s to be released; then
    // the device-watch thread stops and the running flags and holds are cleared.
    void PrepareSuspend(bool withScreen);
    void ResumeAfterSuspend();

    // The power manager's "useridle" transition: the message box closes and the auto-off is
    // held; the power-off key event follows from the thread. Needs no object.
    static void OnUserIdle();

private:
    void PowerOffNow(bool programsClosed, bool wifiWasOn, DWORD startTick);
    void SuspendNow(bool programsClosed, bool wifiWasOn, DWORD startTick, bool choiceReplaced,
                    DWORD storedType);
    // Programs asked to close, or WiFi going down, get until 3 s after the power-off started.
    void WaitForClosingPrograms(bool closed, bool wifiWasOn, DWORD startTick);

    NM_ShellState& m_state;
    VolumeModel& m_volume;
    ShellPopups& m_popups;
    DeviceWatcher& m_watcher;
    DisplayOutputs& m_outputs;
    BootSettings& m_settings;
    const ControllerSeams& m_seams;
};

}  // namespace hubcore
