// The device's driver contract (folders: platform/host/devicehost, which plays the drivers and
// the panel, and platform/devices, which carries the calls there): the control codes of the
// stream drivers (BTN1:, BKL1:, SPK1:, PMU1:, TVO1:, HDM1:, I2C1:, UFN1:), the records they
// take and give, the key codes and status bits of the key driver, the power manager's own
// codes, and the phases of a touch on the panel. Programs, common/, the outside libraries,
// devicectl and the tests take every code and layout from here; none is written anywhere else.
// The kernel's HAL code (KernelIoControl) is in <pkfuncs.h>.
//
// Records are little-endian; "@n" is a byte offset. A call whose buffer is shorter than its
// record fails with ERROR_INVALID_PARAMETER.
#pragma once

#include <windef.h>

#include <cstddef>
#include <cstdint>

// ---- BTN1: keys, hold switch, cable and card bits, vibration motor ---------------------------

#define IOCTL_BUTTON_READ 0x80001000   // out: the key status record (10 bytes, or the first 2)
#define IOCTL_BTN_VIBRATE 0x80001004   // in: 4 bytes, the motor's on time in ms
#define IOCTL_BTN_SET_BUSY 0x80001007  // in: 1 byte, 1 while the shell switches modes, else 0

// The key status record, IOCTL_BUTTON_READ's output:
//   @0 1  the key being pressed (KEYCODE_*)
//   @1 1  unused
//   @2 1  status bits (KEYSTATUS_*)
//   @3 7  unused
// A caller that wants only the key reads the first 2 bytes.
inline constexpr DWORD kKeyStatusSize = 10;
inline constexpr std::size_t kKeyStatusKeyAt = 0;
inline constexpr std::size_t kKeyStatusBitsAt = 2;
inline constexpr DWORD kKeyStatusShortestRead = 2;

// Key codes (byte 0).
#define KEYCODE_NONE 0
#define KEYCODE_POWER 1
#define KEYCODE_VOLUP 3
#define KEYCODE_VOLDOWN 4

// Status bits (byte 2).
#define KEYSTATUS_EARPHONE 0x01  // earphone plugged
#define KEYSTATUS_HDMI 0x02      // HDMI cable attached
#define KEYSTATUS_SDCARD 0x04    // SD card present
#define KEYSTATUS_AVCABLE 0x08   // composite TV-out cable attached
#define KEYSTATUS_USB 0x20       // USB cable attached
#define KEYSTATUS_HOLD 0x40      // hold switch on

// ---- BKL1: the panel's backlight ------------------------------------------------------------

#define IOCTL_BKL_SET 0x80005001        // in: 4 bytes, the driver's brightness value
#define IOCTL_BKL_ON 0x80005002         // no data
#define IOCTL_BKL_OFF 0x80005003        // no data
#define IOCTL_BKL_STATUS 0x80005004     // out: 4 bytes, 1 when the panel is on
#define IOCTL_BKL_POWERMODE 0x80005005  // in: @0 the mode, @1 a sub-mode (4 or 2 bytes)
#define IOCTL_BKL_COLOR 0x80005006      // in: the colour record
#define IOCTL_BKL_CONTRAST 0x80005007   // in: 4 bytes, (level + 22) & 0xFF

// The colour record: six 32-bit words, red, red, green, green, blue, blue.
inline constexpr std::size_t kBacklightColourWords = 6;
inline constexpr DWORD kBacklightColourSize = kBacklightColourWords * 4;
inline constexpr DWORD kBacklightPowerModeShortest = 2;

// ---- SPK1: the speaker amplifier and the microphone -----------------------------------------

#define IOCTL_SPK_WRITEDATA 0x80002001  // in: a speaker mode word (4 bytes)
#define IOCTL_SPK_MIC_INPUT 0x80002002  // in: 4 bytes, SPK_MIC_ON or SPK_MIC_OFF
#define IOCTL_SPK_POWEROFF 0x80002004   // in: 4 bytes, 4 when WiFi is on, else 0

