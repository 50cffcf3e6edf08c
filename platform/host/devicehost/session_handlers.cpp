// Hello: the first request of every connection. It checks the protocol version and records the
// caller's process in the table when devicehost did not start it. Sync: a connection's barrier.
#include "devicehost/handlers.h"
#include "devicehost/host_server.h"
#include "host/wire.h"

#include <nemar/trace.h>
#include <winerror.h>


NEMAR_TRACE_CHANNEL(host);

namespace nemar::host {

void HandleHello(HostServer& server, Session& session, const HelloRequest& record,
                 std::span<const std::byte> trailing) {
    if (record.version != kHostProtocolVersion) {
        NEMAR_WARN("process %u speaks protocol %u, not %u; refused", session.pid, record.version,
                   kHostProtocolVersion);
        Fail<Request::Hello>(session, ERROR_REVISION_MISMATCH);
        session.closing = true;
        return;
    }
    if (session.greeted) {
        Fail<Request::Hello>(session, ERROR_INVALID_PARAMETER);  // once per connection
        return;
    }
    auto path = wire::TrailingItems<std::u16string>(trailing, record.pathChars);
    if (!path) {
        Fail<Request::Hello>(session, ERROR_INVALID_PARAMETER);
        session.closing = true;
        return;
    }
    session.greeted = true;
    if (!server.Processes().Find(session.pid)) {
        bool listed = (record.flags & static_cast<std::uint32_t>(HelloFlags::Program)) != 0;
        if (ProcessEntry* entry =
                server.Processes().Add(session.pid, std::move(*path), listed, false))
            server.WatchProcess(*entry);
    }
    Reply<Request::Hello>(session, HelloReply{server.Pid(), session.pid});
}

// Requests of one connection are handled in order, so answering is all a barrier needs.
void HandleSync(HostServer&, Session& session, const SyncRequest&, std::span<const std::byte>) {
    Reply<Request::Sync>(session, EmptyReply{});
}

}  // namespace nemar::host
