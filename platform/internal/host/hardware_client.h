// The simulated hardware seen from outside the device: devicectl and tests press keys, plug
// cables, set the battery or attach a display, and read the hardware's state and the log of
// driver calls that programs made.
#pragma once

#include "host/protocol.h"

#include <nemar/driver_fake.h>
#include <nemar/hardware_control.h>
#include <windef.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nemar::host {

// One change (see HardwareOp); 0 or the Windows error, ERROR_SERVICE_NOT_ACTIVE without a
// devicehost.
DWORD ControlHardware(HardwareOp op, std::uint32_t value, std::uint32_t extra = 0,
                      std::span<const std::byte> data = {});

// The hardware's state, and (when `calls` is given) the driver calls logged since the log was
// last cleared, oldest first; `clearCalls` empties the log.
DWORD ReadHardwareState(HardwareReply* state, std::vector<devices::DriverCall>* calls = nullptr,
                        bool clearCalls = false);

}  // namespace nemar::host
