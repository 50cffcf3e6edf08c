/*
 * Brings up and shuts down the HDMI output through the HDM1: device, and sets the PHY over I2C.
 * One shared Transmitter holds the device handle, the choice of display-controller driver and the
 * PHY channel. NM_SetTVOUT_HDMI runs the full sequence: open, consult the display's EDID, set link
 * mode, video mode and, for HDMI, audio, then start. The setters refuse to work until HDIMOpen has
 * opened the device and it reports power. HDMIOutputOff stands apart and uses a handle of its own.
 */
#include "device/hdmi_transmitter.h"

#include "device/edid_api.h"
#include "device/hdmi_tables.h"
#include "device/i2c_channel.h"

#include <nemar/driver_contract.h>

#include <vector>

namespace {

struct SetupFormat {
    int resolutionId;
    std::int32_t aspect;
};
// Indexed by formatIndex: 0 is 720x480, 1 is 1280x720, 2 is 1920x1080 interlaced and 3 is
// 1920x1080 progressive, which has resolution id 9.
constexpr SetupFormat kSetupFormats[4] = {{1, 0}, {2, 1}, {3, 1}, {9, 1}};
// Input port 0 with port word 0, linear PCM, two channels, 44.1 kHz.
constexpr HDMIAudioParams kSetupAudio{0, 0, 1, 2, 1, 0, {0, 0, 2}};

// The program's transmitter: its handle, which display-controller driver it talks to, and the
// PHY's I2C channel.
struct Transmitter {
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool newerLcdcDriver = false;
    I2cChannel phy{I2C_CHANNEL_HDMI_PHY};

    bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }

    // Fails without calling the driver while the device is closed. The returned byte count is
    // dropped, so callers that read an answer set their variable to 0 beforehand.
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
    // FALSE only queries the power state: a transmitter that is powered down is refused here, not
    // woken.
    return TheTransmitter().IsOpen() && HDMIPowerStatus(FALSE) != 0;
}

DWORD SampleWordCode(std::int32_t code) {
    static constexpr DWORD kCodes[9] = {1, 5, 2, 3, 7, 11, 8, 9, 10};
    // Code 1 gives 5, for example; a code outside 0 to 8 gives 6.
    return (code >= 0 && code < 9) ? kCodes[code] : 6;
}

// Both YCbCr colour spaces give 2. RGB gives 0 for 640x480 (id 0) and 1 for the other formats.
DWORD PixelRange(const HDMIVideoParams& video) {
    if (video.colourSpace == 1 || video.colourSpace == 2) return 2;
    if (video.colourSpace == 0) return video.resolutionId == 0 ? 0 : 1;
    return 0;
}

// Interlaced formats are brought up through their progressive relative first.
int PreliminaryFormat(int resolutionId) {
    // The 1080-line interlaced ids 3 and 12 go through 1920x1080p, and 4 and 13 through 720x480p;
    // -1 means the format is set directly.
    switch (resolutionId) {
    case 3: case 12: return 9;
    case 4: case 13: return 1;
    default: return -1;
    }
}

void FailSetup(const char16_t* step, bool closeEdid) {
    NKDbgPrintfW(u"NM_SetTVOUT_HDMI - Failed to %s()\r\n", step);
    // The flag is false when EDIDOpen itself failed and there is nothing to close.
    if (closeEdid) EDIDClose();
    HDMIClose();
}

}  // namespace