// A speaker mode word: the top byte says which setting the low 24 bits carry.
inline constexpr unsigned kSpeakerSettingShift = 24;
inline constexpr DWORD kSpeakerValueMask = 0x00FFFFFF;
#define SPK_SETTING_ROUTE 0x00     // 0 speaker off, 1 automatic by the earphone jack, 2 on
#define SPK_SETTING_SPDIF 0x01     // bit 0: the S/PDIF output on
#define SPK_SETTING_LEVEL 0x02     // the amplifier level, 0..SPK_LAST_LEVEL
#define SPK_SETTING_WIDENING 0x04  // the stereo widening, 0..SPK_LAST_WIDENING
#define SPK_SETTING_MIC_GAIN 0x20  // the microphone's gain
#define SPK_LAST_ROUTE 2
#define SPK_LAST_LEVEL 24
#define SPK_LAST_WIDENING 15
#define SPK_MIC_ON 0
#define SPK_MIC_OFF 3

inline constexpr DWORD SpeakerModeWord(DWORD setting, DWORD value) {
    return setting << kSpeakerSettingShift | (value & kSpeakerValueMask);
}

// ---- PMU1: the power management unit --------------------------------------------------------

#define IOCTL_PMU_GET_BOOTMODE 0x8000300E         // out: 1 byte, 2 after an alarm wake
#define IOCTL_PMU_GET_SYSTEMPARAM 0x80003011      // out: the system parameter record
#define IOCTL_PMU_SET_CLOCKMODE 0x80003013        // in: 4 bytes, the video decoder's clock
#define IOCTL_PMU_SET_WIFI 0x80003015             // in: 4 bytes, 1 on, 0 off
#define IOCTL_PMU_GET_WIFI 0x80003016             // out: 4 bytes, nonzero when on
#define IOCTL_PMU_SET_STEREO_PANEL 0x80003017     // in: 4 bytes, 1 on, 0 off
#define IOCTL_PMU_SET_HDMIDETECTPOWER 0x80003018  // in: 4 bytes, 1 on, 0 off
#define IOCTL_PMU_SET_UMSREADY 0x8000301A         // no data: the storage is ready for a host

// The system parameter record, IOCTL_PMU_GET_SYSTEMPARAM's output (128 bytes):
//   @80  16  the serial number, as stored
//   @108 4   the boot loader's major version
//   @112 4   the boot loader's minor version
// The other bytes are not used.
inline constexpr DWORD kSystemParamSize = 128;
inline constexpr std::size_t kSystemParamSerialAt = 80;
inline constexpr std::size_t kSystemParamSerialSize = 16;
inline constexpr std::size_t kSystemParamBootMajorAt = 108;
inline constexpr std::size_t kSystemParamBootMinorAt = 112;

// ---- TVO1: the composite TV output ----------------------------------------------------------

#define IOCTL_TVO_SET_MODE 0x00223AC0        // in: 4 bytes, the TV-out mode
#define IOCTL_TVO_START 0x00223AC4           // no data
#define IOCTL_TVO_STOP 0x00223AC8            // no data
#define IOCTL_TVO_SET_BRIGHTNESS 0x00223AD0  // in: 1 signed byte, level * 5 - 25
#define IOCTL_TVO_SET_CONTRAST 0x00223AD4    // in: 1 signed byte, level * 5 - 25

// ---- HDM1: the HDMI transmitter and the overlay plane ---------------------------------------
// Every code but the power calls needs the transmitter powered (else ERROR_NOT_READY).

