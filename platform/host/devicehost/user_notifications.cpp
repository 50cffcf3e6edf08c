// The store of user notifications (see user_notifications.h).
#include "devicehost/user_notifications.h"

#include "kernel/device_clock.h"
#include "kernel/time_conversion.h"

#include <nemar/trace.h>
#include <nemar/utf.h>
#include <winerror.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <sstream>

NEMAR_TRACE_CHANNEL(power);

namespace nemar::host {

namespace {

constexpr std::uint32_t kTimeNotification = 2;  // CNT_TIME
constexpr const char* kStoreName = "/user_notifications.dat";
// More pending alarms than any program sets; a caller past it gets ERROR_NOT_ENOUGH_MEMORY.
constexpr std::size_t kMaxNotifications = 256;

// The eight words are the fields of a SYSTEMTIME in order, so a plain copy converts them. An empty
// result means they form no usable time; Set and ParseLine refuse such a start.
std::optional<std::int64_t> LocalTicks(const std::array<std::uint16_t, 8>& words) {
    SYSTEMTIME time{};
    static_assert(sizeof time == sizeof words);
    std::memcpy(&time, words.data(), sizeof time);
    return kernel::TicksFromSystemTime(time);
}

// The device's local time now, in 100 ns ticks (UTC = local + bias).
std::int64_t LocalNowTicks() {
    // With a bias of -60 minutes, 12:00 UTC gives 13:00 local. The cast makes the product 64-bit,
    // as one hour is already 36,000,000,000 ticks.
    return kernel::DeviceClockUtcTicks() -
           std::int64_t{kernel::DeviceClockBiasMinutes()} * kernel::kTicksPerMinute;
}

// Tab separates the fields and newline the entries in the saved file, so text holding them could
// not be read back as it was.
bool StorableText(std::u16string_view text) {
    return std::none_of(text.begin(), text.end(),
                        [](char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r'; });
}

std::string Words(const std::array<std::uint16_t, 8>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i ? "," : "") + std::to_string(words[i]);
    return text;
}

// Reads back what Words writes. Each item must be a whole number that fits 16 bits, so "65536",
// "7x" and an empty item fail. On failure some of the words may already be overwritten.
bool ParseWords(const std::string& text, std::array<std::uint16_t, 8>* words) {
    std::istringstream items(text);
    std::string item;
    std::size_t i = 0;
    while (std::getline(items, item, ',')) {
        // A ninth item is refused before it could be written past the array.
        if (i == words->size())
            return false;
        auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), (*words)[i]);
        if (error != std::errc() || end != item.data() + item.size())
            return false;
        ++i;
    }
    return i == words->size();
}

// The number must fill the whole text and fit T; "12 " and an empty text fail.
template <class T>
bool ParseNumber(const std::string& text, T* value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size();
}

// Takes the seven fields in the order Save writes them: handle, type, event, start, end,
// application, arguments. A line that breaks a rule gives no entry, and Load goes on with the
// next.
std::optional<UserNotification> ParseLine(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream items(line);
    for (std::string field; std::getline(items, field, '\t');)
        fields.push_back(field);
    // getline gives no last field when the text ends right after a separator, so without this an
    // entry saved with no arguments would have six fields and be skipped.
    if (line.ends_with('\t'))
        fields.emplace_back();  // empty arguments
    UserNotification entry;
    if (fields.size() != 7 || !ParseNumber(fields[0], &entry.handle) || entry.handle == 0 ||
        !ParseNumber(fields[1], &entry.type) || !ParseNumber(fields[2], &entry.event) ||
        !ParseWords(fields[3], &entry.start) || !ParseWords(fields[4], &entry.end) ||
        !LocalTicks(entry.start) || fields[5].empty())
        return std::nullopt;
    entry.application = Utf8ToUtf16(fields[5]);
    entry.arguments = Utf8ToUtf16(fields[6]);
    return entry;
}

}  // namespace

UserNotifications::UserNotifications(std::string root) : m_path(std::move(root) + kStoreName) {}

void UserNotifications::Load() {
    m_entries.clear();
    std::ifstream file(m_path);
    for (std::string line; std::getline(file, line);) {
        auto entry = ParseLine(line);
        if (!entry) {
            NEMAR_WARN("user notifications: unreadable line skipped");
            continue;
        }
        // Keeps new handles above the loaded ones. For the highest 32-bit handle the + 1 wraps to
        // 0, and max then keeps the old value.
        m_nextHandle = std::max(m_nextHandle, entry->handle + 1);
        m_entries[entry->handle] = std::move(*entry);
    }
}

