// The kernel's pseudo-devices: "HAL" answers KernelIoControl (the display clock request is
// recorded and answered with a zeroed reply, which callers read as "on"), and "PM" takes the
// power manager's device power requests (recorded) and answers the battery's status.
#include "host/devicehost/driver_io.h"
#include "host/devicehost/hardware_state.h"

namespace nemar::host {

namespace {
constexpr DWORD kHalSetDdiClock = 0x01010FA0;
constexpr std::size_t kDdiClockRequestBytes = 112;
constexpr std::size_t kDdiClockReplyBytes = 328;
}  // namespace

DWORD HalDriver(HardwareState&, DriverOpen&, DWORD code, std::span<const BYTE> in,
                std::vector<BYTE>& out) {
    if (code != kHalSetDdiClock || in.size() < kDdiClockRequestBytes)
        return ERROR_INVALID_PARAMETER;
    if (out.empty())
        return 0;  // a caller that does not read the reply
    return driver_io::Answer(out, kDdiClockReplyBytes) ? 0 : ERROR_INVALID_PARAMETER;
}

DWORD PowerManagerDriver(HardwareState& state, DriverOpen&, DWORD code, std::span<const BYTE> in,
                         std::vector<BYTE>& out) {
    using namespace driver_io;
    switch (code) {
    case PowerManagerCode::SetDevicePower:
        if (in.size() < 4)
            return ERROR_INVALID_PARAMETER;
        return Done(out);
    case PowerManagerCode::PowerStatus:
        if (!Answer(out, kPowerStatusBytes))
            return ERROR_INVALID_PARAMETER;
        PutU32(out, 0, state.batteryPercent);
        PutU32(out, 4, state.acLine ? 1 : 0);
        return 0;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

}  // namespace nemar::host
