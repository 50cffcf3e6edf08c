/*
 * Turns requests for the device's hardware into control codes. Most functions prepare a small
 * input, pass it to one helper that opens the driver, sends the code and closes it, and then map
 * the three-way outcome to a BOOL, a number, a trace or nothing. Power-unit calls go through a
 * further layer that adds the traces, while the Wi-Fi adapter's power state and the display bus
 * clock use system calls instead. The model id comes from the caller and selects the brightness
 * table and the way an HDMI cable is detected. Only the audio player's last speaker level is
 * remembered here.
 */
#include "device/device_drivers.h"

#include "device/registry_helpers.h"

#include <nemar/driver_contract.h>
#include <pkfuncs.h>
#include <pm.h>
#include <winioctl.h>

#include <cstring>

namespace {

// Keeps a driver that cannot be opened apart from one that refuses the code, because callers trace
// the two differently.
enum class DriverResult { Done, NoDevice, Failed };

// How a driver is opened. The defaults, no access rights and an existing device, serve all but the
// TV-out encoder.
struct DriverOpen {
    const WCHAR* device;
    DWORD access = 0;
    DWORD disposition = OPEN_EXISTING;
};

constexpr DriverOpen kButtons{u"BTN1:"};
constexpr DriverOpen kBacklight{u"BKL1:"};
constexpr DriverOpen kSpeaker{u"SPK1:"};
constexpr DriverOpen kPmu{u"PMU1:"};
constexpr DriverOpen kTvOut{u"TVO1:", GENERIC_WRITE, OPEN_ALWAYS};

// Opens the device, sends one code, closes it.
DriverResult CallDriver(const DriverOpen& open, DWORD code, const void* in, DWORD inSize,
                        void* out, DWORD outSize) {
    // Share mode 0 asks for exclusive use, so the handle is held just for this one call.
    HANDLE device = CreateFileW(open.device, open.access, 0, nullptr, open.disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure with this value and not with null.
    if (device == INVALID_HANDLE_VALUE) return DriverResult::NoDevice;
    // DeviceIoControl needs this pointer when no OVERLAPPED is given. The count is not passed on,
    // so callers preset their output buffers where a short answer matters.
    DWORD returned = 0;
    // The cast is needed because the system call takes a non-const input pointer.
    BOOL ok = DeviceIoControl(device, code, const_cast<void*>(in), inSize, out, outSize,
                              &returned, nullptr);
    CloseHandle(device);
    return ok ? DriverResult::Done : DriverResult::Failed;
}

// The PMU wrappers' traces: "<wrapper>: INVALID_HANDLE_VALUE." and "<wrapper>: <code> Failed".
bool CallPmu(const WCHAR* wrapper, const WCHAR* codeName, DWORD code, const void* in,
             DWORD inSize, void* out, DWORD outSize) {
    switch (CallDriver(kPmu, code, in, inSize, out, outSize)) {
    case DriverResult::Done: return true;
    case DriverResult::NoDevice:
        NKDbgPrintfW(u"%s: INVALID_HANDLE_VALUE.\r\n", wrapper);
        return false;
    case DriverResult::Failed:
        NKDbgPrintfW(u"%s: %s Failed\r\n", wrapper, codeName);
        return false;
    }
    return false;
}

// Sends one 4-byte value; the parameter's own copy serves as the input buffer during the call.
bool SetPmuWord(const WCHAR* wrapper, const WCHAR* codeName, DWORD code, DWORD value) {
    return CallPmu(wrapper, codeName, code, &value, sizeof value, nullptr, 0);
}

// The status is cleared first, so bytes the driver leaves unwritten read as zero. It is meaningful
// only when the result is true.
bool ReadKeyStatus(BYTE status[kKeyStatusSize]) {
    std::memset(status, 0, kKeyStatusSize);
    return CallDriver(kButtons, IOCTL_BUTTON_READ, nullptr, 0, status, kKeyStatusSize) ==
           DriverResult::Done;
}

// The wrapper's name is passed through so that a failure is traced under the name given by the
// caller.
bool ReadSystemParams(const WCHAR* wrapper, BYTE record[kSystemParamSize]) {
    return CallPmu(wrapper, u"IOCTL_PMU_GET_SYSTEMPARAM", IOCTL_PMU_GET_SYSTEMPARAM, nullptr, 0,
                   record, kSystemParamSize);
}

// Assembles the value byte by byte, so the record needs no alignment: 01 02 00 00 gives 0x201, or
// 513. The top byte is cast before the shift because 0x80 and above would not fit a signed int.
DWORD ReadLittleEndian32(const BYTE* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<DWORD>(bytes[3]) << 24);
}

constexpr WCHAR kWiFiAdapterClass[] = u"{98C5250D-C29A-4985-AE5F-AFE5367E5006}";
constexpr WCHAR kWiFiAdapterName[] = u"AR6K_SD1";

// The power manager wants the name as class\device, here 47 characters, well within the buffer.
// PwrDeviceUnspecified first drops any state set explicitly before, then the new one is applied.
void SetWiFiAdapterPower(CEDEVICE_POWER_STATE state) {
    WCHAR name[128];
    swprintf(name, 128, u"%s\\%s", kWiFiAdapterClass, kWiFiAdapterName);
    SetDevicePower(name, POWER_NAME, PwrDeviceUnspecified);
    SetDevicePower(name, POWER_NAME, state);
}

// The row comes from the model id and the column from level 0 to 10. Level 5, for example, gives
// 24, 10, 12 or 17 from top to bottom. LCDBrightnessValue holds the row numbers, so the order must
// stay.
constexpr DWORD kBrightnessTables[4][11] = {
    {0, 4, 9, 16, 19, 24, 30, 35, 44, 49, 54},  // model 7968
    {0, 1, 3, 6, 8, 10, 12, 14, 17, 19, 21},    // models with bit 0x200
    {0, 3, 5, 7, 9, 12, 14, 17, 19, 21, 23},    // model 5417
    {0, 7, 9, 11, 14, 17, 20, 26, 31, 36, 42},  // the others
};

// Makes level 7 neutral and repeats the low four bits of the difference in all eight nibbles.
// Level 7 gives 0, level 8 gives 0x11111111, and level 6 wraps to 0xFFFFFFFF. NM_SetLCDColor
// limits the level to 14, which keeps the difference within a signed nibble, -7 to 7.
DWORD ColourWord(DWORD level) {
    DWORD nibble = (level - 7) & 0xF;
    return nibble * 0x11111111u;
}

// Maps levels 0, 5 and 10 to -25, 0 and 25, sent as a signed byte; -25 travels as 0xE7. The level
// is not limited here.
BYTE TvLevelByte(int level) {
    return static_cast<BYTE>(static_cast<signed char>(level * 5 - 25));
}

// Shared by the global form, which traces failures, and the audio player's, which does not. Both
// failures give -1.
int SendSpeakerMode(DWORD modeWord, bool trace) {
    switch (CallDriver(kSpeaker, IOCTL_SPK_WRITEDATA, &modeWord, sizeof modeWord, nullptr, 0)) {
    case DriverResult::Done: return 0;
    case DriverResult::NoDevice:
        if (trace) NKDbgPrintfW(u"Fail to Open SPK Handle.\r\n");
        return -1;
    case DriverResult::Failed:
        if (trace) NKDbgPrintfW(u"AC97::SPK Off: Can't write the SPK.\r\n");
        return -1;
    }
    return -1;
}

// Written by audioplayer::NM_SetSpeakerLevel; 0 until its first call.
DWORD g_lastSpeakerLevel = 0;

}  // namespace

