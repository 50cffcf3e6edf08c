// TVO1: the composite TV output: mode, start and stop, picture brightness and contrast.
#include "devicehost/driver_io.h"
#include "devicehost/hardware_state.h"

#include <nemar/driver_contract.h>

namespace nemar::host {

// Each call only records a setting in the shared state, so settings outlast the open that made
// them.
DWORD TvOutDriver(HardwareState& state, DriverOpen&, DWORD code, std::span<const BYTE> in,
                  std::vector<BYTE>& out) {
    using namespace driver_io;
    switch (code) {
    case IOCTL_TVO_SET_MODE:
        if (in.size() < 4)
            return ERROR_INVALID_PARAMETER;
        state.tvMode = U32(in);
        return Done(out);
    case IOCTL_TVO_START:
    case IOCTL_TVO_STOP:
        // Start and stop differ only in the value stored, so repeating either changes nothing.
        state.tvStarted = code == IOCTL_TVO_START;
        return Done(out);
    case IOCTL_TVO_SET_BRIGHTNESS:
    case IOCTL_TVO_SET_CONTRAST:
        // One byte is enough here, unlike the mode's four. It is read as signed: 0xF6 is stored as
        // -10.
        if (in.size() < 1)
            return ERROR_INVALID_PARAMETER;
        (code == IOCTL_TVO_SET_BRIGHTNESS ? state.tvBrightness : state.tvContrast) =
            static_cast<std::int8_t>(in[0]);
        return Done(out);
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

}  // namespace nemar::host
