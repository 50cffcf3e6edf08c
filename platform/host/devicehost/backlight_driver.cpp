// BKL1: the panel's backlight: brightness, on and off, power mode, colour trim and contrast.
#include "devicehost/driver_io.h"
#include "devicehost/hardware_state.h"

#include <nemar/driver_contract.h>

namespace nemar::host {

DWORD BacklightDriver(HardwareState& state, DriverOpen&, DWORD code, std::span<const BYTE> in,
                      std::vector<BYTE>& out) {
    using namespace driver_io;
    switch (code) {
    case IOCTL_BKL_SET:
        if (in.size() < 4)
            return ERROR_INVALID_PARAMETER;
        state.backlightLevel = U32(in);
        return Done(out);
    case IOCTL_BKL_ON:
    case IOCTL_BKL_OFF:
        state.backlightOn = code == IOCTL_BKL_ON;
        ++state.backlightSwitches;
        return Done(out);
    case IOCTL_BKL_STATUS:
        if (!Answer(out, 4))
            return ERROR_INVALID_PARAMETER;
        PutU32(out, 0, state.backlightOn ? 1 : 0);
        return 0;
    case IOCTL_BKL_POWERMODE:
        // Callers send a 4-byte word or two bytes {mode, sub-mode}: the first two bytes agree.
        if (in.size() < kBacklightPowerModeShortest)
            return ERROR_INVALID_PARAMETER;
        state.backlightMode = in[0];
        state.backlightSubMode = in[1];
        return Done(out);
    case IOCTL_BKL_COLOR:
        if (in.size() < kBacklightColourSize)
            return ERROR_INVALID_PARAMETER;
        for (std::size_t i = 0; i < state.colourTrim.size(); ++i)
            state.colourTrim[i] = U32(in, i * 4);
        return Done(out);
    case IOCTL_BKL_CONTRAST:
        if (in.size() < 4)
            return ERROR_INVALID_PARAMETER;
        state.contrast = U32(in);
        return Done(out);
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

}  // namespace nemar::host
