// The device's tick count and clock (see device_clock.h for the two files in the root), and
// the calls over them: GetTickCount, QueryPerformanceCounter, Get/SetSystemTime,
// Get/SetLocalTime, GetSystemTimeAsFileTime and the time-zone bias.
#include "kernel/device_clock.h"

#include "kernel/time_conversion.h"

#include <errhandlingapi.h>
#include <nemar/device_env.h>
#include <nemar/trace.h>
#include <sysinfoapi.h>
#include <winerror.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

// Derives the device's tick count and wall clock from the host's clocks, without ever setting
// those. Ticks are the host's monotonic time minus a recorded boot time; the wall clock is host
// UTC plus a stored offset, and local time takes a stored bias off that. Both records live in
// files under the device root, so processes sharing a root agree, and each has a mutex-guarded
// cache here. Without a root, ticks count from process start and clock changes stay in this
// process. The public calls validate their arguments, go through the kernel functions and turn
// error codes into BOOL and last error.
NEMAR_TRACE_CHANNEL(time);

namespace nemar::kernel {

namespace {

// Limits that keep the arithmetic far from overflow: a bias within a day, an offset within
// ten thousand years.
constexpr LONG kMaxBiasMinutes = 24 * 60;
// About 3.16e14 ms. At 10,000 ticks to the millisecond that is about 3.16e18 ticks, which still
// leaves room in a signed 64-bit value (about 9.22e18) to add the host's time.
constexpr std::int64_t kMaxOffsetMs = 10'000LL * 366 * 24 * 3600 * 1000;
// The clock file is two short lines; anything longer is not ours.
constexpr std::size_t kMaxClockFileBytes = 4096;

std::int64_t MonotonicUs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

std::int64_t MonotonicMs() {
    return MonotonicUs() / 1000;
}

// When this process started, for GetTickCount without a device boot record.
const std::int64_t g_processStartMs = MonotonicMs();

std::string BootTickPath(const std::string& root) {
    return root + "/run/boot_tick";
}

std::string ClockPath(const std::string& root) {
    return root + "/clock.dat";
}

// Gives nothing when the file cannot be opened or read, or is too long. If info is given it
// describes the descriptor actually read, not whatever the path names by then; should fstat fail
// it is zeroed, so it will not match a later stat and the file is read again.
std::optional<std::string> ReadSmallFile(const std::string& path, struct stat* info) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // One byte above the limit, so an oversized file shows itself: 4096 bytes read is accepted,
    // 4097 is refused rather than silently cut.
    std::string text(kMaxClockFileBytes + 1, '\0');
    ssize_t length = read(fd, text.data(), text.size());
    if (info && fstat(fd, info) != 0)
        std::memset(info, 0, sizeof(*info));
    close(fd);
    if (length < 0 || static_cast<std::size_t>(length) > kMaxClockFileBytes)
        return std::nullopt;
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Writes the whole file or nothing: a reader in another process sees the old text or the new.
DWORD WriteFileWhole(const std::string& path, const std::string& text) {
    // Process and thread id keep concurrent writers off each other's temporary file. It sits
    // beside the target because rename replaces atomically only within one file system.
    std::string temporary = path + ".tmp." + std::to_string(getpid()) + "." +
                            std::to_string(static_cast<long>(gettid()));
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    ok = ok && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // empty or partial file.
    ok = ok && fsync(fd) == 0;
    // Saved at once, since the close and unlink below may overwrite errno. A close failure counts
    // only when nothing failed earlier, so the first error is the one reported.
    int error = ok ? 0 : errno;
    if (fd >= 0 && close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (ok)
        return ERROR_SUCCESS;
    unlink(temporary.c_str());
    NEMAR_ERR("cannot write %s: %s", path.c_str(), std::strerror(error));
    return error == EACCES || error == EROFS || error == EPERM ? ERROR_ACCESS_DENIED
           : error == ENOSPC                                   ? ERROR_DISK_FULL
           : error == ENOENT                                   ? ERROR_PATH_NOT_FOUND
                                                               : ERROR_WRITE_FAULT;
}

// The whole text must be the number: from_chars skips no leading blanks and takes no plus sign,
// and the end check refuses trailing characters, so "12" parses while " 12", "+12", "12ms" and an
// empty text do not.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// ---- Boot tick ----

struct BootCache {
    std::mutex mutex;
    std::uint64_t generation = 0;  // 0: read again
    std::int64_t bootMs = 0;
};

// Never destroyed, so calls made while static objects are torn down at exit still find a usable
// mutex. Clock() does the same.
BootCache& Boot() {
    static BootCache* cache = new BootCache;
    return *cache;
}

std::int64_t ReadBootMs() {
    std::string root = DeviceRoot();
    if (root.empty())
        return g_processStartMs;
    std::string path = BootTickPath(root);
    auto text = ReadSmallFile(path, nullptr);
    if (!text)
        return g_processStartMs;
    std::string_view line(*text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.remove_suffix(1);
    auto bootMs = ParseNumber<std::int64_t>(line);
    // A boot time later than now would make the tick count negative. A negative boot time is
    // valid: it arises when the recorded tick exceeds the host's uptime.
    if (!bootMs || *bootMs > MonotonicMs()) {
        NEMAR_WARN("%s is not a past monotonic time; counting from this process's start",
                   path.c_str());
        return g_processStartMs;
    }
    return *bootMs;
}

// The boot file is read only when the device generation differs from the cached one, not checked
// on each call. RecordDeviceBoot zeroes the cached generation to force a fresh read.
std::int64_t BootMs() {
    auto& boot = Boot();
    std::uint64_t generation = DeviceGeneration();
    std::lock_guard lock(boot.mutex);
    if (boot.generation != generation) {
        boot.bootMs = ReadBootMs();
        boot.generation = generation;
    }
    return boot.bootMs;
}

// ---- Clock settings ----

struct ClockSettings {
    std::int64_t offsetMs = 0;
    LONG biasMinutes = 0;
};

// What identifies one version of the clock file: rename gives each write a new inode.
struct FileVersion {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t mtimeNs = 0;
    off_t size = 0;
    bool operator==(const FileVersion&) const = default;
};

FileVersion VersionOf(const struct stat& info) {
    return {true, info.st_dev, info.st_ino,
            std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec, info.st_size};
}

struct ClockCache {
    std::mutex mutex;
    std::uint64_t generation = 0;
    FileVersion version;
    ClockSettings settings;
    ClockSettings processLocal;  // without a device root
};

ClockCache& Clock() {
    static ClockCache* cache = new ClockCache;
    return *cache;
}

// Each line is a name, one space and a value: "bias_minutes -60" splits at the first space into
// the name and -60. Unknown names and lines without a space are skipped, a missing or bad value
// leaves its field as it was, and the last good value wins if a name repeats.
ClockSettings ParseClockFile(std::string_view text, const std::string& path) {
    ClockSettings settings;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::size_t space = line.find(' ');
        if (line.empty() || space == std::string_view::npos)
            continue;
        std::string_view name = line.substr(0, space);
        std::string_view value = line.substr(space + 1);
        if (name == "offset_ms") {
            auto offset = ParseNumber<std::int64_t>(value);
            if (offset && *offset >= -kMaxOffsetMs && *offset <= kMaxOffsetMs)
                settings.offsetMs = *offset;
            else
                NEMAR_WARN("%s: bad offset_ms; the clock follows the host", path.c_str());
        } else if (name == "bias_minutes") {
            auto bias = ParseNumber<LONG>(value);
            if (bias && *bias >= -kMaxBiasMinutes && *bias <= kMaxBiasMinutes)
                settings.biasMinutes = *bias;
            else
                NEMAR_WARN("%s: bad bias_minutes; using 0", path.c_str());
        }
    }
    return settings;
}

// The settings in force, re-read when the file changed. Called with the cache's lock held.
ClockSettings CurrentSettingsLocked(ClockCache& cache, const std::string& root) {
    if (root.empty())
        return cache.processLocal;
    std::string path = ClockPath(root);
    std::uint64_t generation = DeviceGeneration();
    struct stat info;
    // A missing file is a version too, so its absence is cached as default settings until a file
    // appears.
    FileVersion version = stat(path.c_str(), &info) == 0 ? VersionOf(info) : FileVersion{};
    if (cache.generation == generation && cache.version == version)
        return cache.settings;
    ClockSettings settings;
    if (version.exists) {
        auto text = ReadSmallFile(path, &info);
        if (text) {
            settings = ParseClockFile(*text, path);
            // The file may have been replaced between stat and open, so the version is taken from
            // the file that was read. Keeping the earlier one would pair new settings with an old
            // version. After a failed read the stat version stays, which keeps the warning from
            // repeating on every call.
            version = VersionOf(info);
        } else {
            NEMAR_WARN("cannot read %s; the clock follows the host", path.c_str());
        }
    }
    cache.generation = generation;
    cache.version = version;
    cache.settings = settings;
    return settings;
}

ClockSettings CurrentSettings() {
    std::string root = DeviceRoot();
    auto& cache = Clock();
    std::lock_guard lock(cache.mutex);
    return CurrentSettingsLocked(cache, root);
}

// Read, change and write back the settings.
template <class Change>
DWORD UpdateSettings(Change change) {
    std::string root = DeviceRoot();
    auto& cache = Clock();
    std::lock_guard lock(cache.mutex);
    ClockSettings settings = CurrentSettingsLocked(cache, root);
    change(settings);
    if (root.empty()) {
        cache.processLocal = settings;
        return ERROR_SUCCESS;
    }
    // The longest possible text is 56 characters: a 20-character offset, an 11-character bias and
    // 25 for names, spaces and newlines.
    char text[96];
    std::snprintf(text, sizeof(text), "offset_ms %lld\nbias_minutes %d\n",
                  static_cast<long long>(settings.offsetMs),
                  static_cast<int>(settings.biasMinutes));
    DWORD error = WriteFileWhole(ClockPath(root), text);
    // Done after a failed write as well, so callers then see what the file holds and not the
    // change that was not saved.
    cache.generation = 0;  // read the new file back on the next call
    return error;
}

}  // namespace

std::int64_t HostUtcTicks() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // Ticks are 100 ns: 1 s and 500 ns past the Unix epoch adds 10,000,005 to kUnixEpochTicks.
    return kUnixEpochTicks + std::int64_t{now.tv_sec} * 10'000'000 + now.tv_nsec / 100;
}

DWORD RecordDeviceBoot(DWORD tickNow) {
    std::string root = DeviceRoot();
    if (root.empty())
        return ERROR_PATH_NOT_FOUND;
    // The result is ignored because an existing folder is the normal case; if the folder is really
    // missing, the write below fails and reports it.
    mkdir((root + "/run").c_str(), 0755);  // devicehost's run folder; usually there already
    // Chosen so that GetTickCount continues from tickNow: with the host at 50,000 ms and tickNow
    // 60,000, boot is -10,000 and the count reads 60,000.
    std::int64_t bootMs = MonotonicMs() - tickNow;
    DWORD error = WriteFileWhole(BootTickPath(root), std::to_string(bootMs) + "\n");
    std::lock_guard lock(Boot().mutex);
    Boot().generation = 0;
    return error;
}

std::int64_t DeviceClockOffsetTicks() {
    return CurrentSettings().offsetMs * kTicksPerMillisecond;
}

std::int64_t DeviceClockUtcTicks() {
    return HostUtcTicks() + DeviceClockOffsetTicks();
}

LONG DeviceClockBiasMinutes() {
    return CurrentSettings().biasMinutes;
}

DWORD SetDeviceClockUtcTicks(std::int64_t utcTicks) {
    return UpdateSettings([&](ClockSettings& settings) {
        // Storing a difference lets the clock keep running with the host. Setting it one hour
        // ahead stores 3,600,000; anything below a millisecond is dropped.
        settings.offsetMs = (utcTicks - HostUtcTicks()) / kTicksPerMillisecond;
    });
}

DWORD SetDeviceClockBiasMinutes(LONG biasMinutes) {
    if (biasMinutes < -kMaxBiasMinutes || biasMinutes > kMaxBiasMinutes)
        return ERROR_INVALID_PARAMETER;
    return UpdateSettings([&](ClockSettings& settings) { settings.biasMinutes = biasMinutes; });
}

}  // namespace nemar::kernel

