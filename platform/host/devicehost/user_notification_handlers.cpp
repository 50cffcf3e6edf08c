// User notifications' requests (CeSetUserNotificationEx and the calls that read and clear the
// store), and the firing of a due notification: the device wakes and the program starts.
#include "devicehost/handlers.h"
#include "devicehost/host_server.h"
#include "devicehost/program_launch.h"
#include "host/wire.h"

#include <nemar/trace.h>
#include <nemar/utf.h>
#include <winerror.h>

NEMAR_TRACE_CHANNEL(power);

namespace nemar::host {

namespace {

// The record carries the two text lengths but not the text. The receiver needs them to split the
// joined string that HandleNotificationGet sends after the record.
UserNotificationRecord RecordOf(const UserNotification& entry) {
    UserNotificationRecord record{};
    record.handle = entry.handle;
    record.type = entry.type;
    record.event = entry.event;
    record.appChars = static_cast<std::uint32_t>(entry.application.size());
    record.argsChars = static_cast<std::uint32_t>(entry.arguments.size());
    std::copy(entry.start.begin(), entry.start.end(), record.start);
    std::copy(entry.end.begin(), entry.end.end(), record.end);
    return record;
}

}  // namespace

void HandleNotificationSet(HostServer& server, Session& session,
                           const UserNotificationRecord& record,
                           std::span<const std::byte> trailing) {
    // Application and arguments arrive as one run of characters. The sum is made in size_t, so on
    // a 64-bit build two large 32-bit counts cannot wrap to a small total that would match a short
    // message.
    auto text = wire::TrailingItems<std::u16string>(
        trailing, std::size_t{record.appChars} + record.argsChars);
    if (!text) {
        Fail<Request::NotificationSet>(session, ERROR_INVALID_PARAMETER);
        return;
    }
    std::uint32_t handle = 0;
    // With appChars 3 and argsChars 2, "abcde" becomes "abc" and "de". The check above makes sure
    // the split point lies within the text. A record handle of 0 asks for a new entry, another
    // value replaces that entry.
    DWORD error = server.Alarms().Set(record, text->substr(0, record.appChars),
                                      text->substr(record.appChars), &handle);
    if (error != 0)
        Fail<Request::NotificationSet>(session, error);
    else
        Reply<Request::NotificationSet>(session, NotificationReply{handle});
}

void HandleNotificationClear(HostServer& server, Session& session,
                             const NotificationRequest& record, std::span<const std::byte>) {
    if (DWORD error = server.Alarms().Clear(record.handle); error != 0)
        Fail<Request::NotificationClear>(session, error);
    else
        Reply<Request::NotificationClear>(session, EmptyReply{});
}

void HandleNotificationList(HostServer& server, Session& session, const NotificationListRequest&,
                            std::span<const std::byte>) {
    // The reply's count tells the client how many 32-bit handles follow; an empty store gives 0
    // and no trailing bytes.
    std::vector<std::uint32_t> handles = server.Alarms().Handles();
    Reply<Request::NotificationList>(
        session, NotificationListReply{static_cast<std::uint32_t>(handles.size())},
        wire::Bytes(std::span<const std::uint32_t>(handles)));
}

void HandleNotificationGet(HostServer& server, Session& session, const NotificationRequest& record,
                           std::span<const std::byte>) {
    // The entry still belongs to the store, so it is read and answered before anything can change
    // there.
    const UserNotification* entry = server.Alarms().Find(record.handle);
    if (!entry) {
        Fail<Request::NotificationGet>(session, ERROR_INVALID_HANDLE);
        return;
    }
    std::u16string text = entry->application + entry->arguments;
    Reply<Request::NotificationGet>(session, RecordOf(*entry),
                                    wire::Bytes(std::span<const char16_t>(text)));
}

// The wake comes first, so the program is started on a device already told to wake. A start that
// fails is logged and not tried again here, and the store is not touched.
void FireNotification(HostServer& server, const UserNotification& entry) {
    server.Switch().Wake(WakeReason::Alarm);
    DWORD error = server.StartProgram(entry.application, entry.arguments, 0);
    if (error != 0)
        NEMAR_ERR("alarm: cannot start %s (%u)", Utf16ToUtf8(entry.application).c_str(),
                  static_cast<unsigned>(error));
}

}  // namespace nemar::host