// ---- Model id ----------------------------------------------------------------------------

DWORD ModelIDFromProductID(DWORD productId) {
    // The ids are tested as bits elsewhere: 0x08 is set in 4905, 5417 and 5929, and 0x200 in 4905,
    // 5929 and 7968. A new id must therefore have the right bits, not just be unique.
    switch (productId) {
    case 8705: return 4119;  // K1
    case 8709: return 4199;  // K1W
    case 8711: return 4327;  // K5
    case 8713: return 4135;  // K1S
    case 8961: return 4905;  // K3
    case 9217: return 5417;  // K2
    case 9473: return 5929;  // K4
    case 9475: return 7968;  // K6
    default: return 4103;    // K1 under the default product id 8707, and any other
    }
}

// Reads the registry on each call. Without a usable value the product id is 8707, which gives
// model 4103.
DWORD GetModelID() {
    DWORD productId = 8707;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, u"Drivers\\USB\\FunctionDrivers\\Mass_Storage_Class",
                        u"idProduct", &productId, 8707);
    return ModelIDFromProductID(productId);
}

// ---- Keys, cables and card ---------------------------------------------------------------

void NM_WaitForSDCard() {
    BYTE status[kKeyStatusSize];
    bool inserted = false;
    // Asks up to five times, 20 ms apart, so a slow or failed first reading does not count as an
    // empty slot.
    for (int attempt = 0; attempt < 5 && !inserted; ++attempt) {
        if (attempt) Sleep(20);
        inserted = ReadKeyStatus(status) && (status[kKeyStatusBitsAt] & KEYSTATUS_SDCARD);
    }
    if (!inserted) return;
    // An inserted card still has to be mounted, so its folder is polled for about three seconds.
    // The caller is not told whether it appeared.
    for (int poll = 0; poll < 100; ++poll) {
        DWORD attributes = GetFileAttributesW(u"\\SD Card");
        // INVALID_FILE_ATTRIBUTES has all bits set, so the directory test alone would accept a
        // missing path.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
        Sleep(30);
    }
}