using namespace nemar;

namespace {

SYSTEMTIME SystemTimeAt(std::int64_t ticks) {
    // The clock cannot be set before 1601; a host clock that far off reads as 1601-01-01.
    return kernel::SystemTimeFromTicks(ticks < 0 ? 0 : ticks).value_or(SYSTEMTIME{});
}

// On success the last error is left untouched.
BOOL Report(DWORD error) {
    if (error == ERROR_SUCCESS)
        return TRUE;
    SetLastError(error);
    return FALSE;
}

}  // namespace

DWORD GetTickCount() {
    // The cast keeps the low 32 bits, so the count wraps to 0 after 4,294,967,296 ms, about 49.7
    // days.
    return static_cast<DWORD>(kernel::MonotonicMs() - kernel::BootMs());
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count)
        return Report(ERROR_INVALID_PARAMETER);
    // Same origin as GetTickCount, in microseconds and without the 32-bit wrap. The unit must
    // match the 1,000,000 given by QueryPerformanceFrequency.
    count->QuadPart = kernel::MonotonicUs() - kernel::BootMs() * 1000;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency)
        return Report(ERROR_INVALID_PARAMETER);
    frequency->QuadPart = 1'000'000;
    return TRUE;
}

void GetSystemTime(LPSYSTEMTIME time) {
    if (time)
        *time = SystemTimeAt(kernel::DeviceClockUtcTicks());
}

