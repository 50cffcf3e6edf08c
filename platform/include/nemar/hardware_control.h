// The simulated hardware as devicectl and the tests drive it (folder: platform/host): the
// operations of devicehost's HardwareControl request (keys, cables, the SD card, the battery, an
// attached USB host or display), the device's power, and the record of the hardware's state that
// the ReadHardware request answers. The key codes and status bits they name are the drivers'
// own, from nemar/driver_contract.h. Programs never use it: they reach the hardware through its
// drivers.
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

// The device's picture outputs. One is live at a time: the panel, or the TV or HDMI output
// once its driver has started it; the windows go to the live one.
enum class DisplayOutput : std::uint32_t {
    Lcd = 0,   // the 800x480 panel
    Tv = 1,    // composite: 720x480 (NTSC) or 720x576 (PAL)
    Hdmi = 2,  // 720x480, 1280x720 or 1920x1080, as the transmitter's format says
};
inline constexpr std::uint32_t kDisplayOutputCount = 3;

// How long a key press lasts when the caller does not say: long enough for a watcher that
// polls every 100 ms to see it.
inline constexpr std::uint32_t kDefaultKeyPressMs = 200;

// The hardware's state as devicectl state shows it (the reply of ReadHardware, whose trailing
// data is the log of driver calls).
struct HardwareReply {
    std::uint32_t keyStatus;        // @0: BTN1: byte 2 (cable, card and hold bits)
    std::uint32_t pressedKey;       // @4: BTN1: byte 0
    std::uint32_t batteryPercent;   // @8
    std::uint32_t acLine;           // @12
    std::uint32_t backlightLevel;   // @16
    std::uint32_t backlightOn;      // @20
    std::uint32_t speakerRoute;     // @24
    std::uint32_t amplifierLevel;   // @28
    std::uint32_t spdif;            // @32
    std::uint32_t wifiOn;           // @36
    std::uint32_t tvMode;           // @40
    std::uint32_t tvStarted;        // @44
    std::uint32_t hdmiPowered;      // @48
    std::uint32_t hdmiStarted;      // @52
    std::uint32_t hdmiLinkMode;     // @56
    std::uint32_t usbHost;          // @60: host::UsbHostKind
    std::uint32_t edidBytes;        // @64: the attached display's EDID size, 0 for none
    std::uint32_t callCount;        // @68: records in the trailing call log
    std::uint32_t powerState;       // @72: host::DevicePowerState
    std::uint32_t backlightTimeoutS;  // @76: the backlight service's time-out, 0 for none
    std::uint32_t liveOutput;       // @80: host::DisplayOutput the windows go to
    std::uint32_t outputWidth;      // @84: the live output's size
    std::uint32_t outputHeight;     // @88
    std::uint32_t displayMode;      // @92: EnumDisplaySettings' number of the current mode
    std::uint32_t stereoPanel;      // @96: the 3D panel (PMU1:) on
    std::uint32_t micInputOn;       // @100: SPK1:'s microphone input switch; off: capture is silent
    std::uint32_t micGain;          // @104: the microphone's gain word (SPK_SETTING_MIC_GAIN)
};
static_assert(sizeof(HardwareReply) == 108);

// The folder of the SD card in the device root while the card is in, and where its contents
// wait in the host's run folder while it is out.
inline constexpr const char* kSdCardFolder = "SD Card";
inline constexpr const char* kSdCardStore = "run/sdcard";

}  // namespace nemar::host
