// The simulated hardware of the device this process belongs to (folder: platform/testing),
// changed and read as devicectl does it: keys pressed, cables plugged, the battery set, a USB
// host or a display attached (see <nemar/hardware_control.h>); the hardware's state and the log
// of the driver calls programs made. ControlHardware and ReadHardware return 0 or the Windows
// error, ERROR_SERVICE_NOT_ACTIVE when no devicehost serves the process.
#pragma once

#include <nemar/driver_fake.h>
#include <nemar/hardware_control.h>

#include <windef.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nemar::testing {

// One change; value, extra and data as HardwareOp describes them.
DWORD ControlHardware(host::HardwareOp op, std::uint32_t value, std::uint32_t extra = 0,
                      std::span<const std::byte> data = {});

// The hardware's state now (all zero when devicehost does not answer).
DWORD ReadHardware(host::HardwareReply* state);

// One request to a stream driver ("HDM1:") as the programs' wrappers send it: opened, one
// DeviceIoControl without output, closed. True when the request succeeded.
bool DriverRequest(const char16_t* device, DWORD code, const void* in = nullptr,
                   DWORD inBytes = 0);

// The driver calls the device's programs made since the log was last taken, oldest first;
// taking them empties the log.
std::vector<devices::DriverCall> TakeDriverCalls();

}  // namespace nemar::testing
