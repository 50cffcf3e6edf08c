// The simulated device's hardware as its drivers see it: keys and cables, battery, backlight,
// speaker amplifier, power unit, TV and HDMI outputs, the HDMI PHY and attached display, and
// the USB function client. devicehost owns one; the drivers (one file each, *_driver.cpp)
// read and change it.
#pragma once

#include <nemar/hardware_control.h>

#include <nemar/driver_contract.h>
#include <windef.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace nemar::host {

// A device held at a power state by a program (SetPowerRequirement).
struct PowerRequirement {
    std::uint32_t pid = 0;
    std::u16string device;
    std::int32_t state = 0;  // D0..D4
};

struct HardwareState {
    using Clock = std::chrono::steady_clock;

    // BTN1:
    std::uint32_t key = KEYCODE_NONE;
    Clock::time_point keyReleasedAt{};
    bool keyPressUnread = false;  // no BTN1 read has reported the last press yet
    std::uint32_t keyStatus = 0;  // KEYSTATUS_* bits
    bool buttonsBusy = false;
    std::uint32_t vibrationMs = 0;
    // The model powers HDMI cable detection on its own: the HDMI bit reads clear while
    // hdmiDetectPower is off.
    bool hdmiDetectionHasOwnPower = false;

    // Battery and charger.
    std::uint32_t batteryPercent = 100;
    bool acLine = false;

    // BKL1:
    std::uint32_t backlightLevel = 0;
    bool backlightOn = true;
    std::uint32_t backlightSwitches = 0;  // IOCTL_BKL_ON and IOCTL_BKL_OFF calls so far
    std::uint8_t backlightMode = 0;
    std::uint8_t backlightSubMode = 0;
    std::array<std::uint32_t, kBacklightColourWords> colourTrim{};
    std::uint32_t contrast = 0;

    // SPK1:
    std::uint32_t speakerRoute = 1;  // automatic by jack
    std::uint32_t spdif = 0;
    std::uint32_t amplifierLevel = 0;
    std::uint32_t stereoWidening = 0;
    std::uint32_t micGain = 0;
    bool micOn = true;  // capture is heard until a program switches the input off
    bool amplifierOff = false;

    // PMU1:
    std::uint8_t bootMode = 0;  // 2 after an alarm wake
    std::string serial = "NMR0000000000001";
    std::uint32_t bootLoaderMajor = 1;
    std::uint32_t bootLoaderMinor = 0;
    bool wifiOn = false;
    std::uint32_t decoderClockMode = 0;
    bool stereoPanel = false;
    bool hdmiDetectPower = false;
    bool storageReady = false;

    // TVO1:
    std::uint32_t tvMode = 0;
    bool tvStarted = false;
    std::int8_t tvBrightness = 0;
    std::int8_t tvContrast = 0;

    // HDM1: the transmitter; every parameter call keeps its last input by code.
    bool hdmiPowered = false;
    bool hdmiStarted = false;
    std::map<DWORD, std::vector<BYTE>> hdmiParameters;
    std::uint32_t overlayWidth = 0;
    std::uint32_t overlayHeight = 0;
    std::uint32_t overlayAddress = 0;

    // DSS1: overlay channel 1 as the display sub-system was last told of it.
    struct DssChannel {
        std::array<std::uint32_t, 3> planes{};  // Y, U, V physical addresses
        std::array<std::uint32_t, 4> place{};   // x, y, width, height on the output
        std::array<std::uint32_t, 2> lineOffsets{};  // Y and chroma bytes per line
        std::uint32_t format = 0;
        bool enabled = false;
        std::array<std::uint32_t, kDssChannelInfoBytes / 4> info{};
        // Grows when what the channel shows must be taken again: its enable changed, or the
        // program wrote the information (its update after setting the channel up).
        std::uint32_t updates = 0;
    } dss;

    // I2C1: the attached display's EDID on the DDC (channel 3), and the PHY (channel 5).
    std::vector<BYTE> edid;
    std::uint32_t ddcSegment = 0;
    std::uint32_t ddcOffset = 0;
    std::array<BYTE, 256> phyRegisters{};

