// File times between the host and the device clock: a host time stamp is shown shifted by the
// device clock's offset from the host clock, so a file written "now" carries the device's now,
// whatever the device clock was set to.
#pragma once

#include <windef.h>

#include <time.h>

struct stat;

namespace nemar::kernel {

FILETIME DeviceFileTime(const timespec& hostTime);
// The host time stamp for a device FILETIME; a time before 1970 on the host clock is clamped
// to 1970.
timespec HostFileTime(const FILETIME& deviceTime);

// The entry's birth time where the host file system keeps one, else its last write time.
// Arguments as statx: (fd, "", AT_EMPTY_PATH) for an open file, (AT_FDCWD, path, 0) by name.
timespec HostCreationTime(int dirFd, const char* path, int flags, const struct stat& info);

}  // namespace nemar::kernel
