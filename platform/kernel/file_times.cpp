// Host time stamps <-> device FILETIMEs (see file_times.h).
#include "file_times.h"

#include "kernel/device_clock.h"
#include "kernel/time_conversion.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace nemar::kernel {

FILETIME DeviceFileTime(const timespec& hostTime) {
    return DeviceFileTime(hostTime, DeviceClockOffsetTicks());
}

FILETIME DeviceFileTime(const timespec& hostTime, std::int64_t clockOffsetTicks) {
    // Ticks are 100 ns and the remainder is dropped: 1,999 ns becomes 19 ticks.
    std::int64_t ticks = kUnixEpochTicks + std::int64_t{hostTime.tv_sec} * kTicksPerSecond +
                         hostTime.tv_nsec / 100 + clockOffsetTicks;
    // FILETIME is unsigned, so a negative count would read as a far future date.
    return FileTimeOf(ticks < 0 ? 0 : ticks);
}

timespec HostFileTime(const FILETIME& deviceTime) {
    // Undoes DeviceFileTime only while the clock offset stays the same, since it is read anew
    // here.
    std::int64_t unixTicks = TicksOf(deviceTime) - DeviceClockOffsetTicks() - kUnixEpochTicks;
    // Clamped before the split, because a negative remainder would make tv_nsec invalid.
    if (unixTicks < 0)
        unixTicks = 0;
    timespec result{};
    result.tv_sec = static_cast<time_t>(unixTicks / kTicksPerSecond);
    result.tv_nsec = static_cast<long>(unixTicks % kTicksPerSecond) * 100;
    return result;
}

namespace {

timespec TimeOf(const struct statx_timestamp& stamp) {
    timespec time{};
    time.tv_sec = static_cast<time_t>(stamp.tv_sec);
    time.tv_nsec = static_cast<long>(stamp.tv_nsec);
    return time;
}

}  // namespace

timespec HostCreationTime(int dirFd, const char* path, int flags, const struct stat& info) {
    struct statx extended {};
    // statx can succeed without a birth time, so the mask is checked as well.
    if (statx(dirFd, path, flags, STATX_BTIME, &extended) == 0 &&
        (extended.stx_mask & STATX_BTIME) != 0)
        return TimeOf(extended.stx_btime);
    return info.st_mtim;
}

timespec BirthOrWriteTime(const struct statx& extended) {
    // The fallback needs a statx that also asked for STATX_MTIME.
    return TimeOf((extended.stx_mask & STATX_BTIME) != 0 ? extended.stx_btime : extended.stx_mtime);
}

}  // namespace nemar::kernel
