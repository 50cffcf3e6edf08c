// Message queues: CreateMsgQueue, ReadMsgQueue and CloseMsgQueue. The queue lives in
// devicehost, where the power manager writes to it; the handle is a host::RemoteObject, so a
// wait on it is devicehost's wait (signalled while a message waits).
#include "host/host_connection.h"
#include "host/host_objects.h"
#include "kernel/kernel_object.h"

#include <errhandlingapi.h>
#include <msgqueue.h>
#include <nemar/trace.h>
#include <synchapi.h>
#include <winerror.h>

#include <chrono>
#include <cstring>
#include <memory>

NEMAR_TRACE_CHANNEL(devices);

namespace {

using nemar::host::Request;
using nemar::kernel::ObjectKind;

std::shared_ptr<nemar::host::RemoteObject> ReferenceQueue(HANDLE queue) {
    return nemar::kernel::ReferenceHandleAs<nemar::host::RemoteObject>(queue,
                                                                      ObjectKind::MessageQueue);
}

BOOL FailWith(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Takes the oldest message if one waits: 0, ERROR_TIMEOUT when none, or the error.
DWORD TakeMessage(std::uint32_t id, LPVOID buffer, DWORD bufferBytes, LPDWORD bytesRead) {
    nemar::host::QueueReadReply reply{};
    std::vector<std::byte> message;
    DWORD error = nemar::host::Call<Request::QueueRead>({id, bufferBytes}, &reply, {}, &message);
    if (error != 0)
        return error;
    if (message.size() > bufferBytes)
        return ERROR_INVALID_DATA;  // devicehost keeps longer messages back; never overrun
    if (!message.empty())
        std::memcpy(buffer, message.data(), message.size());
    *bytesRead = static_cast<DWORD>(message.size());
    return 0;
}

}  // namespace

HANDLE CreateMsgQueue(LPCWSTR name, LPMSGQUEUEOPTIONS options) {
    if (!options || options->dwSize != sizeof(MSGQUEUEOPTIONS) || options->cbMaxMessage == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (name || !options->bReadAccess) {
        NEMAR_FIXME("CreateMsgQueue: only unnamed queues for reading are provided");
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    nemar::host::ObjectReply reply{};
    DWORD error = nemar::host::Call<Request::QueueCreate>(
        {options->dwMaxMessages, options->cbMaxMessage}, &reply);
    if (error != 0) {
        SetLastError(error);
        return nullptr;
    }
    auto queue = std::make_shared<nemar::host::RemoteObject>(ObjectKind::MessageQueue, reply.id);
    HANDLE handle = nemar::kernel::InsertHandle(std::move(queue));
    if (handle)
        SetLastError(ERROR_SUCCESS);
    return handle;
}

BOOL ReadMsgQueue(HANDLE queue, LPVOID buffer, DWORD bufferBytes, LPDWORD bytesRead,
                  DWORD timeoutMs, DWORD* flags) {
    auto object = ReferenceQueue(queue);
    if (!object)
        return FALSE;
    if (!buffer || !bytesRead)
        return FailWith(ERROR_INVALID_PARAMETER);
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::uint32_t id = object->HostId();
    for (;;) {
        DWORD error = TakeMessage(id, buffer, bufferBytes, bytesRead);
        if (error == 0) {
            if (flags)
                *flags = 0;
            return TRUE;
        }
        if (error != ERROR_TIMEOUT)
            return FailWith(error);
        // Nothing yet: wait for a message, then take it (another reader of the same queue
        // may take it first; then wait again for what time is left).
        DWORD waitMs = timeoutMs;
        if (timeoutMs != INFINITE) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return FailWith(ERROR_TIMEOUT);
            waitMs = static_cast<DWORD>(left.count());
        }
        DWORD waitError = 0;
        DWORD result = nemar::host::WaitAny(&id, 1, waitMs, &waitError);
        if (result == WAIT_TIMEOUT)
            return FailWith(ERROR_TIMEOUT);
        if (result == WAIT_FAILED)
            return FailWith(waitError);
    }
}

BOOL CloseMsgQueue(HANDLE queue) {
    if (!ReferenceQueue(queue))
        return FALSE;
    return nemar::kernel::RemoveHandle(queue) ? TRUE : FALSE;
}
