// The video layer requests: a renderer's buffer, its frames and its end.
#include "devicehost/handlers.h"
#include "devicehost/host_server.h"

#include <winerror.h>

namespace nemar::host {

// Forwards a renderer's layer requests to the panel, which composes the result. The session's pid
// goes with each one, so the panel knows which process is asking. A nonzero error becomes a Fail
// reply; otherwise attach returns the reply the panel filled in and frame returns an empty one.
void HandleLayerAttach(HostServer& server, Session& session, const LayerAttachRequest& record,
                       std::span<const std::byte>) {
    LayerAttachReply reply{};
    if (DWORD error = server.ThePanel().LayerAttach(session.pid, record, &reply); error != 0) {
        Fail<Request::LayerAttach>(session, error);
        return;
    }
    Reply<Request::LayerAttach>(session, reply);
}

void HandleLayerFrame(HostServer& server, Session& session, const LayerFrameRequest& record,
                      std::span<const std::byte>) {
    if (DWORD error = server.ThePanel().LayerFrame(session.pid, record); error != 0) {
        Fail<Request::LayerFrame>(session, error);
        return;
    }
    Reply<Request::LayerFrame>(session, EmptyReply{});
}

void HandleLayerDetach(HostServer& server, Session& session, const LayerDetachRequest& record,
                       std::span<const std::byte>) {
    // Sends no reply, so a client must not wait for one.
    server.ThePanel().LayerDetach(session.pid, record.layer);
}

}  // namespace nemar::host