#define IOCTL_HDMI_POWER_UP 0x00006828
#define IOCTL_HDMI_POWER_DOWN 0x00006829
#define IOCTL_HDMI_POWER_STATE 0x80046828  // out: 4 bytes, nonzero when powered
#define IOCTL_HDMI_PHY_READY 0x80016800    // out: 1 byte
#define IOCTL_HDMI_START 0x00006800
#define IOCTL_HDMI_STOP 0x00006801
#define IOCTL_HDMI_AFTER_STOP 0x00006832
#define IOCTL_HDMI_AFTER_START 0x00006833
#define IOCTL_HDMI_AUDIO_PORT_RESET 0x00006808     // sent when the audio port word is 0
#define IOCTL_HDMI_AUDIO_PACKET_RESET 0x00006100   // for PCM on input port 0
#define IOCTL_HDMI_SET_OVERLAY_SIZE 0x00006834     // in: 8 bytes, width and height
#define IOCTL_HDMI_SET_OVERLAY_ADDRESS 0x00006835  // in: 4 bytes
// Parameters: each keeps its last input. The size is the input's bytes.
#define IOCTL_HDMI_COLOUR_SPACE 0x40046800        // 4
#define IOCTL_HDMI_COLOUR_DEPTH 0x40046801        // 4
#define IOCTL_HDMI_LINK_MODE 0x40046802           // 4: 1 HDMI, 0 DVI
#define IOCTL_HDMI_FORMAT_WORDS 0x40286803        // kHdmiFormatWordsSize: the format's timing
#define IOCTL_HDMI_PIXEL_RANGE 0x40046805         // 4
#define IOCTL_HDMI_AUDIO_PORT_WORD 0x40046807     // 4
#define IOCTL_HDMI_AUDIO_RATE_2 0x40046808        // 4
#define IOCTL_HDMI_AUDIO_CHANNELS_2 0x40046809    // 4
#define IOCTL_HDMI_SPEAKER_ALLOCATION 0x4004680A  // 4
#define IOCTL_HDMI_PIXEL_ASPECT 0x40046814        // 4
#define IOCTL_HDMI_LCDC_TIMING_NEW 0x4090681E     // kLcdcTimingSize: the newer controller driver
#define IOCTL_HDMI_LCDC_TIMING_OLD 0x405C681E     // kLcdcTimingSize: 92 meaningful bytes, padded
#define IOCTL_HDMI_AUDIO_INPUT_PORT 0x40046100    // 4
#define IOCTL_HDMI_AUDIO_RATE 0x40046101          // 4
#define IOCTL_HDMI_AUDIO_CODED 0x40046102         // 4
#define IOCTL_HDMI_AUDIO_CHANNELS 0x40046103      // 4
#define IOCTL_HDMI_AUDIO_SAMPLE_WORD 0x40046104   // 4
#define IOCTL_HDMI_AUDIO_BLOCK 0x400C6105         // kHdmiAudioBlockSize: three words
#define IOCTL_HDMI_AUDIO_CODED_PORT_1 0x40046106  // 4
inline constexpr DWORD kHdmiParameterWordSize = 4;
inline constexpr DWORD kHdmiFormatWordsSize = 40;
inline constexpr DWORD kLcdcTimingSize = 144;
inline constexpr DWORD kHdmiAudioBlockSize = 12;
inline constexpr DWORD kHdmiOverlayDimensionsSize = 8;  // width, height

// ---- I2C1: the I2C bus ----------------------------------------------------------------------
// Programs fill the native transfer record, whose two buffers are addresses in the caller's
// process; platform/devices carries it to the driver in the flat form below (the addresses
// cannot cross a process) and copies the bytes read back into the caller's buffer.

#define IOCTL_I2C_READ 0x00222FDC      // in: the transfer; the bytes read go to its readBuffer
#define IOCTL_I2C_TRANSFER 0x00222FE0  // in: the transfer (a write)

#define I2C_KIND_PHY 0  // a write on the HDMI PHY's bus
#define I2C_KIND_READ 2
#define I2C_KIND_WRITE 4

// Bus channels and 8-bit device addresses.
#define I2C_CHANNEL_DDC 3              // the attached display's data channel
#define I2C_CHANNEL_HDMI_PHY 5         // the HDMI transmitter's PHY
#define I2C_ADDRESS_EDID_SEGMENT 0x60  // E-DDC segment pointer (EDID blocks 2 and 3)
#define I2C_ADDRESS_EDID_WRITE 0xA0    // sets the offset to read from
#define I2C_ADDRESS_EDID_READ 0xA1     // reads from the offset, inside its 256-byte segment
#define I2C_ADDRESS_HDMI_PHY 0x70      // a write: the first byte is the register
inline constexpr std::size_t kEdidSegmentSize = 256;