// All bits of the mask must be set, so a mask of two keys asks whether both are down. A failed
// read counts as not pressed.
BOOL NM_GetButtonState(BYTE mask) {
    BYTE status[kKeyStatusSize];
    if (!ReadKeyStatus(status)) return FALSE;
    return (status[kKeyStatusBitsAt] & mask) == mask ? TRUE : FALSE;
}

BOOL NM_IsEarphoneAttached() { return NM_GetButtonState(KEYSTATUS_EARPHONE); }
BOOL NM_IsAVCableAttached() { return NM_GetButtonState(KEYSTATUS_AVCABLE); }

void NM_SetKeyBusy(BOOL busy) {
    // The driver gets one byte, and any nonzero BOOL becomes 1.
    BYTE flag = busy ? 1 : 0;
    CallDriver(kButtons, IOCTL_BTN_SET_BUSY, &flag, 1, nullptr, 0);
}

// ---- Backlight and panel -----------------------------------------------------------------

BOOL SetLCDOnOff(BOOL on) {
    DWORD code = on ? IOCTL_BKL_ON : IOCTL_BKL_OFF;
    switch (CallDriver(kBacklight, code, nullptr, 0, nullptr, 0)) {
    case DriverResult::Done: return TRUE;
    case DriverResult::NoDevice: NKDbgPrintfW(u"SetLCDOnOff: INVALID_HANDLE_VALUE.\r\n"); break;
    case DriverResult::Failed:
        NKDbgPrintfW(u"SetLCDOnOff: dwIOCtrlCode = 0x%X Failed\r\n", code);
        break;
    }
    return FALSE;
}

BOOL NM_SetLCDOn() { return SetLCDOnOff(TRUE); }
BOOL NM_SetLCDOff() { return SetLCDOnOff(FALSE); }

void NM_SetBKLPowerMode(DWORD mode) {
    switch (CallDriver(kBacklight, IOCTL_BKL_POWERMODE, &mode, sizeof mode, nullptr, 0)) {
    case DriverResult::Done: break;
    case DriverResult::NoDevice:
        NKDbgPrintfW(u"NM_SetBKLPowerMode: INVALID_HANDLE_VALUE.\r\n");
        break;
    case DriverResult::Failed:
        NKDbgPrintfW(u"NM_SetBKLPowerMode: IOCTL_BKL_POWERMODE(%d) Failed\r\n", mode);
        break;
    }
}

