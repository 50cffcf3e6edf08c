// HDM1: the HDMI transmitter and the overlay plane. The transmitter keeps its power, started
// state and the last value of every video and audio parameter; all of it needs the
// transmitter powered up, else the call fails with ERROR_NOT_READY.
#include "host/devicehost/driver_io.h"
#include "host/devicehost/hardware_state.h"

#include <algorithm>
#include <iterator>

namespace nemar::host {

namespace {
constexpr DWORD kPowerUp = 0x00006828;
constexpr DWORD kPowerDown = 0x00006829;
constexpr DWORD kPowerState = 0x80046828;
constexpr DWORD kStart = 0x00006800;
constexpr DWORD kStop = 0x00006801;
constexpr DWORD kPhyReady = 0x80016800;
constexpr DWORD kOverlaySize = 0x00006834;
constexpr DWORD kOverlayAddress = 0x00006835;

// Transmitter codes without input: start and stop notices, audio resets.
constexpr DWORD kNotices[] = {0x00006833, 0x00006832, 0x00006808, 0x00006100};

struct Parameter {
    DWORD code;
    std::size_t bytes;
};
constexpr Parameter kParameters[] = {
    {0x40046800, 4},   {0x40046801, 4},   {0x40046802, 4},  // colour space, depth, link mode
    {0x40286803, 40},                                       // the format's timing words
    {0x40046805, 4},   {0x40046814, 4},                     // pixel range, pixel shape
    {0x40046807, 4},   {0x40046808, 4},   {0x40046809, 4},  // audio words
    {0x4004680A, 4},                                        // speaker allocation
    {0x4090681E, 144}, {0x405C681E, 144},                   // display-controller timing
    {0x40046100, 4},   {0x40046101, 4},   {0x40046102, 4},  // audio input
    {0x40046103, 4},   {0x40046104, 4},   {0x40046106, 4},
    {0x400C6105, 12},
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
    case kPowerUp:
    case kPowerDown:
        state.hdmiPowered = code == kPowerUp;
        if (!state.hdmiPowered)
            state.hdmiStarted = false;
        return Done(out);
    case kPowerState:
        if (!Answer(out, 4))
            return ERROR_INVALID_PARAMETER;
        PutU32(out, 0, state.hdmiPowered ? 1 : 0);
        return 0;
    case kPhyReady:
        if (!Answer(out, 1))
            return ERROR_INVALID_PARAMETER;
        out[0] = state.hdmiPowered ? 1 : 0;
        return 0;
    case kOverlaySize:
        if (in.size() < 8)
            return ERROR_INVALID_PARAMETER;
        state.overlayWidth = U32(in, 0);
        state.overlayHeight = U32(in, 4);
        return Done(out);
    case kOverlayAddress:
        if (in.size() < 4)
            return ERROR_INVALID_PARAMETER;
        state.overlayAddress = U32(in);
        return Done(out);
    default:
        break;
    }
    const Parameter* parameter = FindParameter(code);
    bool known = parameter || IsNotice(code) || code == kStart || code == kStop;
    if (!known || (parameter && in.size() < parameter->bytes))
        return ERROR_INVALID_PARAMETER;
    if (!state.hdmiPowered)
        return ERROR_NOT_READY;
    if (parameter)
        state.hdmiParameters[code].assign(in.begin(), in.begin() + parameter->bytes);
    else if (code == kStart || code == kStop)
        state.hdmiStarted = code == kStart;
    return Done(out);
}

}  // namespace nemar::host