struct I2C_TRANSFER_DESCRIPTOR {
    BYTE address;   // the 8-bit device address
    BYTE channel;   // I2C_CHANNEL_*
    BYTE kind;      // I2C_KIND_*
    BYTE reserved;  // 0
    DWORD writeLength;
    DWORD readLength;
    const BYTE* writeData;
    BYTE* readBuffer;
    DWORD timeout;  // milliseconds (100)
};

// The flat form a driver receives as input: these 24 bytes, then the writeLength bytes to
// write. A read answers with readLength bytes as output.
inline constexpr DWORD kI2cFlatHeaderBytes = 24;
struct I2C_FLAT_HEADER {
    BYTE address;       // @0
    BYTE channel;       // @1
    BYTE kind;          // @2
    BYTE reserved;      // @3
    DWORD writeLength;  // @4
    DWORD readLength;   // @8
    DWORD unused[2];    // @12: where the native record holds the two addresses; 0
    DWORD timeout;      // @20
};
static_assert(sizeof(I2C_FLAT_HEADER) == kI2cFlatHeaderBytes);

// ---- UFN1: the USB function client ----------------------------------------------------------
// Opened with kUsbFunctionAccess (the bus namespace access).

#define IOCTL_UFN_GET_CLIENT_DATA_BUFFER_SIZE 0x00220004  // no data
#define IOCTL_UFN_ENUMERATE_AVAILABLE_CLIENTS 0x00220008  // out: the next UFN_CLIENT_INFO
#define IOCTL_UFN_GET_CURRENT_CLIENT 0x0022000C           // out: UFN_CLIENT_INFO (below)
#define IOCTL_UFN_CHANGE_CURRENT_CLIENT 0x00220010        // in: UFN_CLIENT_NAME
// IOCTL_UFN_GET_CURRENT_CLIENT fails with ERROR_NOT_READY while no host has enumerated the
// device (a cable with nothing behind it, a charger).

inline constexpr DWORD kUsbFunctionAccess = 0x100;

struct UFN_CLIENT_INFO {
    WCHAR szName[128];         // @0
    WCHAR szDescription[250];  // @256
};
static_assert(sizeof(UFN_CLIENT_INFO) == 756);

struct UFN_CLIENT_NAME {
    WCHAR szName[128];  // NUL-filled
};
static_assert(sizeof(UFN_CLIENT_NAME) == 256);

// The clients the driver lists, by the name a change asks for (matched without regard to case).
inline constexpr WCHAR kUfnMassStorageClient[] = u"Mass_Storage_Class";
inline constexpr WCHAR kUfnMtpClient[] = u"MtpClient";
inline constexpr WCHAR kUfnSerialClient[] = u"Serial_Class";

// ---- DSS1: the display sub-system (an overlay channel of the display controller) ------------
// Every request carries a DSS_REQUEST as input; its argument words lie in the caller's memory.
#define IOCTL_DSS_SOURCE_PLANES 0x00223EB0  // 3: Y, U, V physical addresses
#define IOCTL_DSS_LINE_OFFSETS 0x00223EB4   // 2: Y and chroma line offsets
#define IOCTL_DSS_BLEND_MODE 0x00223EB8     // 1: (0); sub 1 showing, 0 at teardown
#define IOCTL_DSS_GROUP_ENABLE 0x00223EBC   // 1: (e); sub as e
#define IOCTL_DSS_GROUP_COLOUR 0x00223EC0   // 3: (255, 255, 255)
#define IOCTL_DSS_GROUP_RANGE 0x00223EC4    // 3: (16, 0, 16)
#define IOCTL_DSS_DEPTH 0x00223EC8          // 1: (24)
#define IOCTL_DSS_PLACE 0x00223ECC          // 4: x, y, width, height
#define IOCTL_DSS_BLEND_LEVEL 0x00223ED0    // 1: (255)
#define IOCTL_DSS_ENABLE 0x00223ED4         // 1: 1 on, 0 off
#define IOCTL_DSS_PATH_SELECT 0x00223EE8    // 1: (1)
#define IOCTL_DSS_PATH_CONFIG 0x00223EEC    // 4: the first 3
#define IOCTL_DSS_PIXEL_FORMAT 0x00223F50   // 1: the format (13: YUV 4:2:0 planes)
#define IOCTL_DSS_CLEAR 0x00223F58          // 3: 0, 0, 0
// The channel information: read with no input and its kDssChannelInfoBytes as the output,
// written with a request whose argument words are the information.
#define IOCTL_DSS_CHANNEL_INFO 0x00223F5C

