// User notifications: CeSetUserNotificationEx, CeClearUserNotification,
// CeGetUserNotificationHandles and CeGetUserNotification, over devicehost's store. A
// notification's HANDLE is its device-wide number, not an entry of the process's handle
// table, as on the device, where the handles outlive the process that set them.
#include "host/host_connection.h"
#include "host/wire.h"

#include <errhandlingapi.h>
#include <nemar/crt_wide.h>
#include <notify.h>
#include <winerror.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace {

using nemar::host::Request;
using nemar::host::UserNotificationRecord;

// The trigger's size on the device, where its two pointers take 4 bytes each.
constexpr DWORD kDeviceTriggerBytes = 52;

// A value that does not fit in 32 bits becomes 0 instead of being cut off, since the cut value
// could be the number of another notification. A null handle gives 0 too.
std::uint32_t NumberOf(HANDLE notification) {
    auto value = reinterpret_cast<std::uintptr_t>(notification);
    return value > UINT32_MAX ? 0 : static_cast<std::uint32_t>(value);
}

// Widens the number without sign extension, so NumberOf gives the same number back.
HANDLE HandleOf(std::uint32_t number) {
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(number));
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Rounds up to a multiple of the strictest basic alignment, which must be a power of two for the
// mask to work. With 16, 1 becomes 16, 16 stays and 17 becomes 32.
std::size_t Align(std::size_t bytes) {
    return (bytes + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
}

}  // namespace

HANDLE CeSetUserNotificationEx(HANDLE notification, CE_NOTIFICATION_TRIGGER* trigger,
                               CE_USER_NOTIFICATION* userNotification) {
    // The size is compared with the device's 52 bytes, not with sizeof, which is larger where
    // pointers take 8 bytes. A program that passes the device's size is accepted.
    if (!trigger || trigger->dwSize < kDeviceTriggerBytes || !trigger->lpszApplication) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (userNotification) {
        SetLastError(ERROR_NOT_SUPPORTED);  // no dialogs or sounds of the notification's own
        return nullptr;
    }
    std::u16string application = trigger->lpszApplication;
    // Missing arguments are sent as an empty string, so the two cases look the same from here on.
    std::u16string arguments = trigger->lpszArguments ? trigger->lpszArguments : u"";
    UserNotificationRecord record{};
    record.handle = NumberOf(notification);
    record.type = trigger->dwType;
    record.event = trigger->dwEvent;
    // Both strings travel as one text without terminators, and these lengths are what separates
    // them again. For lengths 3 and 4, the arguments start at character 3 of 7.
    record.appChars = static_cast<std::uint32_t>(application.size());
    record.argsChars = static_cast<std::uint32_t>(arguments.size());
    std::memcpy(record.start, &trigger->stStartTime, sizeof record.start);
    std::memcpy(record.end, &trigger->stEndTime, sizeof record.end);
    std::u16string text = application + arguments;
    nemar::host::NotificationReply reply{};
    DWORD error = nemar::host::Call<Request::NotificationSet>(
        record, &reply, nemar::host::wire::Bytes(std::span<const char16_t>(text)));
    if (error != 0) {
        SetLastError(error);
        return nullptr;
    }
    // A success also resets the last error, so no code of an earlier failure remains.
    SetLastError(ERROR_SUCCESS);
    return HandleOf(reply.handle);
}

BOOL CeClearUserNotification(HANDLE notification) {
    nemar::host::EmptyReply reply{};
    DWORD error =
        nemar::host::Call<Request::NotificationClear>({NumberOf(notification)}, &reply);
    return error ? Fail(error) : TRUE;
}

