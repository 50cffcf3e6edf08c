// Stream device names ("BTN1:", "PMU1:"): CreateFileW hands them to the simulated drivers
// instead of the file system. The devices area installs the opener; until it does, no device
// exists and opening one fails with ERROR_FILE_NOT_FOUND.
#pragma once

#include <windef.h>

#include <string_view>

namespace nemar::kernel {

// Opens the driver; returns its handle, or INVALID_HANDLE_VALUE with the last error set.
using StreamDeviceOpener = HANDLE (*)(std::u16string_view name, DWORD access, DWORD shareMode);

void SetStreamDeviceOpener(StreamDeviceOpener opener);

// Three letters, one digit and a colon, with an optional leading '\': "BTN1:", "\DSK1:".
bool IsStreamDeviceName(std::u16string_view name);

HANDLE OpenStreamDevice(std::u16string_view name, DWORD access, DWORD shareMode);

}  // namespace nemar::kernel
