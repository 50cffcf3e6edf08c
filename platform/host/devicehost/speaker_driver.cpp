// SPK1: the speaker amplifier (route, S/PDIF, level, stereo widening), the microphone's gain
// and input gate, and the amplifier's power-off before the device goes down.
#include "devicehost/driver_io.h"
#include "devicehost/hardware_state.h"

#include <nemar/driver_contract.h>

namespace nemar::host {

namespace {
// One mode word: the top byte says which setting the low bits carry.
DWORD ApplyModeWord(HardwareState& state, std::uint32_t word) {
    std::uint32_t value = word & kSpeakerValueMask;
    switch (word >> kSpeakerSettingShift) {
    case SPK_SETTING_ROUTE:
        if (value > SPK_LAST_ROUTE)
            return ERROR_INVALID_PARAMETER;
        state.speakerRoute = value;
        return 0;
    case SPK_SETTING_SPDIF:
        state.spdif = value & 1;
        return 0;
    case SPK_SETTING_LEVEL:
        if (value > SPK_LAST_LEVEL)
            return ERROR_INVALID_PARAMETER;
        state.amplifierLevel = value;
        return 0;
    case SPK_SETTING_WIDENING:
        if (value > SPK_LAST_WIDENING)
            return ERROR_INVALID_PARAMETER;
        state.stereoWidening = value;
        return 0;
    case SPK_SETTING_MIC_GAIN:
        state.micGain = value;
        return 0;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}
}  // namespace

DWORD SpeakerDriver(HardwareState& state, DriverOpen&, DWORD code, std::span<const BYTE> in,
                    std::vector<BYTE>& out) {
    using namespace driver_io;
    if (code != IOCTL_SPK_WRITEDATA && code != IOCTL_SPK_MIC_INPUT && code != IOCTL_SPK_POWEROFF)
        return ERROR_INVALID_PARAMETER;
    if (in.size() < 4)
        return ERROR_INVALID_PARAMETER;
    std::uint32_t word = U32(in);
    DWORD error = 0;
    switch (code) {
    case IOCTL_SPK_WRITEDATA:
        error = ApplyModeWord(state, word);
        if (!error)
            state.amplifierOff = false;
        break;
    case IOCTL_SPK_MIC_INPUT:
        if (word != SPK_MIC_ON && word != SPK_MIC_OFF)
            return ERROR_INVALID_PARAMETER;
        state.micOn = word == SPK_MIC_ON;
        break;
    case IOCTL_SPK_POWEROFF:
        state.amplifierOff = true;  // the word only says whether WiFi stays on
        break;
    }
    if (error)
        return error;
    return Done(out);
}

}  // namespace nemar::host
