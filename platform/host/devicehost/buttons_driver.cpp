// BTN1: the keys, the hold switch, the cable and card bits, the vibration motor and the busy
// flag of key handling.
#include "devicehost/driver_io.h"
#include "devicehost/hardware_state.h"

#include <nemar/driver_contract.h>

namespace nemar::host {

DWORD ButtonsDriver(HardwareState& state, DriverOpen&, DWORD code, std::span<const BYTE> in,
                    std::vector<BYTE>& out) {
    using namespace driver_io;
    switch (code) {
    case IOCTL_BUTTON_READ: {
        // Any input is ignored: one caller passes its output buffer as input too.
        std::size_t bytes = std::min<std::size_t>(out.size(), kKeyStatusSize);
        if (bytes < kKeyStatusShortestRead || !Answer(out, bytes))
            return ERROR_INVALID_PARAMETER;
        out[kKeyStatusKeyAt] = static_cast<BYTE>(state.ReadKey());
        if (out.size() > kKeyStatusBitsAt)
            out[kKeyStatusBitsAt] = static_cast<BYTE>(state.SensedKeyStatus());
        return 0;
    }
    case IOCTL_BTN_VIBRATE:
        if (in.size() < 4)
            return ERROR_INVALID_PARAMETER;
        state.vibrationMs = U32(in);
        return Done(out);
    case IOCTL_BTN_SET_BUSY:
        if (in.size() < 1)
            return ERROR_INVALID_PARAMETER;
        state.buttonsBusy = in[0] != 0;
        return Done(out);
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

}  // namespace nemar::host
