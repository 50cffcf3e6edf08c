// The map-physical request of KernelIoControl (IOCTL_HAL_MAP_PHYSICAL): devicehost names the
// emulated region's memfd, and it is mapped into the caller's reservation.
#pragma once

#include <windef.h>

namespace nemar::devices {

// 0, or ERROR_INVALID_PARAMETER for a short record or a range devicehost refuses,
// ERROR_INVALID_ADDRESS for an address that is not inside a VirtualAlloc reservation,
// ERROR_SERVICE_NOT_ACTIVE without devicehost.
DWORD MapPhysical(const void* in, DWORD inSize);

}  // namespace nemar::devices
