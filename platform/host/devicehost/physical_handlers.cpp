// The map-physical request of KernelIoControl.
#include "devicehost/handlers.h"
#include "devicehost/host_server.h"

namespace nemar::host {

// Hands a map-physical request, with the session's process id, to the panel and answers with
// either the error or the reply that MapPhysical filled in.
void HandleMapPhysical(HostServer& server, Session& session, const MapPhysicalRequest& record,
                       std::span<const std::byte>) {
    MapPhysicalReply reply{};
    if (DWORD error = server.ThePanel().MapPhysical(session.pid, record, &reply); error != 0) {
        Fail<Request::MapPhysical>(session, error);
        return;
    }
    Reply<Request::MapPhysical>(session, reply);
}

}  // namespace nemar::host
