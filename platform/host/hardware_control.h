// The operations of the HardwareControl request: what devicectl and tests change on the
// simulated device (keys, cables, the SD card, the battery, an attached USB host or display),
// and the bits and values the drivers report for them.
#pragma once

#include <cstdint>

namespace nemar::host {

enum class HardwareOp : std::uint32_t {
    PressKey = 1,     // value: HardwareKey; extra: milliseconds the key stays down (0: 200)
    SetHold = 2,      // value: 1 on, 0 off
    Plug = 3,         // value: one KeyStatus cable or card bit; extra: 1 plugged, 0 unplugged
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

// BTN1: byte 0, the key being pressed.
enum class HardwareKey : std::uint32_t {
    None = 0,
    Power = 1,
    VolumeUp = 3,
    VolumeDown = 4,
};

// BTN1: byte 2, the status bits.
namespace KeyStatus {
inline constexpr std::uint32_t Earphone = 0x01;
inline constexpr std::uint32_t Hdmi = 0x02;
inline constexpr std::uint32_t SdCard = 0x04;
inline constexpr std::uint32_t AvCable = 0x08;
inline constexpr std::uint32_t Usb = 0x20;
inline constexpr std::uint32_t Hold = 0x40;
}  // namespace KeyStatus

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

// The battery level at or below which the power status says low, and critical.
inline constexpr std::uint32_t kBatteryLowPercent = 10;
inline constexpr std::uint32_t kBatteryCriticalPercent = 5;

// Calls on the power manager's connection ("PM"): a device power request (the state word,
// then the device's name in UTF-16; recorded only), and the battery's status, answered as two
// words {percent, 1 when on external power}.
namespace PowerManagerCode {
inline constexpr std::uint32_t SetDevicePower = 1;
inline constexpr std::uint32_t PowerStatus = 2;
// In: the state word and the device's name (UTF-16); out: the requirement's number (4 bytes).
inline constexpr std::uint32_t SetPowerRequirement = 3;
// In: the requirement's number.
inline constexpr std::uint32_t ReleasePowerRequirement = 4;
}  // namespace PowerManagerCode
inline constexpr std::uint32_t kPowerStatusBytes = 8;

// The folder of the SD card in the device root while the card is in, and where its contents
// wait in the host's run folder while it is out.
inline constexpr const char* kSdCardFolder = "SD Card";
inline constexpr const char* kSdCardStore = "run/sdcard";

}  // namespace nemar::host
