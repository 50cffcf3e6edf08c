// The simulated hardware for tests (see device_hardware.h), through the host client.
#include <nemar/testing/device_hardware.h>

#include "host/hardware_client.h"

#include <windows.h>

namespace nemar::testing {

// Gives tests access to the simulated hardware. Control and state calls go through the host
// client, while DriverRequest opens a device by name and sends it one control code, as a program
// would.
DWORD ControlHardware(host::HardwareOp op, std::uint32_t value, std::uint32_t extra,
                      std::span<const std::byte> data) {
    return host::ControlHardware(op, value, extra, data);
}

DWORD ReadHardware(host::HardwareReply* state) {
    *state = {};
    DWORD error = host::ReadHardwareState(state);
    // Cleared again after a failure, so the caller never sees a partly filled state.
    if (error)
        *state = {};
    return error;
}

// Sends input only: no output buffer is passed, and a failed open counts as a failed request.
bool DriverRequest(const char16_t* device, DWORD code, const void* in, DWORD inBytes) {
    HANDLE handle = CreateFileW(device, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD returned = 0;
    BOOL done = DeviceIoControl(handle, code, const_cast<void*>(in), inBytes, nullptr, 0,
                                &returned, nullptr);
    CloseHandle(handle);
    return done != FALSE;
}

std::vector<devices::DriverCall> TakeDriverCalls() {
    host::HardwareReply state{};
    std::vector<devices::DriverCall> calls;
    host::ReadHardwareState(&state, &calls, true);
    return calls;
}

}  // namespace nemar::testing
