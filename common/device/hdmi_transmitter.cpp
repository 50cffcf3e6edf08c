#include "device/hdmi_transmitter.h"

#include "device/edid_api.h"
#include "device/hdmi_tables.h"
#include "device/i2c_channel.h"

#include <vector>

namespace {

enum : DWORD {
    kPowerUp = 0x00006828,
    kPowerState = 0x80046828,
    kPowerDown = 0x00006829,
    kStartOutput = 0x00006800,
    kStopOutput = 0x00006801,
    kAfterStop = 0x00006832,
    kAfterStart = 0x00006833,
    kAudioPortReset = 0x00006808,
    kAudioPacketReset = 0x00006100,
    kColourSpace = 0x40046800,
    kColourDepth = 0x40046801,
    kLinkMode = 0x40046802,
    kFormatWords = 0x40286803,
    kPixelRange = 0x40046805,
    kAudioPortWord = 0x40046807,
    kAudioRate2 = 0x40046808,
    kAudioChannels2 = 0x40046809,
    kSpeakerAllocation = 0x4004680A,
    kPixelAspect = 0x40046814,
    kLcdcTimingNew = 0x4090681E,
    kLcdcTimingOld = 0x405C681E,
    kPhyReady = 0x80016800,
    kAudioInputPort = 0x40046100,
    kAudioRate = 0x40046101,
    kAudioCoded = 0x40046102,
    kAudioChannels = 0x40046103,
    kAudioSampleWord = 0x40046104,
    kAudioBlock = 0x400C6105,
    kAudioCodedPort1 = 0x40046106,
};

constexpr BYTE kPhyAddress = 0x70;
constexpr BYTE kHdmiPhyChannel = 5;

struct SetupFormat {
    int resolutionId;
    std::int32_t aspect;
};
constexpr SetupFormat kSetupFormats[4] = {{1, 0}, {2, 1}, {3, 1}, {9, 1}};
constexpr HDMIAudioParams kSetupAudio{0, 0, 1, 2, 1, 0, {0, 0, 2}};

// The program's transmitter: its handle, which display-controller driver it talks to, and the
// PHY's I2C channel.
struct Transmitter {
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool newerLcdcDriver = false;
    I2cChannel phy{kHdmiPhyChannel};

    bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }

    bool Send(DWORD code, const void* in = nullptr, DWORD inSize = 0, void* out = nullptr,
              DWORD outSize = 0) {
        if (!IsOpen()) return false;
        DWORD returned = 0;
        return DeviceIoControl(handle, code, const_cast<void*>(in), inSize, out, outSize,
                               &returned, nullptr) != FALSE;
    }
    bool SendWord(DWORD code, DWORD value) { return Send(code, &value, sizeof value); }
};

Transmitter& TheTransmitter() {
    static Transmitter transmitter;
    return transmitter;
}

// Every transmitter operation needs an open and powered transmitter.
bool Ready() {
    return TheTransmitter().IsOpen() && HDMIPowerStatus(FALSE) != 0;
}

DWORD SampleWordCode(std::int32_t code) {
    static constexpr DWORD kCodes[9] = {1, 5, 2, 3, 7, 11, 8, 9, 10};
    return (code >= 0 && code < 9) ? kCodes[code] : 6;
}

DWORD PixelRange(const HDMIVideoParams& video) {
    if (video.colourSpace == 1 || video.colourSpace == 2) return 2;
    if (video.colourSpace == 0) return video.resolutionId == 0 ? 0 : 1;
    return 0;
}

// Interlaced formats are brought up through their progressive relative first.
int PreliminaryFormat(int resolutionId) {
    switch (resolutionId) {
    case 3: case 12: return 9;
    case 4: case 13: return 1;
    default: return -1;
    }
}

void FailSetup(const char16_t* step, bool closeEdid) {
    NKDbgPrintfW(u"NM_SetTVOUT_HDMI - Failed to %s()\r\n", step);
    if (closeEdid) EDIDClose();
    HDMIClose();
}

}  // namespace

