// Device-wide kernel objects kept by devicehost: named events, mutexes and semaphores, and the
// device's processes. This is the seam between the kernel's synchronisation calls (synchapi.h,
// which keep unnamed objects inside the process) and the host client that asks devicehost.
//
// Each calling thread talks to devicehost over its own connection, so a mutex is owned by the
// thread that took it (as on Windows) and is abandoned when that thread's connection closes
// (the thread or its process ended).
#pragma once

#include "kernel/kernel_object.h"

#include <cstdint>
#include <string_view>

namespace nemar::host {

// True when this process has a devicehost to talk to (NEMAR_HOST set and reachable).
bool HostAvailable();

enum class NamedKind : std::uint32_t { Event = 1, Mutex = 2, Semaphore = 3 };

struct NamedObjectSpec {
    NamedKind kind;
    std::u16string_view name;  // compared without regard to case, as object names are on CE
    bool openOnly = false;     // OpenEvent: fail with ERROR_FILE_NOT_FOUND when absent
    bool manualReset = false;  // events
    bool initialState = false; // events: signalled; mutexes: owned by the calling thread
    std::int32_t initialCount = 0;  // semaphores
    std::int32_t maximumCount = 0;  // semaphores
};

struct NamedObjectResult {
    DWORD error = 0;          // 0, or the Windows error code of the failure
    std::uint32_t id = 0;     // devicehost's id of this reference (one per create or open;
                              // the object lives until its last reference is closed)
    bool existed = false;     // the name was already in use (the caller sets ERROR_ALREADY_EXISTS)
};

// Creates or opens a named object. A name in use by an object of another kind fails with
// ERROR_INVALID_HANDLE, as on Windows.
NamedObjectResult CreateNamedObject(const NamedObjectSpec& spec);

// The handle-side reference to a device-wide object; closing the last handle of the process
// tells devicehost.
enum class EventOp : std::uint32_t { Set = 1, Reset = 2, Pulse = 3 };
DWORD SignalEvent(std::uint32_t id, EventOp op);
DWORD ReleaseMutex(std::uint32_t id);                         // ERROR_NOT_OWNER when not ours
DWORD ReleaseSemaphore(std::uint32_t id, std::int32_t count, std::int32_t* previous);
void CloseObject(std::uint32_t id);

// Waits until one of the objects (ids of named objects or processes) is signalled, taking the
// signal as Windows does. Returns WAIT_OBJECT_0 + index, WAIT_ABANDONED_0 + index, WAIT_TIMEOUT
// or WAIT_FAILED (with the error in *error).
DWORD WaitAny(const std::uint32_t* ids, std::size_t count, DWORD timeoutMs, DWORD* error);

// As WaitAny, for a wait that also watches objects of the process: it ends early, returning
// kWaitWoken, when `wakeFd` (an eventfd that the process's state changes write to) becomes
// readable. The host's wait is then cancelled, unless devicehost had already satisfied it, in
// which case that result is returned.
inline constexpr DWORD kWaitWoken = 0xFFFFFFFD;
DWORD WaitAnyOrWake(const std::uint32_t* ids, std::size_t count, DWORD timeoutMs, int wakeFd,
                    DWORD* error);

// As WaitAny with every object required (WaitForMultipleObjects with waitAll): all are taken
// together, once all are signalled.
DWORD WaitAll(const std::uint32_t* ids, std::size_t count, DWORD timeoutMs, DWORD* error);

// A kernel object whose state devicehost keeps (a named object or a process).
class RemoteObject : public kernel::KernelObject {
public:
    RemoteObject(kernel::ObjectKind kind, std::uint32_t hostId)
        : KernelObject(kind), m_hostId(hostId) {}
    ~RemoteObject() override { CloseObject(m_hostId); }
    bool IsWaitable() const override { return true; }
    bool IsRemote() const override { return true; }
    std::uint32_t HostId() const { return m_hostId; }

private:
    std::uint32_t m_hostId;
};

}  // namespace nemar::host
