// Stream drivers: a device name ("BTN1:", case-insensitive), an open connection to whoever
// plays the driver (a test's recording fake, or devicehost), and the handle that CreateFileW
// gives for it. The kernel opens them through devices/stream_driver_open.h.
#pragma once

#include "devices/stream_driver_open.h"

#include <windef.h>

#include <memory>
#include <string>
#include <string_view>

namespace nemar::devices {

// One open of a driver. IoControl returns 0 or the Windows error of the call.
class DriverConnection {
public:
    virtual ~DriverConnection() = default;
    virtual DWORD IoControl(DWORD code, const BYTE* in, DWORD inSize, BYTE* out, DWORD outSize,
                            DWORD* returned) = 0;
};

// A connection to a pseudo-device of the kernel: "HAL" for KernelIoControl, "PM" for the power
// manager's requests (a fake installed under that name, else devicehost).
std::unique_ptr<DriverConnection> OpenNamedConnection(std::u16string_view name, DWORD* error);

// devicehost's side of the drivers; null with *error when the host plays no such driver.
std::unique_ptr<DriverConnection> OpenHostDriver(std::u16string_view name, DWORD access,
                                                 DWORD disposition, DWORD* error);

}  // namespace nemar::devices
