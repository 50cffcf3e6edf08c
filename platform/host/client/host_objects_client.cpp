// The client side of device-wide named objects and waits (see host/host_objects.h): each call
// is one request on the calling thread's connection.
#include "host/host_objects.h"

#include "host/host_connection.h"
#include "host/wire.h"

#include <nemar/device_env.h>
#include <nemar/trace.h>
#include <winerror.h>

#include <cerrno>
#include <poll.h>
#include <synchapi.h>

NEMAR_TRACE_CHANNEL(host);

namespace nemar::host {

namespace {

// Sends the wait without reading its answer, so that WaitAnyOrWake can poll in between. On success
// one reply is owed on `*fd`, and it must be read before the thread makes another call, or that
// call would take it as its own.
DWORD SendWait(const std::uint32_t* ids, std::size_t count, bool waitAll, DWORD timeoutMs,
               int* fd) {
    WaitRequest request{static_cast<std::uint32_t>(count), waitAll ? 1u : 0u, timeoutMs};
    DWORD error = NotifyRaw(Request::Wait, &request, sizeof request,
                            wire::Bytes(std::span<const std::uint32_t>(ids, count)));
    if (error != 0)
        return error;
    *fd = ThreadConnection(&error);
    return *fd < 0 ? error : 0;
}

// Blocks until devicehost answers. WAIT_FAILED comes with the reason in `*error`; otherwise
// `*error` is 0.
DWORD FinishWait(int fd, DWORD* error) {
    WaitReply reply{};
    *error = ReadReply(fd, &reply, sizeof reply, nullptr);
    return *error == 0 ? reply.result : WAIT_FAILED;
}

DWORD Wait(const std::uint32_t* ids, std::size_t count, bool waitAll, DWORD timeoutMs,
           DWORD* error) {
    int fd = -1;
    *error = SendWait(ids, count, waitAll, timeoutMs, &fd);
    if (*error != 0)
        return WAIT_FAILED;
    return FinishWait(fd, error);
}

}  // namespace

// This is more than a query: it opens the thread's connection, greeting included, when there is
// none yet.
bool HostAvailable() {
    if (HostSocketPath().empty())
        return false;
    DWORD error = 0;
    return ThreadConnection(&error) >= 0;
}

// The name travels after the record, with its length counted in UTF-16 units.
NamedObjectResult CreateNamedObject(const NamedObjectSpec& spec) {
    CreateNamedObjectRequest request{static_cast<std::uint32_t>(spec.kind),
                                     spec.openOnly ? 1u : 0u,
                                     spec.manualReset ? 1u : 0u,
                                     spec.initialState ? 1u : 0u,
                                     spec.initialCount,
                                     spec.maximumCount,
                                     static_cast<std::uint32_t>(spec.name.size())};
    // Starts zeroed, so a failed call gives id 0 and `existed` false next to the error.
    ObjectReply reply{};
    NamedObjectResult result;
    result.error = Call<Request::CreateNamedObject>(
        request, &reply, wire::Bytes(std::span<const char16_t>(spec.name)));
    result.id = reply.id;
    result.existed = reply.existed != 0;
    return result;
}

DWORD SignalEvent(std::uint32_t id, EventOp op) {
    EmptyReply reply;
    return Call<Request::SignalEvent>({id, static_cast<std::uint32_t>(op)}, &reply);
}

DWORD ReleaseMutex(std::uint32_t id) {
    EmptyReply reply;
    return Call<Request::ReleaseMutex>({id}, &reply);
}

// `previous` may be null, and it is written only on success.
DWORD ReleaseSemaphore(std::uint32_t id, std::int32_t count, std::int32_t* previous) {
    ReleaseSemaphoreReply reply{};
    DWORD error = Call<Request::ReleaseSemaphore>({id, count}, &reply);
    if (error == 0 && previous)
        *previous = reply.previous;
    return error;
}

void CloseObject(std::uint32_t id) {
    EmptyReply reply;
    DWORD error = Call<Request::CloseObject>({id}, &reply);
    // A missing connection is expected when handles are closed while the process exits, so it
    // gives no warning.
    if (error != 0 && error != ERROR_SERVICE_NOT_ACTIVE)
        NEMAR_WARN("devicehost refused to close object %u: error %u", id,
                   static_cast<unsigned>(error));
}

DWORD WaitAny(const std::uint32_t* ids, std::size_t count, DWORD timeoutMs, DWORD* error) {
    return Wait(ids, count, false, timeoutMs, error);
}

DWORD WaitAll(const std::uint32_t* ids, std::size_t count, DWORD timeoutMs, DWORD* error) {
    return Wait(ids, count, true, timeoutMs, error);
}

// Waits for any of the objects or for activity on `wakeFd`, which is only polled here: whatever
// made it readable is left for the caller to consume.
DWORD WaitAnyOrWake(const std::uint32_t* ids, std::size_t count, DWORD timeoutMs, int wakeFd,
                    DWORD* error) {
    int fd = -1;
    *error = SendWait(ids, count, false, timeoutMs, &fd);
    if (*error != 0)
        return WAIT_FAILED;
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    for (;;) {
        // Since the time-out was sent with the request, a poll interrupted by a signal can simply
        // restart with no remaining time to work out.
        int n = ::poll(fds, 2, -1);  // devicehost ends the wait at its time-out
        if (n < 0 && errno == EINTR)
            continue;
        // The host is checked before `wakeFd`, so a finished wait wins when both are ready. A
        // hang-up also counts, and ReadReply then reports the error.
        if (n < 0 || fds[0].revents != 0)
            return FinishWait(fd, error);
        if (fds[1].revents != 0)
            break;
    }
    // A state change in the process: cancel, then read the one reply the wait gets. It is the
    // host's own result when the wait ended before the cancel arrived.
    CancelWaitRequest cancel{};
    *error = NotifyRaw(Request::CancelWait, &cancel, sizeof cancel, {});
    // The failed send has already dropped the connection, so no reply is left to read.
    if (*error != 0)
        return WAIT_FAILED;
    WaitReply reply{};
    *error = ReadReply(fd, &reply, sizeof reply, nullptr);
    if (*error != 0)
        return WAIT_FAILED;
    // An object's result passes through unchanged, so a wait satisfied just before the cancel is
    // not lost. A real time-out that gets in first is also reported as kWaitWoken.
    return reply.result == WAIT_TIMEOUT ? kWaitWoken : reply.result;
}

}  // namespace nemar::host
