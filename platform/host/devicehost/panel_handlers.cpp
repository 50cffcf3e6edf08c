// The panel requests: a window's surface and damage from its program, the device-wide display
// mode, screenshots and input from devicectl and tests.
#include "devicehost/handlers.h"
#include "devicehost/host_server.h"
#include "host/wire.h"

#include <winerror.h>

#include <string>
#include <vector>

namespace nemar::host {
namespace {

// More rectangles than any program sends in one flush (it merges beyond 16): a larger count is
// a broken peer, and its damage is ignored.
constexpr std::uint32_t kMaxDamageRects = 1024;

}  // namespace

// The program gets no reply to this request. The surface is attached under the session's own pid,
// not one named in the record.
void HandleSurfaceAttach(HostServer& server, Session& session, const SurfaceAttachRequest& record,
                         std::span<const std::byte>) {
    server.ThePanel().Attach(session.pid, record);
}

void HandleSurfaceDamage(HostServer& server, Session& session, const SurfaceDamageRequest& record,
                         std::span<const std::byte> trailing) {
    // Tested before the multiplication below, which therefore stays at 4096 values or fewer and
    // cannot wrap.
    if (record.count > kMaxDamageRects)
        return;
    // Four values per rectangle, so a count of 2 asks for 8. Trailing bytes that do not yield them
    // drop the whole report.
    auto edges = wire::TrailingItems<std::vector<std::int32_t>>(trailing, record.count * 4u);
    if (!edges)
        return;
    std::vector<RECT> rects(record.count);
    // The order is left, top, right, bottom: rectangle 1 takes values 4 to 7.
    for (std::size_t i = 0; i < rects.size(); ++i)
        rects[i] =
            RECT{(*edges)[i * 4], (*edges)[i * 4 + 1], (*edges)[i * 4 + 2], (*edges)[i * 4 + 3]};
    server.ThePanel().Damage(session.pid, record.hwnd, rects);
}

void HandleScreenshot(HostServer& server, Session& session, const ScreenshotRequest& record,
                      std::span<const std::byte> trailing) {
    auto path = wire::TrailingItems<std::string>(trailing, record.pathBytes);
    // An embedded NUL is refused because a C file call would stop at it and use a shorter path
    // than the one sent.
    if (!path || path->empty() || path->find('\0') != std::string::npos) {
        Fail<Request::Screenshot>(session, ERROR_INVALID_PARAMETER);
        return;
    }
    // Checked before the cast, since Panel uses the output as an array index.
    if (record.output >= kDisplayOutputCount) {
        Fail<Request::Screenshot>(session, ERROR_INVALID_PARAMETER);
        return;
    }
    if (DWORD error =
            server.ThePanel().Screenshot(*path, static_cast<DisplayOutput>(record.output));
        error != 0) {
        Fail<Request::Screenshot>(session, error);
        return;
    }
    Reply<Request::Screenshot>(session, EmptyReply{});
}

void HandleDisplayMode(HostServer& server, Session& session, const DisplayModeRequest& record,
                       std::span<const std::byte>) {
    // With set zero this is a plain query. Either way the reply carries the mode now in force, and
    // a refused number gets an error instead.
    if (record.set && !server.ThePanel().SetDisplayMode(record.mode)) {
        Fail<Request::DisplayMode>(session, ERROR_INVALID_PARAMETER);
        return;
    }
    Reply<Request::DisplayMode>(session, DisplayModeReply{server.ThePanel().DisplayMode()});
}

void HandlePanelInput(HostServer& server, Session& session, const PanelInputRequest& record,
                      std::span<const std::byte>) {
    if (DWORD error = server.ThePanel().Input(record); error != 0) {
        Fail<Request::PanelInput>(session, error);
        return;
    }
    // Reached only when the panel took the input, so a rejected request does not count as user
    // activity.
    server.UserInput();
    Reply<Request::PanelInput>(session, EmptyReply{});
}

}  // namespace nemar::host