DWORD UserNotifications::Set(const UserNotificationRecord& record, std::u16string application,
                             std::u16string arguments, std::uint32_t* handle) {
    // Everything is checked before the store changes, so a refused request leaves the entries and
    // the file as they were.
    if (record.type != kTimeNotification)
        return ERROR_NOT_SUPPORTED;
    UserNotification entry;
    entry.type = record.type;
    entry.event = record.event;
    std::copy(std::begin(record.start), std::end(record.start), entry.start.begin());
    std::copy(std::begin(record.end), std::end(record.end), entry.end.begin());
    if (application.empty() || !LocalTicks(entry.start) || !StorableText(application) ||
        !StorableText(arguments))
        return ERROR_INVALID_PARAMETER;
    entry.application = std::move(application);
    entry.arguments = std::move(arguments);
    // A nonzero handle replaces an existing entry, which keeps its handle and is not held to the
    // limit on new ones.
    if (record.handle != 0) {
        if (!m_entries.count(record.handle))
            return ERROR_INVALID_HANDLE;
        entry.handle = record.handle;
    } else {
        if (m_entries.size() >= kMaxNotifications)
            return ERROR_NOT_ENOUGH_MEMORY;
        // Handle 0 means "new" in a request, so it is not given out. The loop also passes over
        // handles in use, which matters once the counter has wrapped.
        while (m_nextHandle == 0 || m_entries.count(m_nextHandle))
            ++m_nextHandle;
        entry.handle = m_nextHandle++;
    }
    *handle = entry.handle;
    m_entries[entry.handle] = std::move(entry);
    Save();
    return 0;
}

DWORD UserNotifications::Clear(std::uint32_t handle) {
    if (m_entries.erase(handle) == 0)
        return ERROR_INVALID_HANDLE;
    Save();
    return 0;
}

std::vector<std::uint32_t> UserNotifications::Handles() const {
    std::vector<std::uint32_t> handles;
    for (const auto& [handle, entry] : m_entries)
        handles.push_back(handle);
    return handles;
}

// The pointer leads into the store, so it must not be kept past a Set, Clear or TakeDue.
const UserNotification* UserNotifications::Find(std::uint32_t handle) const {
    auto it = m_entries.find(handle);
    return it == m_entries.end() ? nullptr : &it->second;
}

// The start times are local device time while the result is on Clock, so only the difference from
// now is carried over. A later change of the device's time or bias makes the result stale, and it
// must be asked for again.
std::optional<UserNotifications::Clock::time_point> UserNotifications::NextDeadline() const {
    std::optional<std::int64_t> earliest;
    for (const auto& [handle, entry] : m_entries) {
        auto ticks = LocalTicks(entry.start);
        if (ticks && (!earliest || *ticks < *earliest))
            earliest = ticks;
    }
    if (!earliest)
        return std::nullopt;
    auto now = Clock::now();
    // Example: 25 ticks left become (25 + 9) / 10 = 3 microseconds. An alarm already past gives
    // now, not a time before it.
    std::int64_t leftTicks = *earliest - LocalNowTicks();
    if (leftTicks <= 0)
        return now;
    // 100 ns ticks to microseconds, rounded up so that the alarm is never early.
    return now + std::chrono::microseconds((leftTicks + 9) / 10);
}

// Moves out each entry whose start has come and removes it from the store, so a second call does
// not return it again.
std::vector<UserNotification> UserNotifications::TakeDue() {
    std::int64_t now = LocalNowTicks();
    std::vector<UserNotification> due;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        auto ticks = LocalTicks(it->second.start);
        if (ticks && *ticks <= now) {
            due.push_back(std::move(it->second));
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    // With nothing due the file is not rewritten.
    if (due.empty())
        return due;
    // Earliest start first. The results can be dereferenced unchecked because only entries whose
    // start converts were collected.
    std::sort(due.begin(), due.end(), [](const UserNotification& a, const UserNotification& b) {
        return *LocalTicks(a.start) < *LocalTicks(b.start);
    });
    // Saved before the entries are handed over, so once the file is replaced, a restart does not
    // load them again.
    Save();
    return due;
}

void UserNotifications::Save() const {
    // Whole or not at all: a new file beside the old, then renamed over it.
    std::string temporary = m_path + ".tmp";
    {
        // The inner block closes the file before the rename below.
        std::ofstream file(temporary, std::ios::trunc);
        for (const auto& [handle, entry] : m_entries) {
            file << entry.handle << '\t' << entry.type << '\t' << entry.event << '\t'
                 << Words(entry.start) << '\t' << Words(entry.end) << '\t'
                 << Utf16ToUtf8(entry.application) << '\t' << Utf16ToUtf8(entry.arguments)
                 << '\n';
        }
        // Flushing here brings out write errors while the old file is still in place; returning
        // then skips the rename and keeps it.
        if (!file.flush()) {
            NEMAR_ERR("user notifications: cannot write %s", temporary.c_str());
            return;
        }
    }
    if (std::rename(temporary.c_str(), m_path.c_str()) != 0)
        NEMAR_ERR("user notifications: cannot replace %s", m_path.c_str());
}

}  // namespace nemar::host
