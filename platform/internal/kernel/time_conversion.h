// Calendar arithmetic between SYSTEMTIME and 100 ns ticks since 1601-01-01 (the FILETIME
// scale), shared by the conversion calls and the device clock.
#pragma once

#include <windef.h>

#include <cstdint>
#include <optional>

namespace nemar::kernel {

inline constexpr std::int64_t kTicksPerMillisecond = 10'000;
inline constexpr std::int64_t kTicksPerMinute = 600'000'000;
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
// 1970-01-01 in FILETIME ticks: 369 years of 365.2425 days less three skipped leap days.
inline constexpr std::int64_t kUnixEpochTicks = 116'444'736'000'000'000;

// Ticks of a valid SYSTEMTIME (1601..30827, a real date, fields in range; wDayOfWeek ignored).
std::optional<std::int64_t> TicksFromSystemTime(const SYSTEMTIME& time);

// The SYSTEMTIME of 0 <= ticks, with the day of the week; none for negative ticks.
std::optional<SYSTEMTIME> SystemTimeFromTicks(std::int64_t ticks);

inline std::int64_t TicksOf(const FILETIME& time) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                     time.dwLowDateTime);
}

inline FILETIME FileTimeOf(std::int64_t ticks) {
    auto value = static_cast<std::uint64_t>(ticks);
    return {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

}  // namespace nemar::kernel
