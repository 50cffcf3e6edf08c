// The process-local synchronisation objects behind event, mutex and semaphore handles. Their
// state changes under WaitLock() and is followed by NotifyWaiters(); wait.cpp waits on them
// through the generic KernelObject protocol, plus the two hooks below that only events and
// mutexes have (pulse bookkeeping, abandonment). Device-wide (named, with a devicehost)
// objects are host::RemoteObject instead.
#pragma once

#include "kernel/kernel_object.h"

#include <memory>
#include <vector>

namespace nemar::kernel {

class ThreadObject;

class EventObject : public KernelObject {
public:
    EventObject(bool manualReset, bool signaled)
        : KernelObject(ObjectKind::Event), m_manualReset(manualReset), m_signaled(signaled) {}

    bool IsWaitable() const override { return true; }
    bool IsSignaledLocked(DWORD threadId) const override;
    void ConsumeSignalLocked(DWORD threadId) override;

    void SetLocked() { m_signaled = true; }
    void ResetLocked() { m_signaled = false; }
    // Releases the threads waiting now (the first of them for an auto-reset event), then
    // leaves the event reset.
    void PulseLocked();

    // A pulse reaches only threads that wait at that moment, so waits tell the event when
    // they begin and end.
    void AddWaiterLocked(DWORD threadId);
    void RemoveWaiterLocked(DWORD threadId);

private:
    struct Waiter {
        DWORD threadId;
        bool pulsed;
    };
    const Waiter* FindWaiter(DWORD threadId) const;

    bool m_manualReset;
    bool m_signaled;
    std::vector<Waiter> m_waiters;  // in the order they began to wait
};

class MutexObject : public KernelObject, public std::enable_shared_from_this<MutexObject> {
public:
    MutexObject() : KernelObject(ObjectKind::Mutex) {}

    bool IsWaitable() const override { return true; }
    bool IsSignaledLocked(DWORD threadId) const override {
        return m_owner == 0 || m_owner == threadId;
    }
    // Takes the mutex, or one more level of it, for the calling thread (threadId is always the
    // caller's: waits consume on the waiting thread).
    void ConsumeSignalLocked(DWORD threadId) override;

    // True once after the owner ended without releasing: the wait that takes the mutex next
    // reports WAIT_ABANDONED.
    bool TakeAbandonedLocked();
    // False when the caller does not own the mutex.
    bool ReleaseLocked(DWORD threadId);
    // The owner ended: the mutex becomes free and abandoned.
    void AbandonLocked(DWORD threadId);

private:
    DWORD m_owner = 0;
    DWORD m_recursion = 0;
    bool m_abandoned = false;
};

class SemaphoreObject : public KernelObject {
public:
    SemaphoreObject(LONG count, LONG maximum)
        : KernelObject(ObjectKind::Semaphore), m_count(count), m_maximum(maximum) {}

    bool IsWaitable() const override { return true; }
    bool IsSignaledLocked(DWORD) const override { return m_count > 0; }
    void ConsumeSignalLocked(DWORD) override { --m_count; }

    // Adds releaseCount (> 0); ERROR_TOO_MANY_POSTS and no change past the maximum.
    DWORD ReleaseLocked(LONG releaseCount, LONG* previous);

private:
    LONG m_count;
    LONG m_maximum;
};

// Called when a thread ends, with WaitLock() held: its mutexes become abandoned.
void AbandonMutexesLocked(ThreadObject& thread);

}  // namespace nemar::kernel