// Bias is UTC minus local time: at -60, 12:00 UTC reads as 13:00. SetLocalTime adds it back.
void GetLocalTime(LPSYSTEMTIME time) {
    if (time)
        *time = SystemTimeAt(kernel::DeviceClockUtcTicks() -
                             kernel::DeviceClockBiasMinutes() * kernel::kTicksPerMinute);
}

void GetSystemTimeAsFileTime(LPFILETIME time) {
    if (time)
        *time = kernel::FileTimeOf(std::max<std::int64_t>(0, kernel::DeviceClockUtcTicks()));
}

BOOL SetSystemTime(const SYSTEMTIME* time) {
    auto ticks = time ? kernel::TicksFromSystemTime(*time) : std::nullopt;
    if (!ticks)
        return Report(ERROR_INVALID_PARAMETER);
    return Report(kernel::SetDeviceClockUtcTicks(*ticks));
}

BOOL SetLocalTime(const SYSTEMTIME* time) {
    auto ticks = time ? kernel::TicksFromSystemTime(*time) : std::nullopt;
    if (!ticks)
        return Report(ERROR_INVALID_PARAMETER);
    return Report(kernel::SetDeviceClockUtcTicks(*ticks + kernel::DeviceClockBiasMinutes() *
                                                              kernel::kTicksPerMinute));
}

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    *info = TIME_ZONE_INFORMATION{};
    info->Bias = kernel::DeviceClockBiasMinutes();
    // No daylight rule is kept, so apart from Bias the structure stays zeroed.
    return TIME_ZONE_ID_UNKNOWN;
}

BOOL SetTimeZoneInformation(const TIME_ZONE_INFORMATION* info) {
    if (!info)
        return Report(ERROR_INVALID_PARAMETER);
    // Only Bias is stored; the zone names and daylight fields are not kept.
    return Report(kernel::SetDeviceClockBiasMinutes(info->Bias));
}
