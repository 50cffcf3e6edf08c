// BTN1: the keys, the hold switch, the cable and card bits, the vibration motor and the busy
// flag of key handling.
#include "host/devicehost/driver_io.h"
#include "host/devicehost/hardware_state.h"

namespace nemar::host {

namespace {
constexpr DWORD kButtonRead = 0x80001000;
constexpr DWORD kVibrate = 0x80001004;
constexpr DWORD kSetBusy = 0x80001007;
constexpr std::size_t kStatusBytes = 10;
constexpr std::size_t kShortestRead = 2;  // callers that want only the key ask for 2
}  // namespace

DWORD ButtonsDriver(HardwareState& state, DriverOpen&, DWORD code, std::span<const BYTE> in,
                    std::vector<BYTE>& out) {
    using namespace driver_io;
    switch (code) {
    case kButtonRead: {
        // Any input is ignored: one caller passes its output buffer as input too.
        std::size_t bytes = std::min(out.size(), kStatusBytes);
        if (bytes < kShortestRead || !Answer(out, bytes))
            return ERROR_INVALID_PARAMETER;
        out[0] = static_cast<BYTE>(state.PressedKey());
        if (out.size() > 2)
            out[2] = static_cast<BYTE>(state.SensedKeyStatus());
        return 0;
    }
    case kVibrate:
        if (in.size() < 4)
            return ERROR_INVALID_PARAMETER;
        state.vibrationMs = U32(in);
        return Done(out);
    case kSetBusy:
        if (in.size() < 1)
            return ERROR_INVALID_PARAMETER;
        state.buttonsBusy = in[0] != 0;
        return Done(out);
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

}  // namespace nemar::host