BOOL HDIMOpen() {
    Transmitter& t = TheTransmitter();
    if (!t.IsOpen()) {
        HANDLE handle = CreateFileW(u"HDM1:", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return FALSE;
        t.handle = handle;
        t.Send(kPowerUp);
    }
    HDMIPowerStatus(TRUE);
    return TRUE;
}

BOOL HDMIClose() {
    Transmitter& t = TheTransmitter();
    if (t.IsOpen()) {
        t.Send(kPowerDown);
        CloseHandle(t.handle);
        t.handle = INVALID_HANDLE_VALUE;
    }
    return TRUE;
}

DWORD HDMIPowerStatus(BOOL powerUp) {
    Transmitter& t = TheTransmitter();
    DWORD state = 0;
    t.Send(kPowerState, nullptr, 0, &state, sizeof state);
    if (state == 0 && powerUp) {
        t.Send(kPowerUp);
        t.Send(kPowerState, nullptr, 0, &state, sizeof state);
    }
    return state;
}

BOOL HDMISetHdmiMode(DWORD linkMode) {
    return Ready() && TheTransmitter().SendWord(kLinkMode, linkMode);
}

BOOL HDMISetSpeakerAllocation(DWORD code) {
    return Ready() && TheTransmitter().SendWord(kSpeakerAllocation, code);
}

BOOL HDMISetPixelRange(DWORD value) {
    return Ready() && TheTransmitter().SendWord(kPixelRange, value);
}

// The driver's answer is reported: a timing the controller refused must not pass for set.
BOOL HDMISetLCDCTiming(int resolutionId) {
    if (!Ready()) return FALSE;
    Transmitter& t = TheTransmitter();
    auto record = LcdcTimingRecord(resolutionId, t.newerLcdcDriver);
    DWORD code = t.newerLcdcDriver ? kLcdcTimingNew : kLcdcTimingOld;
    return t.Send(code, record.data(), static_cast<DWORD>(record.size()));
}

BOOL HDMISetPhy(const HDMIVideoParams& video) {
    if (!Ready()) return FALSE;
    const TransmitterFormat* row = GetTransmitterFormat(video.resolutionId);
    if (!row || !HDMIPhyConfig(row->pixelClock, video.colourDepth)) return FALSE;
    for (int read = 0; read < 101; ++read) {
        BYTE ready = 0;
        if (!TheTransmitter().Send(kPhyReady, nullptr, 0, &ready, 1)) break;
        if (ready) break;
        Sleep(10);
    }
    return TRUE;  // a PHY that is slow to report ready does not fail the set-up
}

BOOL HDMISetVideoMode(const HDMIVideoParams& video) {
    if (!Ready()) return FALSE;
    int preliminary = PreliminaryFormat(video.resolutionId);
    if (preliminary >= 0) {
        HDMIVideoParams first = video;
        first.resolutionId = preliminary;
        if (!HDMISetLCDCTiming(preliminary) || !HDMISetPhy(first)) return FALSE;
    }
    const TransmitterFormat* row = GetTransmitterFormat(video.resolutionId);
    if (!row || !HDMISetLCDCTiming(video.resolutionId)) return FALSE;
    Transmitter& t = TheTransmitter();
    if (!t.SendWord(kPixelAspect, static_cast<DWORD>(video.aspect)) ||
        !t.Send(kFormatWords, row->words, sizeof row->words) ||
        !t.SendWord(kColourSpace, static_cast<DWORD>(video.colourSpace)) ||
        !t.SendWord(kColourDepth, static_cast<DWORD>(video.colourDepth))) {
        return FALSE;
    }
    if (!HDMISetPixelRange(PixelRange(video))) {
        NKDbgPrintfW(u"fail to set pixel limitation!!\n");
        return FALSE;
    }
    return HDMISetPhy(video);
}

BOOL HDMISetAudioMode(const HDMIAudioParams& audio) {
    if (!Ready()) return FALSE;
    Transmitter& t = TheTransmitter();
    const DWORD coded = audio.formatCode == 1 ? 0 : 1;
    switch (audio.inputPort) {
    case 0:
        if (!t.SendWord(kAudioRate, audio.sampleRateBit) ||
            !t.SendWord(kAudioChannels, audio.channels) || !t.SendWord(kAudioCoded, coded)) {
            return FALSE;
        }
        if (coded == 0) {
            if (!t.SendWord(kAudioSampleWord, SampleWordCode(audio.sampleWordCode)) ||
                !t.Send(kAudioPacketReset)) {
                return FALSE;
            }
        }
        if (!t.Send(kAudioBlock, audio.block, sizeof audio.block)) return FALSE;
        break;
    case 1:
        if (!t.SendWord(kAudioCodedPort1, coded)) return FALSE;
        break;
    case 2: break;
    default: return FALSE;
    }
    if (!t.SendWord(kAudioInputPort, audio.inputPort) ||
        !t.SendWord(kAudioChannels2, audio.channels) ||
        !t.SendWord(kAudioRate2, audio.sampleRateBit)) {
        return FALSE;
    }
    if (audio.portWord == 0 && !t.Send(kAudioPortReset)) return FALSE;
    return t.SendWord(kAudioPortWord, audio.portWord);
}

BOOL HDMIStart() {
    if (!Ready()) return FALSE;
    Transmitter& t = TheTransmitter();
    t.Send(kStopOutput);  // a stop first, whatever the state
    if (!t.Send(kStartOutput)) return FALSE;
    t.Send(kAfterStart);
    return TRUE;
}

BOOL HDMIStop() {
    if (!Ready()) return FALSE;
    Transmitter& t = TheTransmitter();
    if (!t.Send(kStopOutput)) return FALSE;
    t.Send(kAfterStop);
    return TRUE;
}

BOOL HDMIStopAndClose() {
    HDMIStop();
    return HDMIClose();
}

BOOL HDMIOutputOff() {
    HANDLE handle = CreateFileW(u"HDM1:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return FALSE;
    DWORD returned = 0;
    BOOL ok = DeviceIoControl(handle, kAfterStop, nullptr, 0, nullptr, 0, &returned, nullptr);
    CloseHandle(handle);
    return ok;
}

BOOL HDMIOpenClose(BOOL open) { return open ? HDIMOpen() : HDMIClose(); }

void HDMISelectLCDCDriver(BOOL newerDriver) { TheTransmitter().newerLcdcDriver = newerDriver != 0; }

// ---- The PHY on the I2C bus --------------------------------------------------------------

BOOL IICOpen() {
    I2cChannel& phy = TheTransmitter().phy;
    if (phy.IsOpen()) {
        NKDbgPrintfW(u"I2C_IIC is already open!!!!\n\n");
        return TRUE;
    }
    if (!phy.Open()) {
        NKDbgPrintfW(u"can not open \"%s\"\n", u"I2C1:");
        return FALSE;
    }
    return TRUE;
}

BOOL IICClose() {
    TheTransmitter().phy.Close();
    return TRUE;
}

BOOL IICWrite(BYTE address, BYTE offset, DWORD count, const BYTE* data) {
    NKDbgPrintfW(u"------------------------------------------------\n");
    NKDbgPrintfW(u"%s(addr=0x%02x, offset=0x%02x, size=%d, buffer)\n", u"IICWrite", address,
                 offset, count);
    for (DWORD i = 0; i < count; i += 8) {
        std::u16string line;
        for (DWORD k = i; k < count && k < i + 8; ++k) {
            WCHAR hex[8];
            swprintf(hex, 8, u"%02X ", data[k]);
            line += hex;
        }
        NKDbgPrintfW(u"%s\n", line.c_str());
    }
    NKDbgPrintfW(u"------------------------------------------------\n");

    I2cChannel& phy = TheTransmitter().phy;
    if (!phy.IsOpen()) {
        NKDbgPrintfW(u"I2C_IIC is not available!!!\n\n");
        return FALSE;
    }
    std::vector<BYTE> bytes;
    bytes.reserve(count + 1);
    bytes.push_back(offset);
    bytes.insert(bytes.end(), data, data + count);
    if (!phy.Write(address, I2C_KIND_PHY, bytes.data(), static_cast<DWORD>(bytes.size()))) {
        NKDbgPrintfW(u"fail to write %d bytes, only write %d bytes\n", count + 1, 0);
        return FALSE;
    }
    return TRUE;
}

BOOL HDMIPhyConfig(DWORD pixelClock, int colourDepth) {
    int column = colourDepth == 2 ? 0 : colourDepth == 1 ? 1 : colourDepth == 0 ? 2 : -1;
    if (column < 0) return FALSE;
    auto registers = PhyRegisters(pixelClock, column);
    if (!registers) return FALSE;
    if (!IICOpen()) return FALSE;
    const BYTE zero = 0;
    bool ok = IICWrite(kPhyAddress, 0x28, 1, &zero) &&
              IICWrite(kPhyAddress, 0x01, static_cast<DWORD>(registers->size()),
                       registers->data());
    IICClose();
    return ok ? TRUE : FALSE;
}

// ---- The set-up --------------------------------------------------------------------------

BOOL NM_SetTVOUT_HDMI(int formatIndex, BOOL wide) {
    const int last = wide ? 3 : 1;
    if (formatIndex < 0 || formatIndex > last) return FALSE;
    const SetupFormat& format = kSetupFormats[formatIndex];
    HDMIVideoParams video{1, format.resolutionId, 0, 2, 0, format.aspect};

    if (!HDIMOpen()) {
        NKDbgPrintfW(u"NM_SetTVOUT_HDMI - Failed to HDIMOpen()\r\n");
        return FALSE;
    }
    if (!EDIDOpen()) {
        FailSetup(u"EDIDOpen", false);
        return FALSE;
    }
    if (!EDIDHDMIModeSupport()) {
        NKDbgPrintfW(u"NM_SetTVOUT_HDMI - EDIDHDMIModeSupport() => RX does not support HDMI "
                     u"mode.\nVideo mode is changed to DVI\r\n");
        video.linkMode = 0;
    }
    // The link mode must take: a display driven in the wrong mode shows nothing.
    if (!HDMISetHdmiMode(static_cast<DWORD>(video.linkMode))) {
        FailSetup(u"HDMISetHdmiMode", true);
        return FALSE;
    }
    if (!HDMISetVideoMode(video)) {
        FailSetup(u"HDMISetVideoMode", true);
        return FALSE;
    }
    if (video.linkMode == 1) {
        if (EDIDAudioModeSupport(kSetupAudio)) {
            NKDbgPrintfW(u"NM_SetTVOUT_HDMI - EDIDAudioModeSupport() => support audioParam mode.\r\n");
        } else {
            NKDbgPrintfW(u"NM_SetTVOUT_HDMI - EDIDAudioModeSupport() => does not support "
                         u"audioParam mode.\r\n");
        }
        if (!HDMISetAudioMode(kSetupAudio)) {
            FailSetup(u"HDMISetAudioMode", true);
            return FALSE;
        }
        if (kSetupAudio.channels == 8) HDMISetSpeakerAllocation(19);
        else if (kSetupAudio.channels == 6) HDMISetSpeakerAllocation(11);
    }
    BOOL started = HDMIStart();
    if (EDIDClose()) return started;
    NKDbgPrintfW(u"NM_SetTVOUT_HDMI - Failed to EDIDClose()\r\n");
    if (started) HDMIStop();
    EDIDClose();
    HDMIClose();
    return FALSE;
}