// Only a status of exactly 1 counts as on when the driver answers.
BOOL NM_GetLCDStatus() {
    DWORD status = 0;
    switch (CallDriver(kBacklight, IOCTL_BKL_STATUS, nullptr, 0, &status, sizeof status)) {
    case DriverResult::Done: return status == 1 ? TRUE : FALSE;
    case DriverResult::NoDevice: NKDbgPrintfW(u"NM_GetLCDStatus: INVALID_HANDLE_VALUE.\r\n"); break;
    case DriverResult::Failed: NKDbgPrintfW(u"NM_GetLCDStatus: IOCTL_BKL_STATUS Failed\r\n"); break;
    }
    return TRUE;  // without an answer the panel counts as on
}

DWORD LCDBrightnessValue(DWORD modelId, DWORD level) {
    if (level > 10) level = 10;  // unsigned: a negative level becomes 10 too
    // 7968 must be tested first, since it also has bit 0x200 and would otherwise take row 1.
    int table = modelId == 7968 ? 0 : (modelId & 0x200) ? 1 : modelId == 5417 ? 2 : 3;
    return kBrightnessTables[table][level];
}

BOOL NM_SetLCDBrightness(DWORD modelId, DWORD level) {
    DWORD value = LCDBrightnessValue(modelId, level);
    return CallDriver(kBacklight, IOCTL_BKL_SET, &value, sizeof value, nullptr, 0) ==
                   DriverResult::Done
               ? TRUE
               : FALSE;
}

// Levels 0 to 20 are sent as 22 to 42. A higher level is ignored, not limited as brightness is.
void NM_SetLCDContrast(DWORD level) {
    if (level > 20) return;
    DWORD value = (level + 22) & 0xFF;
    CallDriver(kBacklight, IOCTL_BKL_CONTRAST, &value, sizeof value, nullptr, 0);
}

// Each level runs from 0 to 14 with 7 neutral. One level out of range means nothing is sent, so
// the colours never change in part.
void NM_SetLCDColor(DWORD red, DWORD green, DWORD blue) {
    if (red > 14 || green > 14 || blue > 14) return;
    // Each colour fills two words, in the order red, green, blue. Levels 7, 7, 7 give six zeros.
    DWORD record[kBacklightColourWords] = {ColourWord(red),   ColourWord(red),
                                           ColourWord(green), ColourWord(green),
                                           ColourWord(blue),  ColourWord(blue)};
    CallDriver(kBacklight, IOCTL_BKL_COLOR, record, sizeof record, nullptr, 0);
}

// ---- Speaker amplifier -------------------------------------------------------------------

int NM_SetSpeakerMode(DWORD modeWord) { return SendSpeakerMode(modeWord, true); }
int NM_SetSpeakerMode0() { return NM_SetSpeakerMode(0); }
int NM_SetSpeakerMode1() { return NM_SetSpeakerMode(1); }
int NM_SetSpeakerMode2() { return NM_SetSpeakerMode(2); }
// Packs the setting's selector and its value into one mode word, as the level and widening calls
// do.
int NM_SetSPDIFOutput(BOOL on) {
    return NM_SetSpeakerMode(SpeakerModeWord(SPK_SETTING_SPDIF, on ? 1 : 0));
}

void NM_SetSpkPowerOff(BOOL wifiOn) {
    DWORD value = wifiOn ? 4 : 0;
    switch (CallDriver(kSpeaker, IOCTL_SPK_POWEROFF, &value, sizeof value, nullptr, 0)) {
    case DriverResult::Done: break;
    case DriverResult::NoDevice: NKDbgPrintfW(u"Fail to Open SPK Handle.\r\n"); break;
    case DriverResult::Failed: NKDbgPrintfW(u"Error: IOCTL_SPK_POWEROFF is failed!!\r\n"); break;
    }
}

// ---- Power-management unit ---------------------------------------------------------------

void NM_GetSerialNumber(BYTE serial[16]) {
    // The caller's buffer is written only after a successful read; on failure it keeps what it
    // held.
    BYTE record[kSystemParamSize] = {};
    if (ReadSystemParams(u"NM_GetSerialNumber", record))
        std::memcpy(serial, record + kSystemParamSerialAt, kSystemParamSerialSize);
}

