// The device's clocks, kept in the device root so that every process of the device agrees:
//
//   <root>/run/boot_tick   the host's CLOCK_MONOTONIC reading, in ms, at which the device
//                          booted; devicehost writes it when it starts (RecordDeviceBoot).
//                          GetTickCount counts from it; without it, from this process's start.
//   <root>/clock.dat       the device clock: the offset in ms from the host's UTC clock and
//                          the time-zone bias in minutes, as two "name value" lines:
//                              offset_ms 123456
//                              bias_minutes -540
//                          Written whole (temporary file, then rename); readers re-read it
//                          when it changes. Absent or unreadable: offset 0, bias 0.
//
// Without a device root the clock settings stay in this process.
#pragma once

#include <windef.h>

#include <cstdint>

namespace nemar::kernel {

// Writes <root>/run/boot_tick so that GetTickCount() in every process of the device reads
// tickNow at this moment (devicehost passes 0 when it starts; tests pick other values).
// Returns 0 or the error of the write.
DWORD RecordDeviceBoot(DWORD tickNow = 0);

// The host's UTC clock in 100 ns ticks since 1601.
std::int64_t HostUtcTicks();

// How far the device clock runs ahead of the host's UTC clock, in 100 ns ticks.
std::int64_t DeviceClockOffsetTicks();

// The device clock in 100 ns ticks since 1601 (UTC), and the device's time-zone bias.
std::int64_t DeviceClockUtcTicks();
LONG DeviceClockBiasMinutes();

// Sets the device clock so that its UTC now reads utcTicks, or the bias; stored in the root.
// Return 0 or the error of the write.
DWORD SetDeviceClockUtcTicks(std::int64_t utcTicks);
DWORD SetDeviceClockBiasMinutes(LONG biasMinutes);

}  // namespace nemar::kernel
