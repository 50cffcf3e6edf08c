// The key bindings, the wake-up a key brings and the hold switch.
#include "controller/device_keys.h"

#include "controller/device_power.h"
#include "controller/volume_requests.h"
#include "auto_off_timeouts.h"
#include "programs/player_control.h"
#include "programs/program_table.h"
#include "shell_messages.h"
#include "shell_settings.h"
#include "shell_state.h"

#include "device/device_drivers.h"
#include "device/registry_helpers.h"

#include <pm.h>

namespace hubcore {

namespace {

// Turns key events into shell actions. Bind puts one static table on the subscriber list and
// Unbind takes the same entries off; OnKeyEvent does the wake-up first and then dispatches by kind
// and key. Power and volume work is passed to DevicePower and VolumeRequests, while the hold
// handlers update the registry and broadcast the switch's state.
constexpr UINT kVirtualKeyF13 = 124;

// The table's lambdas capture nothing, so the user pointer given at Bind is their only way to the
// object; it must be a DeviceKeys.
DeviceKeys& Keys(void* user) {
    return *static_cast<DeviceKeys*>(user);
}

DWORD ReadHoldSetting() {
    DWORD value = 1;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kSystemKey, u"Hold Setting", &value, 1);
    return value;
}

}  // namespace

DeviceKeys::DeviceKeys(NM_ShellState& state, DevicePower& power, VolumeRequests& volume)
    : m_state(state), m_power(power), m_volume(volume) {}

std::span<const DeviceKeys::Binding> DeviceKeys::Bindings() {
    // Static because the returned span points into it.
    static const Binding kBindings[] = {
        {MAIN_CMD_KEY_STATE, 1, [](void* k) { Keys(k).m_power.OnPowerOff(0); }, 0},
        {MAIN_CMD_KEY_STATE, 3, [](void* k) { Keys(k).m_volume.OnVolumeKey(+1); }, 0},
        {MAIN_CMD_KEY_STATE, 4, [](void* k) { Keys(k).m_volume.OnVolumeKey(-1); }, 0},
        {MAIN_CMD_KEY_STATE, 8, [](void* k) { Keys(k).OnHoldOn(); }, 0},
        {MAIN_CMD_KEY_STATE, 0, [](void* k) { Keys(k).OnHoldOff(); }, 0},
        {MAIN_CMD_KEY, 16,
         [](void* k) {
             // Set before the call because PrepareSuspend skips its wait for the key release when
             // this flag is on.
             Keys(k).m_state.powerOffByKey = 1;
             Keys(k).m_power.OnPowerOff(0);
         },
         0},
        {MAIN_CMD_KEY, 5, [](void*) { PostPlayerControl(kPlayerPrevious); }, 0},
        {MAIN_CMD_KEY, 6, [](void*) { PostPlayerControl(kPlayerPlayPause); }, 0},
        {MAIN_CMD_KEY, 7, [](void*) { PostPlayerControl(kPlayerNext); }, 0},
        {MAIN_CMD_KEY, 11, [](void*) { PostPlayerControl(kPlayerSeekBack); }, 1},
        {MAIN_CMD_KEY, 8, [](void*) { PostPlayerControl(kPlayerSeekForward); }, 1},
    };
    return kBindings;
}

void DeviceKeys::Bind() {
    // Without this test a second Bind would subscribe each handler again.
    if (m_bound)
        return;
    for (const Binding& b : Bindings())
        m_subscribers.Subscribe(b.kind, b.key, b.callback, this, b.filter);
    m_bound = true;
}

void DeviceKeys::Unbind() {
    if (!m_bound)
        return;
    // Entries are removed by kind and key alone, so each pair must be unique; key 8 appears twice,
    // but under different kinds.
    for (const Binding& b : Bindings())
        m_subscribers.Unsubscribe(b.kind, b.key);
    m_bound = false;
}

void DeviceKeys::OnKeyEvent(int kind, int key) {
    // The hold blocks only the wake-up. The event is still dispatched below, which is how the
    // hold-off event gets through while the hold is on.
    if (!m_state.holdOn && key != 8 && key != 27) {
        SignalUserActivity();
        bool volumeKey = key == 3 || key == 4;
        if (volumeKey && !m_state.tvOutOn && !m_state.tvOutRequested)
            NM_SetLCDOn();
    }
    m_subscribers.Dispatch(static_cast<BYTE>(kind), static_cast<BYTE>(key));
}

void DeviceKeys::OnHoldOn() {
    m_state.holdSetting = ReadHoldSetting();
    // Stored before the broadcast, so a window that reads the value on WM_HOLD_ON sees the new
    // state.
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Hold On", 1);
    if (HWND content = FindWindowW(GetProgram(Program::kContent).windowClass, nullptr)) {
        PostMessageW(content, WM_KEYDOWN, kVirtualKeyF13, 0);
        PostMessageW(content, WM_KEYUP, kVirtualKeyF13, 0);
    }
    PostMessageW(HWND_BROADCAST, WM_HOLD_ON, 0, 0);
}

void DeviceKeys::OnHoldOff() {
    m_state.holdSetting = ReadHoldSetting();
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Hold On", 0);
    PostMessageW(HWND_BROADCAST, WM_HOLD_OFF, 0, 0);
}

}  // namespace hubcore
