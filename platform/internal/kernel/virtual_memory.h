// What the kernel's VirtualAlloc reservations offer the rest of the kernel and the other areas:
// the allocation granularity, and the map-physical request (devices/) that puts shared memory
// into a range a program reserved, as the device maps physical pages into it.
#pragma once

#include <windef.h>

#include <cstddef>
#include <cstdint>

namespace nemar::kernel {

// The device's allocation granularity: reservations and file views start on multiples of it.
inline constexpr std::uintptr_t kAllocationUnit = 64 * 1024;

// Maps `bytes` of descriptor fd from offsetBytes, readable and writable, over [address,
// address + bytes), which must lie inside one reservation of VirtualAlloc: 0, or
// ERROR_INVALID_ADDRESS when it does not, ERROR_NOT_ENOUGH_MEMORY when the host refuses.
// VirtualFree(MEM_RELEASE) of the reservation ends the mapping.
DWORD MapIntoReservation(void* address, std::size_t bytes, int fd, std::uint64_t offsetBytes);

}  // namespace nemar::kernel
