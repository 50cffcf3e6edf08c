// HDM1: the HDMI transmitter and the overlay plane. The transmitter keeps its power, started
// state and the last value of every video and audio parameter; all of it needs the
// transmitter powered up, else the call fails with ERROR_NOT_READY.
#include "devicehost/driver_io.h"
#include "devicehost/hardware_state.h"
#include "devicehost/physical_regions.h"

#include <nemar/driver_contract.h>

#include <algorithm>
#include <iterator>

namespace nemar::host {

namespace {
// Transmitter codes without input: start and stop notices, audio resets.
constexpr DWORD kNotices[] = {IOCTL_HDMI_AFTER_START, IOCTL_HDMI_AFTER_STOP,
                              IOCTL_HDMI_AUDIO_PORT_RESET, IOCTL_HDMI_AUDIO_PACKET_RESET};

struct Parameter {
    DWORD code;
    std::size_t bytes;
};
constexpr DWORD kWord = kHdmiParameterWordSize;
constexpr Parameter kParameters[] = {
    {IOCTL_HDMI_COLOUR_SPACE, kWord},
    {IOCTL_HDMI_COLOUR_DEPTH, kWord},
    {IOCTL_HDMI_LINK_MODE, kWord},
    {IOCTL_HDMI_FORMAT_WORDS, kHdmiFormatWordsSize},
    {IOCTL_HDMI_PIXEL_RANGE, kWord},
    {IOCTL_HDMI_PIXEL_ASPECT, kWord},
    {IOCTL_HDMI_AUDIO_PORT_WORD, kWord},
    {IOCTL_HDMI_AUDIO_RATE_2, kWord},
    {IOCTL_HDMI_AUDIO_CHANNELS_2, kWord},
    {IOCTL_HDMI_SPEAKER_ALLOCATION, kWord},
    {IOCTL_HDMI_LCDC_TIMING_NEW, kLcdcTimingSize},
    {IOCTL_HDMI_LCDC_TIMING_OLD, kLcdcTimingSize},
    {IOCTL_HDMI_AUDIO_INPUT_PORT, kWord},
    {IOCTL_HDMI_AUDIO_RATE, kWord},
    {IOCTL_HDMI_AUDIO_CODED, kWord},
    {IOCTL_HDMI_AUDIO_CHANNELS, kWord},
    {IOCTL_HDMI_AUDIO_SAMPLE_WORD, kWord},
    {IOCTL_HDMI_AUDIO_CODED_PORT_1, kWord},
    {IOCTL_HDMI_AUDIO_BLOCK, kHdmiAudioBlockSize},
};

const Parameter* FindParameter(DWORD code) {
    auto it = std::find_if(std::begin(kParameters), std::end(kParameters),
                           [code](const Parameter& p) { return p.code == code; });
    return it == std::end(kParameters) ? nullptr : it;
}

bool IsNotice(DWORD code) {
    return std::find(std::begin(kNotices), std::end(kNotices), code) != std::end(kNotices);
}
}  // namespace

DWORD HdmiDriver(HardwareState& state, DriverOpen&, DWORD code, std::span<const BYTE> in,
                 std::vector<BYTE>& out) {
    using namespace driver_io;
    switch (code) {
    case IOCTL_HDMI_POWER_UP:
    case IOCTL_HDMI_POWER_DOWN:
        state.hdmiPowered = code == IOCTL_HDMI_POWER_UP;
        if (!state.hdmiPowered)
            state.hdmiStarted = false;
        return Done(out);
    case IOCTL_HDMI_POWER_STATE:
        if (!Answer(out, 4))
            return ERROR_INVALID_PARAMETER;
        PutU32(out, 0, state.hdmiPowered ? 1 : 0);
        return 0;
    case IOCTL_HDMI_PHY_READY:
        if (!Answer(out, 1))
            return ERROR_INVALID_PARAMETER;
        out[0] = state.hdmiPowered ? 1 : 0;
        return 0;
    case IOCTL_HDMI_SET_OVERLAY_SIZE:
        if (in.size() < kHdmiOverlayDimensionsSize)
            return ERROR_INVALID_PARAMETER;
        state.overlayWidth = U32(in, 0);
        state.overlayHeight = U32(in, 4);
        return Done(out);
    case IOCTL_HDMI_SET_OVERLAY_ADDRESS:
        // The plane lies in the emulated codec memory, where the map-physical request gives it
        // to the program that draws it; an address elsewhere is refused.
        if (in.size() < 4 || !FindRegionSpec(U32(in), 2))
            return ERROR_INVALID_PARAMETER;
        state.overlayAddress = U32(in);
        return Done(out);
    default:
        break;
    }
    const Parameter* parameter = FindParameter(code);
    bool known = parameter || IsNotice(code) || code == IOCTL_HDMI_START || code == IOCTL_HDMI_STOP;
    if (!known || (parameter && in.size() < parameter->bytes))
        return ERROR_INVALID_PARAMETER;
    if (!state.hdmiPowered)
        return ERROR_NOT_READY;
    if (parameter)
        state.hdmiParameters[code].assign(in.begin(), in.begin() + parameter->bytes);
    else if (code == IOCTL_HDMI_START || code == IOCTL_HDMI_STOP)
        state.hdmiStarted = code == IOCTL_HDMI_START;
    return Done(out);
}

}  // namespace nemar::host
