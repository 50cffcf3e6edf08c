// The kernel object behind a thread handle, and the calling thread's own object. Every thread
// of the process has one: threads made by CreateThread from the start, others (the main
// thread, threads of host libraries) from the first call that needs it. The object is
// signalled when its thread ends; its suspension count gates the thread's waits.
//
// States, changed under WaitLock(), and the calls that move between them:
//
//   not started --ResumeThread to 0 (or no CREATE_SUSPENDED): ThreadMain--> running
//   running --routine returns, ExitThread: thread exit ends the object--> ended
//   not started --TerminateThread: CancelLocked--> ended, the routine never called
//
// Suspension is a count beside the state: a running thread with a count above 0 is held at
// its next wait or Sleep (WaitWhileSuspendedLocked).
#pragma once

#include "kernel/kernel_object.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace nemar::kernel {

class ThreadObject : public KernelObject {
public:
    ThreadObject() : KernelObject(ObjectKind::Thread) {}

    bool IsWaitable() const override { return true; }
    bool IsSignaledLocked(DWORD) const override { return m_ended; }

    // Set by the thread itself before CreateThread returns; 0 until then.
    DWORD Id() const { return m_id.load(std::memory_order_acquire); }
    void SetId(DWORD id) { m_id.store(id, std::memory_order_release); }

    // All below: with WaitLock() held.
    bool EndedLocked() const { return m_ended; }
    void EndLocked() { m_ended = true; }
    bool StartedLocked() const { return m_started; }
    void StartLocked() { m_started = true; }
    // Ended by TerminateThread before it started: the routine is never called.
    bool CancelledLocked() const { return m_cancelled; }
    void CancelLocked() { m_cancelled = true; }
    DWORD ExitCodeLocked() const { return m_exitCode; }
    void SetExitCodeLocked(DWORD code) { m_exitCode = code; }
    DWORD SuspendCountLocked() const { return m_suspendCount; }
    void SetSuspendCountLocked(DWORD count) { m_suspendCount = count; }
    int CePriorityLocked() const { return m_cePriority; }
    void SetCePriorityLocked(int priority) { m_cePriority = priority; }

    // Mutexes the thread owns, abandoned when it ends.
    std::vector<std::weak_ptr<KernelObject>>& OwnedMutexesLocked() { return m_ownedMutexes; }

private:
    std::atomic<DWORD> m_id{0};
    bool m_started = false;
    bool m_cancelled = false;
    bool m_ended = false;
    DWORD m_exitCode = 0;
    DWORD m_suspendCount = 0;
    int m_cePriority = 251;  // THREAD_PRIORITY_NORMAL in the device's real-time numbering
    std::vector<std::weak_ptr<KernelObject>> m_ownedMutexes;
};

// The calling thread's object (made on first use for threads not made by CreateThread). Never
// takes WaitLock(), so it may be called with the lock held.
std::shared_ptr<ThreadObject> CurrentThreadObject();

// The object a thread handle or GetCurrentThread()'s pseudo handle names; null with
// ERROR_INVALID_HANDLE otherwise.
std::shared_ptr<ThreadObject> ReferenceThread(HANDLE handle);

// The object any waitable handle names, the current-thread pseudo handle included; null with
// ERROR_INVALID_HANDLE for a handle that is not open or cannot be waited on.
std::shared_ptr<KernelObject> ReferenceWaitable(HANDLE handle);

// Blocks, with WaitLock() held through `lock`, while the calling thread is suspended.
void WaitWhileSuspendedLocked(std::unique_lock<std::mutex>& lock);
bool CurrentThreadSuspendedLocked();

}  // namespace nemar::kernel
