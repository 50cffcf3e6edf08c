// The device's keys as the shell handles them: the eleven bindings of WM_MAIN_COMMAND's key
// events on the key subscriber list (power, volume, hold switch, player keys), the wake-up a
// key brings, and the hold switch's stored state and broadcast. GUI thread only.
//
//   kind 8 (key state): 1 power off, 3 volume up, 4 volume down, 8 hold on, 0 hold off
//   kind 9 (key):       16 power off by the key, 5 previous, 6 play/pause, 7 next,
//                       11 seek back and 8 seek forward (repeats within 400 ms dropped)
#pragma once

#include "controller/key_subscribers.h"

#include <windows.h>

#include <span>

class NM_ShellState;

namespace hubcore {

class DevicePower;
class VolumeRequests;

class DeviceKeys {
public:
    // All three must outlive the object.
    DeviceKeys(NM_ShellState& state, DevicePower& power, VolumeRequests& volume);
    DeviceKeys(const DeviceKeys&) = delete;
    DeviceKeys& operator=(const DeviceKeys&) = delete;

    // Subscribes the eleven bindings, once; Unbind takes them off again.
    void Bind();
    void Unbind();

    // A key event from the device-watch thread (through the shell window). Unless the hold is
    // on, any key but 8 (the hold switch's) and 27 counts as user activity, and a volume key
    // lights the panel while no TV-out runs; then the bound handler runs.
    void OnKeyEvent(int kind, int key);

    // The hold switch: rereads "Hold Setting", stores "Hold On" and tells every window; on
    // also posts the F13 key to the content program.
    void OnHoldOn();
    void OnHoldOff();

private:
    struct Binding {
        BYTE kind;
        BYTE key;
        KeyCallback callback;
        DWORD filter;
    };
    // The binding table; its handlers reach this object through the subscription's user.
    static std::span<const Binding> Bindings();

    NM_ShellState& m_state;
    DevicePower& m_power;
    VolumeRequests& m_volume;
    KeySubscriberList m_subscribers;
    bool m_bound = false;
};

}  // namespace hubcore
