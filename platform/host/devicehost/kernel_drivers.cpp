// The kernel's pseudo-devices: "HAL" answers KernelIoControl (the display clock request is
// recorded and answered with a zeroed reply, which callers read as "on"), and "PM" takes the
// power manager's device power requests (recorded) and answers the battery's status.
#include "devicehost/driver_io.h"
#include "devicehost/hardware_state.h"

#include <nemar/driver_contract.h>
#include <pkfuncs.h>

#include <cstring>

namespace nemar::host {

DWORD HalDriver(HardwareState&, DriverOpen&, DWORD code, std::span<const BYTE> in,
                std::vector<BYTE>& out) {
    if (code != IOCTL_HAL_SET_DDI_CLOCK || in.size() < kDdiClockRequestSize)
        return ERROR_INVALID_PARAMETER;
    if (out.empty())
        return 0;  // a caller that does not read the reply
    return driver_io::Answer(out, kDdiClockReplySize) ? 0 : ERROR_INVALID_PARAMETER;
}

DWORD PowerManagerDriver(HardwareState& state, DriverOpen& open, DWORD code,
                         std::span<const BYTE> in, std::vector<BYTE>& out) {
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
    case PowerManagerCode::SetPowerRequirement: {
        if (in.size() < 4 || (in.size() - 4) % 2 || !Answer(out, 4))
            return ERROR_INVALID_PARAMETER;
        PowerRequirement requirement{open.ownerPid, std::u16string((in.size() - 4) / 2, u'\0'),
                                     static_cast<std::int32_t>(U32(in))};
        if (requirement.state < 0 || requirement.state > 4)
            return ERROR_INVALID_PARAMETER;
        std::memcpy(requirement.device.data(), in.data() + 4, in.size() - 4);
        while (!state.nextRequirement || state.powerRequirements.count(state.nextRequirement))
            ++state.nextRequirement;
        std::uint32_t id = state.nextRequirement++;
        state.powerRequirements[id] = std::move(requirement);
        PutU32(out, 0, id);
        return 0;
    }
    case PowerManagerCode::ReleasePowerRequirement: {
        if (in.size() < 4)
            return ERROR_INVALID_PARAMETER;
        auto it = state.powerRequirements.find(U32(in));
        if (it == state.powerRequirements.end() || it->second.pid != open.ownerPid)
            return ERROR_INVALID_PARAMETER;
        state.powerRequirements.erase(it);
        return Done(out);
    }
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

}  // namespace nemar::host