// On failure both outputs keep their values, so the caller should set them beforehand.
void NM_GetBootVersion(DWORD* major, DWORD* minor) {
    BYTE record[kSystemParamSize] = {};
    if (!ReadSystemParams(u"NM_GetSerialNumber", record)) return;
    *major = ReadLittleEndian32(record + kSystemParamBootMajorAt);
    *minor = ReadLittleEndian32(record + kSystemParamBootMinorAt);
}

// 1 is also the answer on failure, so a caller cannot tell the two apart.
BYTE NM_GetBootMode() {
    BYTE mode = 1;
    if (!CallPmu(u"NM_GetBootMode", u"IOCTL_PMU_GET_BOOTMODE", IOCTL_PMU_GET_BOOTMODE, nullptr, 0,
                 &mode, 1)) {
        return 1;
    }
    return mode;
}

// The power unit switches the supply on before the adapter is told to go to D0; switching off runs
// the other way round.
void NM_SetWiFiPowerOn() {
    SetPmuWord(u"NM_SetWiFiPowerOn", u"IOCTL_PMU_SET_WIFI", IOCTL_PMU_SET_WIFI, 1);
    SetWiFiAdapterPower(D0);
}

void NM_SetWiFiPowerOff() {
    SetWiFiAdapterPower(D4);
    SetPmuWord(u"NM_SetWiFiPowerOff", u"IOCTL_PMU_SET_WIFI", IOCTL_PMU_SET_WIFI, 0);
}

// 0 when the power unit gives no answer.
DWORD NM_GetWiFiPowerState() {
    DWORD state = 0;
    CallPmu(u"NM_GetWiFiPowerState", u"IOCTL_PMU_GET_WIFI", IOCTL_PMU_GET_WIFI, nullptr, 0,
            &state, sizeof state);
    return state;
}

void NM_SetHDMIPower(BOOL on) {
    SetPmuWord(u"NM_SetHDMIPower", u"IOCTL_PMU_SET_HDMIDETECTPOWER",
               IOCTL_PMU_SET_HDMIDETECTPOWER, on ? 1 : 0);
}

void NM_SetUMSReady() {
    NKDbgPrintfW(u"NM_SetUMSReady: IOCTL_PMU_SET_UMSREADY!!\r\n");
    CallPmu(u"NM_SetUMSReady", u"IOCTL_PMU_SET_UMSREADY", IOCTL_PMU_SET_UMSREADY, nullptr, 0,
            nullptr, 0);
}

void NM_VideoClockControl(DWORD level) {
    // The level goes into the bits from 8 up with 2 in the low byte, so level 3 gives 0x302. Level
    // 0 sends a plain 0.
    DWORD value = level == 0 ? 0 : (level << 8) | 2;
    SetPmuWord(u"NM_VideoClockControl", u"IOCTL_PMU_SET_CLOCKMODE", IOCTL_PMU_SET_CLOCKMODE, value);
}

// Models without bit 0x08 just read the cable bit. The others need the detection powered, which
// blocks the caller for a second. The power stays on when a cable is found and is switched off
// again when none is.
BOOL NM_CheckHDMICableAttached(DWORD modelId) {
    if (!(modelId & 0x08)) return NM_GetButtonState(KEYSTATUS_HDMI);
    NM_SetHDMIPower(TRUE);
    Sleep(1000);  // the detection needs its power on before the cable bit is valid
    if (NM_GetButtonState(KEYSTATUS_HDMI)) return TRUE;
    NKDbgPrintfW(u"NM_CheckHDMICableAttached: HDMI Cable is NOT connected!!\r\n");
    NM_SetHDMIPower(FALSE);
    return FALSE;
}

// ---- TV-out encoder ----------------------------------------------------------------------

void NM_SetTVOutMode(DWORD mode) {
    // The mode goes out before the start code, each with its own open and close of the driver.
    CallDriver(kTvOut, IOCTL_TVO_SET_MODE, &mode, sizeof mode, nullptr, 0);
    CallDriver(kTvOut, IOCTL_TVO_START, nullptr, 0, nullptr, 0);
}

