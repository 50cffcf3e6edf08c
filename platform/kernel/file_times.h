// File times between the host and the device clock: a host time stamp is shown shifted by the
// device clock's offset from the host clock, so a file written "now" carries the device's now,
// whatever the device clock was set to.
#pragma once

#include <windef.h>

#include <time.h>

#include <cstdint>

struct stat;
struct statx;

namespace nemar::kernel {

FILETIME DeviceFileTime(const timespec& hostTime);
// The same with the device clock's offset already read (DeviceClockOffsetTicks), for callers
// that convert several time stamps at once.
FILETIME DeviceFileTime(const timespec& hostTime, std::int64_t clockOffsetTicks);
// The host time stamp for a device FILETIME; a time before 1970 on the host clock is clamped
// to 1970.
timespec HostFileTime(const FILETIME& deviceTime);

// The entry's birth time where the host file system keeps one, else its last write time.
// Arguments as statx: (fd, "", AT_EMPTY_PATH) for an open file, (AT_FDCWD, path, 0) by name.
timespec HostCreationTime(int dirFd, const char* path, int flags, const struct stat& info);
// The same from a statx asked for STATX_BTIME.
timespec BirthOrWriteTime(const struct statx& extended);

}  // namespace nemar::kernel
