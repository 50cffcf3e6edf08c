// The store of user notifications (CeSetUserNotificationEx): time notifications that start a
// program at a local time of the device clock. devicehost keeps the store and fires it; it is
// written whole to <root>/user_notifications.dat at every change, so pending alarms outlive
// devicehost, as they outlive a power-off on the device.
//
// The file holds one line per notification, fields separated by tabs:
//   handle type event start end application arguments
// start and end are the eight SYSTEMTIME words in decimal, separated by commas; the strings
// are UTF-8 (tabs and line breaks are refused on the way in). A line that does not read is
// skipped, so a damaged file loses at most its damaged entries.
#pragma once

#include "host/protocol.h"

#include <windef.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nemar::host {

struct UserNotification {
    std::uint32_t handle = 0;
    std::uint32_t type = 0;
    std::uint32_t event = 0;
    std::array<std::uint16_t, 8> start{};  // SYSTEMTIME, local
    std::array<std::uint16_t, 8> end{};
    std::u16string application;
    std::u16string arguments;
};

class UserNotifications {
public:
    using Clock = std::chrono::steady_clock;

    explicit UserNotifications(std::string root);

    // Reads the store of the root (devicehost's start).
    void Load();

    // Adds (record.handle 0) or replaces a notification: 0 and *handle, or
    // ERROR_INVALID_PARAMETER, ERROR_NOT_SUPPORTED, ERROR_INVALID_HANDLE.
    DWORD Set(const UserNotificationRecord& record, std::u16string application,
              std::u16string arguments, std::uint32_t* handle);
    DWORD Clear(std::uint32_t handle);
    std::vector<std::uint32_t> Handles() const;
    const UserNotification* Find(std::uint32_t handle) const;

    // When the earliest notification falls due by the device clock (read now, as programs
    // may set the clock at any time).
    std::optional<Clock::time_point> NextDeadline() const;
    // Removes the notifications that are due and returns them, earliest first.
    std::vector<UserNotification> TakeDue();

private:
    void Save() const;

    std::string m_path;
    std::map<std::uint32_t, UserNotification> m_entries;
    std::uint32_t m_nextHandle = 1;
};

}  // namespace nemar::host