void NM_SetTVOutMode0() { NM_SetTVOutMode(0); }
void NM_SetTVOutMode288() { NM_SetTVOutMode(288); }
void NM_StopTVOut() { CallDriver(kTvOut, IOCTL_TVO_STOP, nullptr, 0, nullptr, 0); }

// Level 5 sends 0, and the level is expected to be within 0 to 10.
void NM_SetTVOutBrightness(int level) {
    BYTE value = TvLevelByte(level);
    CallDriver(kTvOut, IOCTL_TVO_SET_BRIGHTNESS, &value, 1, nullptr, 0);
}

void NM_SetTVOutContrast(int level) {
    BYTE value = TvLevelByte(level);
    CallDriver(kTvOut, IOCTL_TVO_SET_CONTRAST, &value, 1, nullptr, 0);
}

// ---- Display bus clock -------------------------------------------------------------------

void NM_SetDDIClockForHDMI(BOOL on) {
    const DWORD clock = on ? 3600000 : 2640000;
    // The same clock goes out under both subcommands, each in a freshly cleared request.
    for (DWORD subCommand : {0x2229E8u, 0x2229C4u}) {
        BYTE request[kDdiClockRequestSize] = {};
        BYTE reply[kDdiClockReplySize];
        DWORD one = 1;
        // The fields sit at byte offsets 0, 72 and 84, and the rest stays zero. Copying the bytes
        // avoids alignment demands on the buffer.
        std::memcpy(request, &subCommand, 4);
        std::memcpy(request + 72, &one, 4);
        std::memcpy(request + 84, &clock, 4);
        KernelIoControl(IOCTL_HAL_SET_DDI_CLOCK, request, sizeof request, reply, sizeof reply,
                        nullptr);
    }
    NKDbgPrintfW(u"NM_SetDDIClockForHDMI - DDI Bus Clock = %ld\r\n", static_cast<long>(clock));
}

// ---- The players' own forms --------------------------------------------------------------

namespace audioplayer {

// Uses the same control code as the global form but sends two bytes where that one sends a 4-byte
// word.
void NM_SetBKLPowerMode(BYTE mode, BYTE subMode) {
    BYTE input[2] = {mode, subMode};
    switch (CallDriver(kBacklight, IOCTL_BKL_POWERMODE, input, 2, nullptr, 0)) {
    case DriverResult::Done: break;
    case DriverResult::NoDevice:
        NKDbgPrintfW(u"NM_SetBKLPowerMode: INVALID_HANDLE_VALUE.\r\n");
        break;
    case DriverResult::Failed:
        NKDbgPrintfW(u"NM_SetBKLPowerMode: IOCTL_BKL_POWERMODE(%u - %u) Failed\r\n", mode, subMode);
        break;
    }
}

// Inside this namespace the unqualified name means this silent form, so the two functions below do
// not trace either.
int NM_SetSpeakerMode(DWORD modeWord) { return SendSpeakerMode(modeWord, false); }

void NM_SetSpeakerLevel(DWORD level) {
    if (level > SPK_LAST_LEVEL) level = SPK_LAST_LEVEL;
    // Stored after limiting and before sending, so LastSpeakerLevel gives the level asked for
    // within the range, even if the driver fails.
    g_lastSpeakerLevel = level;
    NM_SetSpeakerMode(SpeakerModeWord(SPK_SETTING_LEVEL, level));
}

void NM_SetStereoWidening(DWORD level) {
    if (level > SPK_LAST_WIDENING) level = SPK_LAST_WIDENING;
    NM_SetSpeakerMode(SpeakerModeWord(SPK_SETTING_WIDENING, level));
}

DWORD LastSpeakerLevel() { return g_lastSpeakerLevel; }

}  // namespace audioplayer

namespace videoplayer {

// The :: picks the global form, so a failure is traced here. On is sent as widening level 10, off
// as 0.
void NM_SetStereoWidening(BOOL stereo3D) {
    ::NM_SetSpeakerMode(SpeakerModeWord(SPK_SETTING_WIDENING, stereo3D ? 10 : 0));
}

}  // namespace videoplayer