// Can be called again while open: the handle is kept and only the power is checked. TRUE says that
// the device is open, not that it has power, which Ready tests later.
BOOL HDIMOpen() {
    Transmitter& t = TheTransmitter();
    if (!t.IsOpen()) {
        HANDLE handle = CreateFileW(u"HDM1:", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        // Null is refused as well, because IsOpen compares only with INVALID_HANDLE_VALUE and
        // would take null for an open device.
        if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return FALSE;
        t.handle = handle;
        t.Send(IOCTL_HDMI_POWER_UP);
    }
    HDMIPowerStatus(TRUE);
    return TRUE;
}

BOOL HDMIClose() {
    Transmitter& t = TheTransmitter();
    if (t.IsOpen()) {
        // Power-down needs the handle, so it goes before CloseHandle. Resetting the handle
        // afterwards makes a second close do nothing.
        t.Send(IOCTL_HDMI_POWER_DOWN);
        CloseHandle(t.handle);
        t.handle = INVALID_HANDLE_VALUE;
    }
    return TRUE;
}

DWORD HDMIPowerStatus(BOOL powerUp) {
    Transmitter& t = TheTransmitter();
    // Stays 0 when the device is closed or the query fails, so both read as no power.
    DWORD state = 0;
    t.Send(IOCTL_HDMI_POWER_STATE, nullptr, 0, &state, sizeof state);
    if (state == 0 && powerUp) {
        t.Send(IOCTL_HDMI_POWER_UP);
        // Asked again after the power-up, so the caller gets the driver's own answer and not an
        // assumption.
        t.Send(IOCTL_HDMI_POWER_STATE, nullptr, 0, &state, sizeof state);
    }
    return state;
}

BOOL HDMISetHdmiMode(DWORD linkMode) {
    return Ready() && TheTransmitter().SendWord(IOCTL_HDMI_LINK_MODE, linkMode);
}

BOOL HDMISetSpeakerAllocation(DWORD code) {
    return Ready() && TheTransmitter().SendWord(IOCTL_HDMI_SPEAKER_ALLOCATION, code);
}

BOOL HDMISetPixelRange(DWORD value) {
    return Ready() && TheTransmitter().SendWord(IOCTL_HDMI_PIXEL_RANGE, value);
}

// The driver's answer is reported: a timing the controller refused must not pass for set.
BOOL HDMISetLCDCTiming(int resolutionId) {
    if (!Ready()) return FALSE;
    Transmitter& t = TheTransmitter();
    auto record = LcdcTimingRecord(resolutionId, t.newerLcdcDriver);
    // The same flag picks the record layout and the control code; the two must match, so
    // HDMISelectLCDCDriver has to be called before this.
    DWORD code = t.newerLcdcDriver ? IOCTL_HDMI_LCDC_TIMING_NEW : IOCTL_HDMI_LCDC_TIMING_OLD;
    return t.Send(code, record.data(), static_cast<DWORD>(record.size()));
}

BOOL HDMISetPhy(const HDMIVideoParams& video) {
    if (!Ready()) return FALSE;
    const TransmitterFormat* row = GetTransmitterFormat(video.resolutionId);
    // The table row supplies the pixel clock, which together with the colour depth picks the
    // register set: id 2 gives 7425, that is 74.25 MHz.
    if (!row || !HDMIPhyConfig(row->pixelClock, video.colourDepth)) return FALSE;
    // Up to 101 queries with 10 ms after each unready answer, so the wait is about one second at
    // the longest. A query that fails ends the wait early.
    for (int read = 0; read < 101; ++read) {
        BYTE ready = 0;
        if (!TheTransmitter().Send(IOCTL_HDMI_PHY_READY, nullptr, 0, &ready, 1)) break;
        if (ready) break;
        Sleep(10);
    }
    return TRUE;  // a PHY that is slow to report ready does not fail the set-up
}

BOOL HDMISetVideoMode(const HDMIVideoParams& video) {
    if (!Ready()) return FALSE;
    int preliminary = PreliminaryFormat(video.resolutionId);
    if (preliminary >= 0) {
        // Only the resolution id differs in the copy. Id 3, for example, first gets the timing and
        // the 14850 clock of id 9, then its own timing and the 7425 clock.
        HDMIVideoParams first = video;
        first.resolutionId = preliminary;
        if (!HDMISetLCDCTiming(preliminary) || !HDMISetPhy(first)) return FALSE;
    }
    const TransmitterFormat* row = GetTransmitterFormat(video.resolutionId);
    // An id outside the table has no preliminary format either, so it is refused before any
    // setting is sent.
    if (!row || !HDMISetLCDCTiming(video.resolutionId)) return FALSE;
    Transmitter& t = TheTransmitter();
    if (!t.SendWord(IOCTL_HDMI_PIXEL_ASPECT, static_cast<DWORD>(video.aspect)) ||
        !t.Send(IOCTL_HDMI_FORMAT_WORDS, row->words, sizeof row->words) ||
        !t.SendWord(IOCTL_HDMI_COLOUR_SPACE, static_cast<DWORD>(video.colourSpace)) ||
        !t.SendWord(IOCTL_HDMI_COLOUR_DEPTH, static_cast<DWORD>(video.colourDepth))) {
        return FALSE;
    }
    if (!HDMISetPixelRange(PixelRange(video))) {
        NKDbgPrintfW(u"fail to set pixel limitation!!\n");
        return FALSE;
    }
    // The PHY is set last, once the timing, format words and colour settings are in place.
    return HDMISetPhy(video);
}

BOOL HDMISetAudioMode(const HDMIAudioParams& audio) {
    if (!Ready()) return FALSE;
    Transmitter& t = TheTransmitter();
    // 0 for linear PCM, 1 for every other format code.
    const DWORD coded = audio.formatCode == 1 ? 0 : 1;
    switch (audio.inputPort) {
    case 0:
        if (!t.SendWord(IOCTL_HDMI_AUDIO_RATE, audio.sampleRateBit) ||
            !t.SendWord(IOCTL_HDMI_AUDIO_CHANNELS, audio.channels) ||
            !t.SendWord(IOCTL_HDMI_AUDIO_CODED, coded)) {
            return FALSE;
        }
        // The sample word and the packet reset are sent for linear PCM alone.
        if (coded == 0) {
            if (!t.SendWord(IOCTL_HDMI_AUDIO_SAMPLE_WORD, SampleWordCode(audio.sampleWordCode)) ||
                !t.Send(IOCTL_HDMI_AUDIO_PACKET_RESET)) {
                return FALSE;
            }
        }
        if (!t.Send(IOCTL_HDMI_AUDIO_BLOCK, audio.block, sizeof audio.block)) return FALSE;
        break;
    case 1:
        if (!t.SendWord(IOCTL_HDMI_AUDIO_CODED_PORT_1, coded)) return FALSE;
        break;
    // This port has no settings of its own and goes straight to the common ones below.
    case 2: break;
    default: return FALSE;
    }
    if (!t.SendWord(IOCTL_HDMI_AUDIO_INPUT_PORT, audio.inputPort) ||
        !t.SendWord(IOCTL_HDMI_AUDIO_CHANNELS_2, audio.channels) ||
        !t.SendWord(IOCTL_HDMI_AUDIO_RATE_2, audio.sampleRateBit)) {
        return FALSE;
    }
    // Port word 0 requires the port reset to succeed before the word itself is sent.
    if (audio.portWord == 0 && !t.Send(IOCTL_HDMI_AUDIO_PORT_RESET)) return FALSE;
    return t.SendWord(IOCTL_HDMI_AUDIO_PORT_WORD, audio.portWord);
}

BOOL HDMIStart() {
    if (!Ready()) return FALSE;
    Transmitter& t = TheTransmitter();
    // Its result is ignored, as is that of the step after the start; the start alone decides what
    // is returned.
    t.Send(IOCTL_HDMI_STOP);  // a stop first, whatever the state
    if (!t.Send(IOCTL_HDMI_START)) return FALSE;
    t.Send(IOCTL_HDMI_AFTER_START);
    return TRUE;
}

BOOL HDMIStop() {
    if (!Ready()) return FALSE;
    Transmitter& t = TheTransmitter();
    // When the driver refuses the stop, the step after it is not sent.
    if (!t.Send(IOCTL_HDMI_STOP)) return FALSE;
    t.Send(IOCTL_HDMI_AFTER_STOP);
    return TRUE;
}

BOOL HDMIStopAndClose() {
    // The result is ignored so that the device is powered down and closed even when the stop
    // fails.
    HDMIStop();
    return HDMIClose();
}

// Opens the device for a single request, so it needs no earlier HDIMOpen and leaves the shared
// handle and its state alone.
BOOL HDMIOutputOff() {
    HANDLE handle = CreateFileW(u"HDM1:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return FALSE;
    DWORD returned = 0;
    BOOL ok =
        DeviceIoControl(handle, IOCTL_HDMI_AFTER_STOP, nullptr, 0, nullptr, 0, &returned, nullptr);
    CloseHandle(handle);
    return ok;
}

BOOL HDMIOpenClose(BOOL open) { return open ? HDIMOpen() : HDMIClose(); }

// Needs no open device; the choice applies from the next HDMISetLCDCTiming on.
void HDMISelectLCDCDriver(BOOL newerDriver) { TheTransmitter().newerLcdcDriver = newerDriver != 0; }

// ---- The PHY on the I2C bus --------------------------------------------------------------

BOOL IICOpen() {
    I2cChannel& phy = TheTransmitter().phy;
    // Opens are not counted: after two successful calls, one IICClose still closes the channel.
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

// Logs the data in rows of eight, then sends the offset and the data in one write. The 31 PHY
// registers make four log rows and a write of 32 bytes.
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
    // Tested after the dump, so the log shows the bytes of a refused write too.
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
    // Depth codes run against the table's columns: 2 (24 bits) takes column 0, 1 (30 bits) column
    // 1 and 0 (36 bits) column 2. Other codes are refused.
    int column = colourDepth == 2 ? 0 : colourDepth == 1 ? 1 : colourDepth == 0 ? 2 : -1;
    if (column < 0) return FALSE;
    auto registers = PhyRegisters(pixelClock, column);
    if (!registers) return FALSE;
    if (!IICOpen()) return FALSE;
    const BYTE zero = 0;
    // The register block is written only if the first write succeeds. The channel is closed in
    // both cases, including one that the caller had opened.
    bool ok = IICWrite(I2C_ADDRESS_HDMI_PHY, 0x28, 1, &zero) &&
              IICWrite(I2C_ADDRESS_HDMI_PHY, 0x01, static_cast<DWORD>(registers->size()),
                       registers->data());
    IICClose();
    return ok ? TRUE : FALSE;
}

// ---- The set-up --------------------------------------------------------------------------

BOOL NM_SetTVOUT_HDMI(int formatIndex, BOOL wide) {
    // Without wide, only 720x480 and 1280x720 can be chosen.
    const int last = wide ? 3 : 1;
    if (formatIndex < 0 || formatIndex > last) return FALSE;
    const SetupFormat& format = kSetupFormats[formatIndex];
    // Starts as an HDMI link with RGB at 24 bits per pixel; the link mode may still change to DVI
    // below.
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
        // Not an error: the set-up goes on as DVI, and the audio part below is skipped.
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
        // The answer is only logged; the audio mode is set either way.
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
    // The transmitter stays open on this path, because HDMIClose would power it down and end the
    // picture.
    if (EDIDClose()) return started;
    NKDbgPrintfW(u"NM_SetTVOUT_HDMI - Failed to EDIDClose()\r\n");
    // An EDID that does not close fails the whole set-up: a started output is stopped, the EDID
    // close is tried once more and the transmitter is closed.
    if (started) HDMIStop();
    EDIDClose();
    HDMIClose();
    return FALSE;
}
