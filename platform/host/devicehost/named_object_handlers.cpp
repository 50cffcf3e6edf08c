// Named events, mutexes and semaphores, and waits: the requests behind CreateEvent/CreateMutex/
// CreateSemaphore with a name, their state changes, CloseHandle and the waits on them.
#include "devicehost/handlers.h"
#include "devicehost/host_server.h"
#include "host/wire.h"

#include <synchapi.h>
#include <winerror.h>


namespace nemar::host {

// Turns client requests on kernel objects into calls on the server's object table and its error
// codes into replies. Process-held ids are checked against session.pid, while mutex ownership and
// waits belong to session.id, the connection. Most requests are answered before the handler
// returns. A wait may stay open, and its reply then comes later, when a state change, a timeout or
// a cancel ends it.
void HandleCreateNamedObject(HostServer& server, Session& session,
                             const CreateNamedObjectRequest& record,
                             std::span<const std::byte> trailing) {
    auto name = wire::TrailingItems<std::u16string>(trailing, record.nameChars);
    if (!name) {
        Fail<Request::CreateNamedObject>(session, ERROR_INVALID_PARAMETER);
        return;
    }
    auto created = server.Objects().CreateNamed(session.pid, session.id, record, *name);
    if (created.error != 0) {
        Fail<Request::CreateNamedObject>(session, created.error);
        return;
    }
    Reply<Request::CreateNamedObject>(session, ObjectReply{created.id, created.existed ? 1u : 0u});
}

void HandleCloseObject(HostServer& server, Session& session, const ObjectRequest& record,
                       std::span<const std::byte>) {
    // Closing drops only this process's reference. Other processes, and waits already pending on
    // the object, keep it alive.
    DWORD error = server.Objects().Close(session.pid, record.id);
    if (error != 0)
        Fail<Request::CloseObject>(session, error);
    else
        Reply<Request::CloseObject>(session, EmptyReply{});
}

void HandleSignalEvent(HostServer& server, Session& session, const SignalEventRequest& record,
                       std::span<const std::byte>) {
    // The op is cast unchecked; the table answers ERROR_INVALID_PARAMETER for a value it does not
    // know.
    DWORD error = server.Objects().SignalEvent(session.pid, record.id,
                                               static_cast<EventOp>(record.op));
    if (error != 0)
        Fail<Request::SignalEvent>(session, error);
    else
        Reply<Request::SignalEvent>(session, EmptyReply{});
}

void HandleReleaseMutex(HostServer& server, Session& session, const ObjectRequest& record,
                        std::span<const std::byte>) {
    // Needs the connection as well as the process: another thread of the same process does not own
    // the mutex and gets ERROR_NOT_OWNER.
    DWORD error = server.Objects().ReleaseMutex(session.pid, session.id, record.id);
    if (error != 0)
        Fail<Request::ReleaseMutex>(session, error);
    else
        Reply<Request::ReleaseMutex>(session, EmptyReply{});
}

void HandleReleaseSemaphore(HostServer& server, Session& session,
                            const ReleaseSemaphoreRequest& record, std::span<const std::byte>) {
    std::int32_t previous = 0;
    DWORD error = server.Objects().ReleaseSemaphore(session.pid, record.id, record.count,
                                                    &previous);
    if (error != 0)
        Fail<Request::ReleaseSemaphore>(session, error);
    else
        Reply<Request::ReleaseSemaphore>(session, ReleaseSemaphoreReply{previous});
}

void HandleWait(HostServer& server, Session& session, const WaitRequest& record,
                std::span<const std::byte> trailing) {
    // The ids follow the fixed record, and record.count says how many to take; a failed extraction
    // is refused before the table sees the wait.
    auto ids = wire::TrailingItems<std::vector<std::uint32_t>>(trailing, record.count);
    if (!ids) {
        Fail<Request::Wait>(session, ERROR_INVALID_PARAMETER);
        return;
    }
    DWORD error = 0;
    auto result = server.Objects().Wait(session.pid, session.id, *ids, record.waitAll != 0,
                                        record.timeoutMs, &error);
    // The error must be tested first: a failed wait also returns a value, WAIT_FAILED, which would
    // otherwise go out as a normal result.
    if (error != 0)
        Fail<Request::Wait>(session, error);
    else if (result)
        Reply<Request::Wait>(session, WaitReply{*result});
    // else: answered when the wait ends
}

void HandleCancelWait(HostServer& server, Session& session, const CancelWaitRequest&,
                      std::span<const std::byte>) {
    // Has no reply of its own. The pending Wait is answered with WAIT_TIMEOUT instead, and if that
    // wait has already ended nothing is sent.
    server.Objects().CancelWait(session.id);
}

}  // namespace nemar::host