BOOL CeGetUserNotificationHandles(HANDLE* handles, DWORD handleCount, LPDWORD handlesNeeded) {
    if (!handlesNeeded)
        return Fail(ERROR_INVALID_PARAMETER);
    nemar::host::NotificationListReply reply{};
    std::vector<std::byte> numbers;
    DWORD error = nemar::host::Call<Request::NotificationList>({0}, &reply, {}, &numbers);
    if (error != 0)
        return Fail(error);
    // Each number takes 4 bytes, so a count of 3 needs 12. Without this check, a reply that is too
    // short would make the loop read past its end.
    if (numbers.size() != std::size_t{reply.count} * 4)
        return Fail(ERROR_INVALID_DATA);
    *handlesNeeded = reply.count;
    // The count is stored before this test, so a program can ask with no array first and call
    // again with one that is large enough.
    if (!handles || handleCount < reply.count)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    for (std::uint32_t i = 0; i < reply.count; ++i) {
        std::uint32_t number = 0;
        // The numbers arrive as packed 4-byte values, while a HANDLE may be wider, so they are
        // converted one at a time.
        std::memcpy(&number, numbers.data() + i * 4, 4);
        handles[i] = HandleOf(number);
    }
    return TRUE;
}

BOOL CeGetUserNotification(HANDLE notification, DWORD bufferBytes, LPDWORD bytesNeeded,
                           LPBYTE buffer) {
    if (!bytesNeeded)
        return Fail(ERROR_INVALID_PARAMETER);
    UserNotificationRecord record{};
    std::vector<std::byte> text;
    DWORD error = nemar::host::Call<Request::NotificationGet>({NumberOf(notification)}, &record,
                                                              {}, &text);
    if (error != 0)
        return Fail(error);
    // Widened before adding, so that two large 32-bit lengths do not wrap to a small sum that
    // would pass the check below.
    std::size_t chars = std::size_t{record.appChars} + record.argsChars;
    if (text.size() != chars * sizeof(WCHAR))
        return Fail(ERROR_INVALID_DATA);
    // The header, the trigger, then the two strings with their terminators.
    std::size_t triggerAt = Align(sizeof(CE_NOTIFICATION_INFO_HEADER));
    // The structures are built in place in the program's buffer, so each part starts at an aligned
    // offset. The offsets count from the start of the buffer, which has to be aligned itself.
    std::size_t stringsAt = Align(triggerAt + sizeof(CE_NOTIFICATION_TRIGGER));
    // Two more characters for the terminators: lengths 3 and 4 need (7 + 2) * 2 = 18 bytes.
    std::size_t total = stringsAt + (chars + 2) * sizeof(WCHAR);
    *bytesNeeded = static_cast<DWORD>(total);
    // The size has been reported by now, so a call without a buffer serves to ask for it.
    if (!buffer || bufferBytes < total)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    // The zeros also provide the terminators of both strings, which the copies below do not write.
    std::memset(buffer, 0, total);
    auto* application = reinterpret_cast<WCHAR*>(buffer + stringsAt);
    // Skips the application's terminator: with a length of 3, the arguments start at character 4.
    WCHAR* arguments = application + record.appChars + 1;
    std::memcpy(application, text.data(), record.appChars * sizeof(WCHAR));
    std::memcpy(arguments, text.data() + record.appChars * sizeof(WCHAR),
                record.argsChars * sizeof(WCHAR));
    auto* trigger = reinterpret_cast<CE_NOTIFICATION_TRIGGER*>(buffer + triggerAt);
    trigger->dwSize = sizeof *trigger;
    trigger->dwType = record.type;
    trigger->dwEvent = record.event;
    // Both pointers lead into the same buffer, so the result is valid only as long as the buffer
    // stays where it is.
    trigger->lpszApplication = application;
    trigger->lpszArguments = arguments;
    std::memcpy(&trigger->stStartTime, record.start, sizeof record.start);
    std::memcpy(&trigger->stEndTime, record.end, sizeof record.end);
    auto* header = reinterpret_cast<CE_NOTIFICATION_INFO_HEADER*>(buffer);
    header->hNotification = HandleOf(record.handle);
    header->dwStatus = 0;
    header->pcent = trigger;
    // Always null, in line with CeSetUserNotificationEx, which refuses a user notification.
    header->pceun = nullptr;
    return TRUE;
}
