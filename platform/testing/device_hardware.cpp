// The simulated hardware for tests (see device_hardware.h), through the host client.
#include <nemar/testing/device_hardware.h>

#include "host/hardware_client.h"

namespace nemar::testing {

DWORD ControlHardware(host::HardwareOp op, std::uint32_t value, std::uint32_t extra,
                      std::span<const std::byte> data) {
    return host::ControlHardware(op, value, extra, data);
}

DWORD ReadHardware(host::HardwareReply* state) {
    *state = {};
    DWORD error = host::ReadHardwareState(state);
    if (error)
        *state = {};
    return error;
}

std::vector<devices::DriverCall> TakeDriverCalls() {
    host::HardwareReply state{};
    std::vector<devices::DriverCall> calls;
    host::ReadHardwareState(&state, &calls, true);
    return calls;
}

}  // namespace nemar::testing
