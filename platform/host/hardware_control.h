// The operations of the HardwareControl request: what devicectl and tests change on the
// simulated device (keys, cables, the SD card, the battery, an attached USB host or display),
// and the device's power as ReadHardware reports it. The key codes and status bits they name
// are the drivers' own, from nemar/driver_contract.h.
#pragma once

#include <nemar/driver_contract.h>

#include <cstdint>

namespace nemar::host {

enum class HardwareOp : std::uint32_t {
    PressKey = 1,     // value: a KEYCODE_*; extra: milliseconds the key stays down (0: 200)
    SetHold = 2,      // value: 1 on, 0 off
    Plug = 3,         // value: one KEYSTATUS_* cable or card bit; extra: 1 plugged, 0 unplugged
    SetUsbHost = 4,   // value: UsbHostKind
    SetBattery = 5,   // value: percent 0..100; extra: 1 on external power
    AttachDisplay = 6,  // trailing: the display's EDID (128..512 bytes, whole blocks); none detaches
    PowerOn = 7,        // boots a device that was powered off, wakes a suspended one
};

// The device's power as devicectl state shows it.
enum class DevicePowerState : std::uint32_t {
    On = 0,
    UserIdle = 1,   // the activity timer ran out; the programs still run
    Suspended = 2,  // the programs are paused until a wake key or an alarm
    Off = 3,        // the programs were ended; devicectl start or the power key boots again
};

// The USB host attached to the cable; it selects the USB function client that serves it.
enum class UsbHostKind : std::uint32_t {
    None = 0,
    MassStorage = 1,
    Mtp = 2,
    Serial = 3,
};

// How long a key press lasts when the caller does not say: long enough for a watcher that
// polls every 100 ms to see it.
inline constexpr std::uint32_t kDefaultKeyPressMs = 200;

// The folder of the SD card in the device root while the card is in, and where its contents
// wait in the host's run folder while it is out.
inline constexpr const char* kSdCardFolder = "SD Card";
inline constexpr const char* kSdCardStore = "run/sdcard";

}  // namespace nemar::host