// Every request code of the channel.
inline constexpr DWORD kDssRequestCodes[] = {
    IOCTL_DSS_SOURCE_PLANES, IOCTL_DSS_LINE_OFFSETS, IOCTL_DSS_BLEND_MODE,
    IOCTL_DSS_GROUP_ENABLE,  IOCTL_DSS_GROUP_COLOUR, IOCTL_DSS_GROUP_RANGE,
    IOCTL_DSS_DEPTH,         IOCTL_DSS_PLACE,        IOCTL_DSS_BLEND_LEVEL,
    IOCTL_DSS_ENABLE,        IOCTL_DSS_PATH_SELECT,  IOCTL_DSS_PATH_CONFIG,
    IOCTL_DSS_PIXEL_FORMAT,  IOCTL_DSS_CLEAR,        IOCTL_DSS_CHANNEL_INFO,
};

struct DSS_REQUEST {
    DWORD channel;  // 1
    DWORD sub;
    DWORD count;    // argument words
    DWORD* args;
};
inline constexpr DWORD kDssChannelInfoBytes = 356;
// The flat form a driver receives as input: channel, sub and count, then the count argument
// words the request's address points to (at most the channel information's words).
inline constexpr DWORD kDssFlatHeaderBytes = 12;
inline constexpr DWORD kDssMaxArguments = kDssChannelInfoBytes / 4;
// The channel information's first word.
inline constexpr DWORD kDssConfigTvMode = 1u << 7;
inline constexpr DWORD kDssConfigProgressive = 1u << 8;
inline constexpr DWORD kDssConfigUpdate = 1u << 31;
// IOCTL_DSS_PIXEL_FORMAT's value for YUV 4:2:0 in three planes, the one format the channel shows.
inline constexpr DWORD kDssFormatYuv420 = 13;

// ---- HAL: the display bus clock (KernelIoControl with IOCTL_HAL_SET_DDI_CLOCK) ---------------

inline constexpr DWORD kDdiClockRequestSize = 112;  // @0 sub-command, @72 1, @84 the clock
inline constexpr DWORD kDdiClockReplySize = 328;    // not read

// ---- PM: the power manager's pseudo-device --------------------------------------------------
// Reached only by the platform's own power calls (<pm.h>), never opened by a program.

namespace nemar {

namespace PowerManagerCode {
// In: the state word, then the device's name (UTF-16). Recorded only.
inline constexpr std::uint32_t SetDevicePower = 1;
// Out: the power status record below.
inline constexpr std::uint32_t PowerStatus = 2;
// In: the state word and the device's name (UTF-16); out: the requirement's number (4 bytes).
inline constexpr std::uint32_t SetPowerRequirement = 3;
// In: the requirement's number.
inline constexpr std::uint32_t ReleasePowerRequirement = 4;
}  // namespace PowerManagerCode

// The power status record: @0 the battery's percent, @4 1 on external power.
inline constexpr std::uint32_t kPowerStatusBytes = 8;
// The battery level at or below which the power status says low, and critical.
inline constexpr std::uint32_t kBatteryLowPercent = 10;
inline constexpr std::uint32_t kBatteryCriticalPercent = 5;

// ---- The panel's touch screen ---------------------------------------------------------------
// The phase of a touch as the panel reports it (devicectl tap, the panel's window, tests) and
// as devicehost hands it to the program whose window is touched.
enum class TouchPhase : std::uint32_t { Down = 0, Move = 1, Up = 2 };

}  // namespace nemar
