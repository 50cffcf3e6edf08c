// The calling thread's connection to devicehost, and typed calls over it. Every area that needs
// devicehost calls through here; none opens the socket itself.
//
// Each thread has its own connection, opened on the thread's first call and closed when the
// thread ends, so devicehost can tie what a thread holds (a mutex) to the thread. A connection
// is dropped when the device changes (SetDeviceEnvironment) or the host goes away; the next call
// opens a new one.
#pragma once

#include "host/protocol.h"

#include <windef.h>

#include <cstddef>
#include <span>
#include <vector>

namespace nemar::host {

// The calling thread's connected socket, connecting (and saying Hello) when needed: -1 with
// *error = ERROR_SERVICE_NOT_ACTIVE when this process has no devicehost or cannot reach it.
int ThreadConnection(DWORD* error);

// Forgets the calling thread's connection after a failed transfer, closing it.
void DropThreadConnection();

// Marks this process as a program of the device (set by the platform's main() before the first
// call), so toolhelp lists it even when devicehost did not start it.
void MarkProcessAsProgram();

// Sends a request and waits for its reply. Returns 0 or the request's Windows error;
// ERROR_SERVICE_NOT_ACTIVE when there is no devicehost or the connection broke. On error the
// reply record is left zeroed.
DWORD CallRaw(Request request, const void* record, std::size_t recordBytes,
              std::span<const std::byte> trailing, void* reply, std::size_t replyBytes,
              std::vector<std::byte>* replyTrailing);

// Sends a one-way notice (a request whose reply record is NoReply).
DWORD NotifyRaw(Request request, const void* record, std::size_t recordBytes,
                std::span<const std::byte> trailing);

// Waits until devicehost has handled the one-way notices the calling thread sent since its last
// call; returns at once when there are none. Another program told of a change this thread made
// (a send's answer) then finds devicehost knowing it too, although devicehost reads the two
// programs' connections in no fixed order.
DWORD SyncNotices();

// Reads the reply to a request sent earlier on the calling thread's connection `fd`.
DWORD ReadReply(int fd, void* reply, std::size_t replyBytes,
                std::vector<std::byte>* replyTrailing);

template <Request R>
DWORD Call(const typename RequestInfo<R>::RequestRecord& request,
           typename RequestInfo<R>::ReplyRecord* reply,
           std::span<const std::byte> trailing = {},
           std::vector<std::byte>* replyTrailing = nullptr) {
    return CallRaw(R, &request, sizeof request, trailing, reply, sizeof *reply, replyTrailing);
}

template <Request R>
DWORD Notify(const typename RequestInfo<R>::RequestRecord& request,
             std::span<const std::byte> trailing = {}) {
    static_assert(std::is_same_v<typename RequestInfo<R>::ReplyRecord, NoReply>);
    return NotifyRaw(R, &request, sizeof request, trailing);
}

}  // namespace nemar::host
