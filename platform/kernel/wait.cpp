// Waits: WaitForSingleObject, WaitForMultipleObjects and Sleep.
//
// Objects inside the process are checked under WaitLock() and waited on with WaitCondition(),
// which every state change notifies.
//
// A suspended thread does not return from a wait: it stays blocked, even when its objects are
// signalled, until ResumeThread (a wait that times out meanwhile reports the time-out then).
#include "kernel/wait.h"

#include "kernel/sync_objects.h"
#include "kernel/thread_object.h"

#include <errhandlingapi.h>
#include <nemar/trace.h>
#include <synchapi.h>
#include <winerror.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <new>
#include <sched.h>
#include <thread>
#include <vector>

NEMAR_TRACE_CHANNEL(sync);

namespace nemar::kernel {

namespace {

using Clock = std::chrono::steady_clock;

// TrySatisfyLocked's answer while the wait cannot end yet.
constexpr DWORD kNotYet = 0xFFFFFFFE;

using ObjectList = std::span<const std::shared_ptr<KernelObject>>;

struct Deadline {
    bool infinite;
    Clock::time_point at;  // meaningless when infinite
    explicit Deadline(DWORD timeoutMs)
        : infinite(timeoutMs == INFINITE),
          at(Clock::now() + std::chrono::milliseconds(timeoutMs)) {}
    bool Passed() const { return !infinite && Clock::now() >= at; }
};

// Takes the signal of objects[index] for the waiting thread.
DWORD TakeLocked(KernelObject& object, DWORD threadId, DWORD index) {
    bool abandoned = false;
    if (auto* mutex = dynamic_cast<MutexObject*>(&object))
        abandoned = mutex->TakeAbandonedLocked();
    object.ConsumeSignalLocked(threadId);
    return (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + index;
}

DWORD TrySatisfyLocked(ObjectList objects, bool waitAll, DWORD threadId) {
    if (!waitAll) {
        for (DWORD i = 0; i < objects.size(); ++i) {
            if (objects[i]->IsSignaledLocked(threadId))
                return TakeLocked(*objects[i], threadId, i);
        }
        return kNotYet;
    }
    for (const auto& object : objects) {
        if (!object->IsSignaledLocked(threadId))
            return kNotYet;
    }
    DWORD result = WAIT_OBJECT_0;
    for (DWORD i = 0; i < objects.size(); ++i) {
        DWORD taken = TakeLocked(*objects[i], threadId, i);
        if (result == WAIT_OBJECT_0 && taken >= WAIT_ABANDONED_0)
            result = taken;
    }
    return result;
}

// Threads blocked in a wait, per object (for WaitingThreadCount). Guarded by WaitLock().
std::map<const KernelObject*, std::size_t>& WaitersLocked() {
    static auto* waiters = new std::map<const KernelObject*, std::size_t>;
    return *waiters;
}

// Records, for the wait's duration, that the thread waits on the objects: for
// WaitingThreadCount, and for events, which release only the threads waiting at the moment
// of a pulse. Made and destroyed with WaitLock() held.
class WaiterRegistration {
public:
    WaiterRegistration(ObjectList objects, DWORD threadId)
        : m_objects(objects), m_threadId(threadId) {
        for (const auto& object : m_objects) {
            ++WaitersLocked()[object.get()];
            if (auto* event = dynamic_cast<EventObject*>(object.get()))
                event->AddWaiterLocked(threadId);
        }
    }
    ~WaiterRegistration() {
        auto& waiters = WaitersLocked();
        for (const auto& object : m_objects) {
            auto it = waiters.find(object.get());
            if (it != waiters.end() && --it->second == 0)
                waiters.erase(it);
            if (auto* event = dynamic_cast<EventObject*>(object.get()))
                event->RemoveWaiterLocked(m_threadId);
        }
    }
    WaiterRegistration(const WaiterRegistration&) = delete;
    WaiterRegistration& operator=(const WaiterRegistration&) = delete;

private:
    ObjectList m_objects;  // kept alive by the waiting caller
    DWORD m_threadId;
};

DWORD WaitLocal(ObjectList objects, bool waitAll, DWORD timeoutMs) {
    auto self = CurrentThreadObject();
    DWORD threadId = self->Id();
    Deadline deadline(timeoutMs);
    std::unique_lock lock(WaitLock());
    WaiterRegistration registration(objects, threadId);
    for (;;) {
        bool suspended = self->SuspendCountLocked() > 0;
        if (!suspended) {
            DWORD result = TrySatisfyLocked(objects, waitAll, threadId);
            if (result != kNotYet)
                return result;
            if (deadline.Passed())
                return WAIT_TIMEOUT;
        }
        if (suspended || deadline.infinite)
            WaitCondition().wait(lock);
        else
            WaitCondition().wait_until(lock, deadline.at);
    }
}

bool HasDuplicates(ObjectList objects) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        for (std::size_t j = i + 1; j < objects.size(); ++j) {
            if (objects[i] == objects[j])
                return true;
        }
    }
    return false;
}

}  // namespace

std::size_t WaitingThreadCount(const KernelObject& object) {
    std::lock_guard lock(WaitLock());
    auto& waiters = WaitersLocked();
    auto it = waiters.find(&object);
    return it == waiters.end() ? 0 : it->second;
}

DWORD WaitForObjects(ObjectList objects, bool waitAll, DWORD timeoutMs) {
    if (objects.empty() || objects.size() > MAXIMUM_WAIT_OBJECTS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    if (std::any_of(objects.begin(), objects.end(),
                    [](const auto& object) { return object->IsRemote(); })) {
        NEMAR_FIXME("waits on device-wide objects are not provided yet");
        SetLastError(ERROR_NOT_SUPPORTED);
        return WAIT_FAILED;
    }
    if (waitAll && HasDuplicates(objects)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    try {
        return WaitLocal(objects, waitAll, timeoutMs);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return WAIT_FAILED;
    }
}

}  // namespace nemar::kernel

using namespace nemar;

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
    return WaitForMultipleObjects(1, &handle, FALSE, timeoutMs);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::shared_ptr<kernel::KernelObject> objects[MAXIMUM_WAIT_OBJECTS];
    for (DWORD i = 0; i < count; ++i) {
        objects[i] = kernel::ReferenceWaitable(handles[i]);
        if (!objects[i])
            return WAIT_FAILED;
    }
    return kernel::WaitForObjects(std::span(objects, count), waitAll != FALSE, timeoutMs);
}

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
    } else if (milliseconds == INFINITE) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(24));
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    std::unique_lock lock(kernel::WaitLock());
    kernel::WaitWhileSuspendedLocked(lock);
}
