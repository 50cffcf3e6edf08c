// Waits: WaitForSingleObject, WaitForMultipleObjects and Sleep.
//
// Objects inside the process are checked under WaitLock() and waited on with WaitCondition(),
// which every state change notifies. Device-wide objects (named ones with a devicehost, other
// processes) are waited on in devicehost; a wait-any over both kinds sleeps in devicehost's wait
// with an eventfd that in-process state changes write to, and looks at its in-process objects
// again each time that wakes it.
//
// A suspended thread does not return from a wait: it stays blocked, even when its objects are
// signalled, until ResumeThread (a wait that times out meanwhile reports the time-out then).
#include "kernel/wait.h"

#include "sync_objects.h"
#include "thread_object.h"

#include "host/host_objects.h"

#include <errhandlingapi.h>
#include <nemar/trace.h>
#include <synchapi.h>
#include <winerror.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <new>
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>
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

// The calling thread's eventfd for waits over device-wide and in-process objects together.
struct ThreadWakeFd {
    int fd = -1;
    ~ThreadWakeFd() {
        if (fd >= 0)
            ::close(fd);
    }
    int Get() {
        if (fd < 0)
            fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        return fd;
    }
    void Drain() const {
        std::uint64_t count;
        while (::read(fd, &count, sizeof count) > 0) {
        }
    }
};
thread_local ThreadWakeFd t_wakeFd;

DWORD MillisecondsLeft(const Deadline& deadline) {
    if (deadline.infinite)
        return INFINITE;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline.at - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<DWORD>(left);
}

DWORD HostResult(DWORD result, DWORD error, const std::vector<DWORD>& indexOf) {
    if (result == WAIT_FAILED) {
        SetLastError(error);
        return WAIT_FAILED;
    }
    if (result == WAIT_TIMEOUT)
        return WAIT_TIMEOUT;
    DWORD base = result >= WAIT_ABANDONED_0 ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
    return base + indexOf[result - base];
}

// Waits in which at least one object is device-wide.
DWORD WaitWithHost(ObjectList objects, bool waitAll, DWORD timeoutMs) {
    std::vector<std::uint32_t> ids;
    std::vector<DWORD> indexOf;  // position in `objects` of each id
    std::vector<DWORD> local;
    for (DWORD i = 0; i < objects.size(); ++i) {
        if (objects[i]->IsRemote()) {
            ids.push_back(static_cast<host::RemoteObject&>(*objects[i]).HostId());
            indexOf.push_back(i);
        } else {
            local.push_back(i);
        }
    }
    auto self = CurrentThreadObject();
    DWORD threadId = self->Id();
    std::unique_lock lock(WaitLock());
    WaiterRegistration registration(objects, threadId);
    WaitWhileSuspendedLocked(lock);
    DWORD error = 0;
    if (local.empty()) {
        lock.unlock();
        DWORD result = waitAll ? host::WaitAll(ids.data(), ids.size(), timeoutMs, &error)
                               : host::WaitAny(ids.data(), ids.size(), timeoutMs, &error);
        lock.lock();
        WaitWhileSuspendedLocked(lock);
        return HostResult(result, error, indexOf);
    }
    if (waitAll) {
        NEMAR_FIXME("a wait for all of device-wide and in-process objects is not provided");
        SetLastError(ERROR_NOT_SUPPORTED);
        return WAIT_FAILED;
    }
    int wakeFd = t_wakeFd.Get();
    if (wakeFd < 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return WAIT_FAILED;
    }
    Deadline deadline(timeoutMs);
    for (;;) {
        for (DWORD i : local) {
            if (objects[i]->IsSignaledLocked(threadId))
                return TakeLocked(*objects[i], threadId, i);
        }
        AddWakeFd(wakeFd);  // under WaitLock: no change after the look above goes unseen
        lock.unlock();
        DWORD result =
            host::WaitAnyOrWake(ids.data(), ids.size(), MillisecondsLeft(deadline), wakeFd, &error);
        RemoveWakeFd(wakeFd);
        t_wakeFd.Drain();
        lock.lock();
        WaitWhileSuspendedLocked(lock);
        if (result == host::kWaitWoken)
            continue;
        if (result == WAIT_TIMEOUT) {
            for (DWORD i : local) {
                if (objects[i]->IsSignaledLocked(threadId))
                    return TakeLocked(*objects[i], threadId, i);
            }
        }
        return HostResult(result, error, indexOf);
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
    if (waitAll && HasDuplicates(objects)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    bool withHost = std::any_of(objects.begin(), objects.end(),
                                [](const auto& object) { return object->IsRemote(); });
    try {
        if (withHost)
            return WaitWithHost(objects, waitAll, timeoutMs);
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