    // PM: the power requirements programs hold, by number.
    std::map<std::uint32_t, PowerRequirement> powerRequirements;
    std::uint32_t nextRequirement = 1;

    // UFN1:
    std::u16string usbClient = kUfnSerialClient;
    UsbHostKind usbHost = UsbHostKind::None;

    // A program holds the backlight on (BKL1: at D0..D2).
    bool BacklightHeld() const {
        for (const auto& [id, requirement] : powerRequirements)
            if (requirement.device == u"BKL1:" && requirement.state <= 2)
                return true;
        return false;
    }

    // The key, cable and card bits a program reads now.
    std::uint32_t SensedKeyStatus() const {
        if (hdmiDetectionHasOwnPower && !hdmiDetectPower)
            return keyStatus & ~std::uint32_t{KEYSTATUS_HDMI};
        return keyStatus;
    }

    // The key pressed now (a timed press ends by itself).
    std::uint32_t PressedKey() const { return Clock::now() < keyReleasedAt ? key : KEYCODE_NONE; }
    // What a BTN1 read reports: the key pressed now, or a press that ended before any read saw
    // it. A program polling the keys is not always scheduled within a press of 200 ms on a
    // loaded host; a finger on the device's key lasts until the poll has seen it.
    std::uint32_t ReadKey() {
        const std::uint32_t read = keyPressUnread ? key : PressedKey();
        keyPressUnread = false;
        return read;
    }
};

// What one open of a driver keeps between its calls.
struct DriverOpen {
    std::u16string device;
    std::uint32_t ownerPid = 0;
    std::uint32_t nextClient = 0;  // UFN1: client enumeration
};

// A driver answers one DeviceIoControl: `out` comes sized to the caller's buffer and is cut
// to what the driver answers. Returns 0 or the Windows error of the call.
using DriverFunction = DWORD (*)(HardwareState& state, DriverOpen& open, DWORD code,
                                 std::span<const BYTE> in, std::vector<BYTE>& out);

// The driver of a device name ("BTN1:", "HAL", "PM"), or null when devicehost plays none.
DriverFunction FindDriver(std::u16string_view device);

// The USB function client that serves a kind of host ("Mass_Storage_Class", ...).
std::u16string_view UsbClientFor(UsbHostKind host);

DWORD ButtonsDriver(HardwareState&, DriverOpen&, DWORD, std::span<const BYTE>, std::vector<BYTE>&);
DWORD BacklightDriver(HardwareState&, DriverOpen&, DWORD, std::span<const BYTE>, std::vector<BYTE>&);
DWORD SpeakerDriver(HardwareState&, DriverOpen&, DWORD, std::span<const BYTE>, std::vector<BYTE>&);
DWORD PowerUnitDriver(HardwareState&, DriverOpen&, DWORD, std::span<const BYTE>, std::vector<BYTE>&);
DWORD TvOutDriver(HardwareState&, DriverOpen&, DWORD, std::span<const BYTE>, std::vector<BYTE>&);
DWORD HdmiDriver(HardwareState&, DriverOpen&, DWORD, std::span<const BYTE>, std::vector<BYTE>&);
DWORD DssDriver(HardwareState&, DriverOpen&, DWORD, std::span<const BYTE>, std::vector<BYTE>&);
DWORD I2cDriver(HardwareState&, DriverOpen&, DWORD, std::span<const BYTE>, std::vector<BYTE>&);
DWORD UsbFunctionDriver(HardwareState&, DriverOpen&, DWORD, std::span<const BYTE>, std::vector<BYTE>&);
DWORD HalDriver(HardwareState&, DriverOpen&, DWORD, std::span<const BYTE>, std::vector<BYTE>&);
DWORD PowerManagerDriver(HardwareState&, DriverOpen&, DWORD, std::span<const BYTE>, std::vector<BYTE>&);

}  // namespace nemar::host
