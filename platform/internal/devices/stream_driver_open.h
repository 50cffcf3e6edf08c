// How the kernel's CreateFileW reaches a stream driver: a name such as "BTN1:" (any case) goes
// to the devices area, which opens the driver and gives the handle. Defined by the devices area
// (stream_driver.cpp).
#pragma once

#include <windef.h>

#include <string_view>

namespace nemar::devices {

// True for a stream driver's device name: a three-character prefix that starts with a letter,
// one digit and a colon ("BKL1:", "I2C1:").
bool IsStreamDriverName(std::u16string_view name);

// Opens the driver through an installed fake, else through devicehost. A handle, or
// INVALID_HANDLE_VALUE with the error set (ERROR_FILE_NOT_FOUND when nobody plays it).
HANDLE OpenStreamDriver(std::u16string_view name, DWORD access, DWORD share, DWORD disposition);

}  // namespace nemar::devices
