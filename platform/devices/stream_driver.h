// Stream drivers as the kernel sees them: a device name ("BTN1:", case-insensitive), an open
// connection to whoever plays the driver (a test's recording fake, or devicehost), and the
// handle that CreateFileW gives for it.
#pragma once

#include <windef.h>

#include <memory>
#include <string>
#include <string_view>

namespace nemar::devices {

// True for a stream driver's device name: a three-character prefix that starts with a letter,
// one digit and a colon ("BKL1:", "I2C1:").
bool IsStreamDriverName(std::u16string_view name);

// One open of a driver. IoControl returns 0 or the Windows error of the call.
class DriverConnection {
public:
    virtual ~DriverConnection() = default;
    virtual DWORD IoControl(DWORD code, const BYTE* in, DWORD inSize, BYTE* out, DWORD outSize,
                            DWORD* returned) = 0;
};

// Opens the driver through an installed fake, else through devicehost. A handle, or
// INVALID_HANDLE_VALUE with the error set (ERROR_FILE_NOT_FOUND when nobody plays it).
HANDLE OpenStreamDriver(std::u16string_view name, DWORD access, DWORD share, DWORD disposition);

// A connection to a pseudo-device of the kernel: "HAL" for KernelIoControl, "PM" for the power
// manager's requests (a fake installed under that name, else devicehost).
std::unique_ptr<DriverConnection> OpenNamedConnection(std::u16string_view name, DWORD* error);

// devicehost's side of the drivers; null with *error when the host plays no such driver.
std::unique_ptr<DriverConnection> OpenHostDriver(std::u16string_view name, DWORD access,
                                                 DWORD disposition, DWORD* error);

}  // namespace nemar::devices
