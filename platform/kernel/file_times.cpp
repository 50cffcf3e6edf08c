// Host time stamps <-> device FILETIMEs (see file_times.h).
#include "file_times.h"

#include "kernel/device_clock.h"
#include "kernel/time_conversion.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace nemar::kernel {

FILETIME DeviceFileTime(const timespec& hostTime) {
    std::int64_t ticks = kUnixEpochTicks + std::int64_t{hostTime.tv_sec} * kTicksPerSecond +
                         hostTime.tv_nsec / 100 + DeviceClockOffsetTicks();
    return FileTimeOf(ticks < 0 ? 0 : ticks);
}

timespec HostFileTime(const FILETIME& deviceTime) {
    std::int64_t unixTicks = TicksOf(deviceTime) - DeviceClockOffsetTicks() - kUnixEpochTicks;
    if (unixTicks < 0)
        unixTicks = 0;
    timespec result{};
    result.tv_sec = static_cast<time_t>(unixTicks / kTicksPerSecond);
    result.tv_nsec = static_cast<long>(unixTicks % kTicksPerSecond) * 100;
    return result;
}

timespec HostCreationTime(int dirFd, const char* path, int flags, const struct stat& info) {
    struct statx extended{};
    if (statx(dirFd, path, flags, STATX_BTIME, &extended) == 0 &&
        (extended.stx_mask & STATX_BTIME) != 0) {
        timespec birth{};
        birth.tv_sec = static_cast<time_t>(extended.stx_btime.tv_sec);
        birth.tv_nsec = static_cast<long>(extended.stx_btime.tv_nsec);
        return birth;
    }
    return info.st_mtim;
}

}  // namespace nemar::kernel
