// The window requests: creating and dropping windows, their state and names, finding and
// listing them, registered messages, the input windows and the work area.
#include "devicehost/handlers.h"
#include "devicehost/host_server.h"
#include "host/wire.h"

#include <winerror.h>

#include <optional>
#include <string>

namespace nemar::host {
namespace {

// Splits trailing data into consecutive pieces of the given byte sizes; nullopt when the sizes
// do not add up to exactly the trailing data.
std::optional<std::vector<std::span<const std::byte>>> SplitTrailing(
    std::span<const std::byte> trailing, std::initializer_list<std::size_t> sizes) {
    std::vector<std::span<const std::byte>> pieces;
    std::size_t offset = 0;
    for (std::size_t size : sizes) {
        // Compared with what is left rather than by adding to offset, so a huge size from the
        // request cannot wrap. offset never passes the end, which keeps the subtraction valid.
        if (size > trailing.size() - offset)
            return std::nullopt;
        pieces.push_back(trailing.subspan(offset, size));
        offset += size;
    }
    // Left-over bytes are refused too: 10 bytes split as 4 and 6, but not as 4 and 4. The pieces
    // are views and live no longer than the trailing data.
    if (offset != trailing.size())
        return std::nullopt;
    return pieces;
}

// Copies bytes into UTF-16 units. memcpy is used because a piece may start at an odd address, for
// example after a port of 5 bytes.
std::u16string Text(std::span<const std::byte> bytes) {
    std::u16string text(bytes.size() / 2, u'\0');
    if (!text.empty())
        std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

// Trailing data of a reply: the port, the class and the name, one after the other.
std::vector<std::byte> InfoTrailing(const HostWindow& window) {
    // The port counts in bytes, the texts in units of two: a port of 5, a class of 4 and a name of
    // 3 make 5 + 2 * 7 = 19 bytes.
    std::vector<std::byte> out(window.port.size() + 2 * (window.className.size() + window.name.size()));
    std::byte* p = out.data();
    std::memcpy(p, window.port.data(), window.port.size());
    p += window.port.size();
    std::memcpy(p, window.className.data(), window.className.size() * 2);
    p += window.className.size() * 2;
    std::memcpy(p, window.name.data(), window.name.size() * 2);
    return out;
}

}  // namespace

// Trailing data has the same layout as InfoTrailing writes: port, class, name. Each path sends
// exactly one answer, a failure or the new number.
void HandleWindowCreate(HostServer& server, Session& session, const WindowCreateRequest& record,
                        std::span<const std::byte> trailing) {
    auto pieces = SplitTrailing(trailing, {record.portBytes, std::size_t{record.classChars} * 2,
                                           std::size_t{record.nameChars} * 2});
    // A window without a port is refused, since the port is where its messages go.
    if (!pieces || record.portBytes == 0) {
        Fail<Request::WindowCreate>(session, ERROR_INVALID_PARAMETER);
        return;
    }
    std::string port(reinterpret_cast<const char*>((*pieces)[0].data()), (*pieces)[0].size());
    std::uint32_t hwnd = server.Windows().Create(session.pid, record, std::move(port),
                                                 Text((*pieces)[1]), Text((*pieces)[2]));
    // The table returns 0 when the parent is unknown or belongs to another process.
    if (!hwnd) {
        Fail<Request::WindowCreate>(session, ERROR_INVALID_WINDOW_HANDLE);
        return;
    }
    Reply<Request::WindowCreate>(session, WindowReply{hwnd});
}

// Sends no reply, and neither do the state and text handlers below. The pid comes from the
// session, not from the request, so a program cannot name another process as the owner.
void HandleWindowDestroyed(HostServer& server, Session& session, const WindowRequest& record,
                           std::span<const std::byte>) {
    server.Windows().Destroy(session.pid, record.hwnd);
}

void HandleWindowState(HostServer& server, Session& session, const WindowStateRequest& record,
                       std::span<const std::byte>) {
    server.Windows().SetState(session.pid, record);
}

void HandleWindowText(HostServer& server, Session& session, const WindowTextRequest& record,
                      std::span<const std::byte> trailing) {
    // A name whose length does not fit the trailing data is dropped without an answer, and the old
    // name stays.
    auto name = wire::TrailingItems<std::u16string>(trailing, record.nameChars);
    if (name)
        server.Windows().SetText(session.pid, record.hwnd, std::move(*name));
}

void HandleWindowFind(HostServer& server, Session& session, const FindWindowRequest& record,
                      std::span<const std::byte> trailing) {
    // The flags tell "match anything" from "match an empty text". A count without its flag is
    // taken as 0, so a search by a name of 4 characters must carry exactly 8 bytes.
    const bool byClass = (record.flags & kFindByClass) != 0;
    const bool byName = (record.flags & kFindByName) != 0;
    auto pieces = SplitTrailing(trailing, {byClass ? std::size_t{record.classChars} * 2 : 0,
                                           byName ? std::size_t{record.nameChars} * 2 : 0});
    if (!pieces) {
        Fail<Request::WindowFind>(session, ERROR_INVALID_PARAMETER);
        return;
    }
    std::optional<std::u16string> className;
    std::optional<std::u16string> name;
    if (byClass)
        className = Text((*pieces)[0]);
    if (byName)
        name = Text((*pieces)[1]);
    // Finding nothing is a normal reply with window 0, not a failure.
    Reply<Request::WindowFind>(
        session, WindowReply{server.Windows().Find(record.parent, record.after, className, name)});
}

void HandleWindowList(HostServer& server, Session& session, const ListWindowsRequest& record,
                       std::span<const std::byte>) {
    // Held in a local because the span passed to Reply points into it. An unknown parent gives a
    // count of 0.
    std::vector<std::uint32_t> ids = server.Windows().List(record.parent);
    Reply<Request::WindowList>(session, ListWindowsReply{static_cast<std::uint32_t>(ids.size())},
                                wire::Bytes(std::span<const std::uint32_t>(ids)));
}

// Any process may ask about any window; there is no owner check here, unlike in the requests that
// change one.
void HandleWindowInfo(HostServer& server, Session& session, const WindowRequest& record,
                      std::span<const std::byte>) {
    const HostWindow* window = server.Windows().Get(record.hwnd);
    if (!window) {
        Fail<Request::WindowInfo>(session, ERROR_INVALID_WINDOW_HANDLE);
        return;
    }
    // The last three fields tell the receiver where to cut the trailing data: the port's length in
    // bytes, the other two in UTF-16 units. They must keep the order InfoTrailing uses.
    WindowInfoReply reply{window->processId,
                          window->threadId,
                          window->parent,
                          window->owner,
                          window->style,
                          window->exStyle,
                          {window->rect[0], window->rect[1], window->rect[2], window->rect[3]},
                          static_cast<std::uint32_t>(window->port.size()),
                          static_cast<std::uint32_t>(window->className.size()),
                          static_cast<std::uint32_t>(window->name.size())};
    std::vector<std::byte> trailing = InfoTrailing(*window);
    Reply<Request::WindowInfo>(session, reply, trailing);
}

void HandleRegisterMessage(HostServer& server, Session& session,
                           const RegisterMessageRequest& record,
                           std::span<const std::byte> trailing) {
    auto name = wire::TrailingItems<std::u16string>(trailing, record.nameChars);
    if (!name || name->empty()) {
        Fail<Request::RegisterMessage>(session, ERROR_INVALID_PARAMETER);
        return;
    }
    // The same name gives every process the same number, which is how programs agree on a message.
    // 0 means the range is used up.
    std::uint32_t number = server.Windows().RegisterMessage(*name);
    if (!number) {
        Fail<Request::RegisterMessage>(session, ERROR_NOT_ENOUGH_MEMORY);
        return;
    }
    Reply<Request::RegisterMessage>(session, RegisterMessageReply{number});
}

void HandleInputWindow(HostServer& server, Session& session, const InputWindowRequest& record,
                       std::span<const std::byte>) {
    // Checked before the cast, because the kind becomes an index into the table's input windows.
    if (record.kind > static_cast<std::uint32_t>(InputWindowKind::Capture)) {
        Fail<Request::InputWindow>(session, ERROR_INVALID_PARAMETER);
        return;
    }
    const auto kind = static_cast<InputWindowKind>(record.kind);
    // Three modes: replace sets the window only if the current one is `expected`, read changes
    // nothing, and any other value sets it. The reply is the window before the call, so a replace
    // worked when it equals `expected`.
    std::uint32_t hwnd =
        record.set == kInputWindowReplace
            ? server.Windows().ReplaceInputWindow(kind, record.expected, record.hwnd)
            : server.Windows().InputWindow(kind, record.set != kInputWindowRead, record.hwnd);
    Reply<Request::InputWindow>(session, WindowReply{hwnd});
}

void HandleScreen(HostServer& server, Session& session, const ScreenRequest& record,
                  std::span<const std::byte>) {
    // A zero `set` just reads. The reply holds the state after the call, so a caller whose work
    // area was not taken sees the old one.
    Reply<Request::Screen>(session, server.Windows().Screen(record.set != 0, record.work));
}

}  // namespace nemar::host
