// BKL1: the panel's backlight: brightness, on and off, power mode, colour trim and contrast.
#include "host/devicehost/driver_io.h"
#include "host/devicehost/hardware_state.h"

namespace nemar::host {

namespace {
constexpr DWORD kSet = 0x80005001;
constexpr DWORD kOn = 0x80005002;
constexpr DWORD kOff = 0x80005003;
constexpr DWORD kStatus = 0x80005004;
constexpr DWORD kPowerMode = 0x80005005;
constexpr DWORD kColour = 0x80005006;
constexpr DWORD kContrast = 0x80005007;
}  // namespace

DWORD BacklightDriver(HardwareState& state, DriverOpen&, DWORD code, std::span<const BYTE> in,
                      std::vector<BYTE>& out) {
    using namespace driver_io;
    switch (code) {
    case kSet:
        if (in.size() < 4)
            return ERROR_INVALID_PARAMETER;
        state.backlightLevel = U32(in);
        return Done(out);
    case kOn:
    case kOff:
        state.backlightOn = code == kOn;
        return Done(out);
    case kStatus:
        if (!Answer(out, 4))
            return ERROR_INVALID_PARAMETER;
        PutU32(out, 0, state.backlightOn ? 1 : 0);
        return 0;
    case kPowerMode:
        // Callers send a 4-byte word or two bytes {mode, sub-mode}: the first two bytes agree.
        if (in.size() < 2)
            return ERROR_INVALID_PARAMETER;
        state.backlightMode = in[0];
        state.backlightSubMode = in[1];
        return Done(out);
    case kColour:
        if (in.size() < 24)
            return ERROR_INVALID_PARAMETER;
        for (std::size_t i = 0; i < state.colourTrim.size(); ++i)
            state.colourTrim[i] = U32(in, i * 4);
        return Done(out);
    case kContrast:
        if (in.size() < 4)
            return ERROR_INVALID_PARAMETER;
        state.contrast = U32(in);
        return Done(out);
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

}  // namespace nemar::host
