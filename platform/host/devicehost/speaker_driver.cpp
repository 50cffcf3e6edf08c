// SPK1: the speaker amplifier (route, S/PDIF, level, stereo widening), the microphone's gain
// and input gate, and the amplifier's power-off before the device goes down.
#include "host/devicehost/driver_io.h"
#include "host/devicehost/hardware_state.h"

namespace nemar::host {

namespace {
constexpr DWORD kWriteData = 0x80002001;
constexpr DWORD kMicInput = 0x80002002;
constexpr DWORD kPowerOff = 0x80002004;

constexpr std::uint32_t kLastRoute = 2;
constexpr std::uint32_t kLastLevel = 24;
constexpr std::uint32_t kLastWidening = 15;
constexpr std::uint32_t kMicOn = 0;
constexpr std::uint32_t kMicOff = 3;

// One mode word: the top byte says which setting the low bits carry.
DWORD ApplyModeWord(HardwareState& state, std::uint32_t word) {
    std::uint32_t value = word & 0x00FFFFFF;
    switch (word >> 24) {
    case 0x00:
        if (value > kLastRoute)
            return ERROR_INVALID_PARAMETER;
        state.speakerRoute = value;
        return 0;
    case 0x01:
        state.spdif = value & 1;
        return 0;
    case 0x02:
        if (value > kLastLevel)
            return ERROR_INVALID_PARAMETER;
        state.amplifierLevel = value;
        return 0;
    case 0x04:
        if (value > kLastWidening)
            return ERROR_INVALID_PARAMETER;
        state.stereoWidening = value;
        return 0;
    case 0x20:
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
    if (code != kWriteData && code != kMicInput && code != kPowerOff)
        return ERROR_INVALID_PARAMETER;
    if (in.size() < 4)
        return ERROR_INVALID_PARAMETER;
    std::uint32_t word = U32(in);
    DWORD error = 0;
    switch (code) {
    case kWriteData:
        error = ApplyModeWord(state, word);
        if (!error)
            state.amplifierOff = false;
        break;
    case kMicInput:
        if (word != kMicOn && word != kMicOff)
            return ERROR_INVALID_PARAMETER;
        state.micOn = word == kMicOn;
        break;
    case kPowerOff:
        state.amplifierOff = true;  // the word only says whether WiFi stays on
        break;
    }
    if (error)
        return error;
    return Done(out);
}

}  // namespace nemar::host
