// Threads: CreateThread over POSIX threads, the calling thread's own object, suspension,
// priorities, exit codes and the bounded stand-in for TerminateThread.
//
// Every thread ends through the destructor of its thread-local CurrentThread holder, which
// runs after the routine returned or ExitThread unwound the stack: that is where owned mutexes
// are abandoned and the handle becomes signalled, whichever way the thread went.
#include "thread_object.h"

#include "sync_objects.h"

#include <errhandlingapi.h>
#include <nemar/thread_api.h>
#include <nemar/trace.h>
#include <winerror.h>

#include <chrono>
#include <new>
#include <pthread.h>
#include <unistd.h>

NEMAR_TRACE_CHANNEL(thread);

namespace nemar::kernel {

namespace {

const HANDLE kCurrentThreadPseudoHandle = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));

// How long TerminateThread gives a thread to end by itself. Programs that call it have already
// asked the worker to stop and polled for a while; two seconds more covers a worker finishing
// one decode step without leaving the caller hung.
constexpr std::chrono::milliseconds kTerminateGrace{2000};

// The device numbers SetThreadPriority's 0..7 as real-time priorities 248..255.
constexpr int kCePriorityOfLevel0 = 248;

void EndThread(ThreadObject& thread) {
    {
        std::lock_guard lock(WaitLock());
        AbandonMutexesLocked(thread);
        thread.EndLocked();
    }
    NotifyWaiters();
}

struct CurrentThread {
    std::shared_ptr<ThreadObject> object;
    ~CurrentThread() {
        if (object)
            EndThread(*object);
    }
};

thread_local CurrentThread t_current;

struct StartBlock {
    std::shared_ptr<ThreadObject> thread;
    LPTHREAD_START_ROUTINE routine;
    LPVOID parameter;
};

// The body of every CreateThread thread. Not noexcept: ExitThread unwinds through it.
void* ThreadMain(void* argument) {
    std::unique_ptr<StartBlock> start(static_cast<StartBlock*>(argument));
    ThreadObject& self = *start->thread;
    t_current.object = start->thread;
    {
        std::unique_lock lock(WaitLock());
        self.SetId(static_cast<DWORD>(gettid()));
        NotifyWaiters();  // CreateThread waits for the id
        WaitCondition().wait(
            lock, [&] { return self.SuspendCountLocked() == 0 || self.CancelledLocked(); });
        if (self.CancelledLocked())
            return nullptr;
        self.StartLocked();
    }
    DWORD exitCode = start->routine(start->parameter);
    std::lock_guard lock(WaitLock());
    self.SetExitCodeLocked(exitCode);
    return nullptr;
}

HANDLE StartThread(LPTHREAD_START_ROUTINE routine, LPVOID parameter, DWORD creationFlags,
                   LPDWORD threadId) {
    auto thread = std::make_shared<ThreadObject>();
    if (creationFlags & CREATE_SUSPENDED)
        thread->SetSuspendCountLocked(1);  // not yet seen by any other thread
    auto start = std::make_unique<StartBlock>(StartBlock{thread, routine, parameter});
    HANDLE handle = InsertHandle(thread);
    if (!handle)
        return nullptr;
    pthread_t posixThread;
    int error = pthread_create(&posixThread, nullptr, ThreadMain, start.get());
    if (error != 0) {
        NEMAR_ERR("pthread_create failed (%d)", error);
        RemoveHandle(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    start.release();  // ThreadMain owns it now
    pthread_detach(posixThread);
    {
        std::unique_lock lock(WaitLock());
        WaitCondition().wait(lock, [&] { return thread->Id() != 0; });
    }
    if (threadId)
        *threadId = thread->Id();
    NEMAR_TRACE("thread %u%s", thread->Id(),
                (creationFlags & CREATE_SUSPENDED) ? " (suspended)" : "");
    return handle;
}

}  // namespace

std::shared_ptr<ThreadObject> CurrentThreadObject() {
    if (!t_current.object) {
        // A thread we did not start (the main thread, a host library's thread): it is running.
        auto object = std::make_shared<ThreadObject>();
        object->SetId(static_cast<DWORD>(gettid()));
        object->StartLocked();  // not yet seen by any other thread
        t_current.object = std::move(object);
    }
    return t_current.object;
}

std::shared_ptr<ThreadObject> ReferenceThread(HANDLE handle) {
    if (handle == kCurrentThreadPseudoHandle)
        return CurrentThreadObject();
    return ReferenceHandleAs<ThreadObject>(handle, ObjectKind::Thread);
}

std::shared_ptr<KernelObject> ReferenceWaitable(HANDLE handle) {
    if (handle == kCurrentThreadPseudoHandle)
        return CurrentThreadObject();
    auto object = ReferenceHandle(handle);
    if (object && !object->IsWaitable()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return object;
}

void WaitWhileSuspendedLocked(std::unique_lock<std::mutex>& lock) {
    auto self = CurrentThreadObject();
    WaitCondition().wait(lock, [&] { return self->SuspendCountLocked() == 0; });
}

bool CurrentThreadSuspendedLocked() {
    return CurrentThreadObject()->SuspendCountLocked() > 0;
}

}  // namespace nemar::kernel

using namespace nemar;
using kernel::ThreadObject;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE routine, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId) {
    if (!routine) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    try {
        return kernel::StartThread(routine, parameter, creationFlags, threadId);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

DWORD SuspendThread(HANDLE handle) {
    auto thread = kernel::ReferenceThread(handle);
    if (!thread)
        return static_cast<DWORD>(-1);
    std::unique_lock lock(kernel::WaitLock());
    DWORD previous = thread->SuspendCountLocked();
    thread->SetSuspendCountLocked(previous + 1);
    if (thread == kernel::CurrentThreadObject())
        kernel::WaitWhileSuspendedLocked(lock);
    return previous;
}

DWORD ResumeThread(HANDLE handle) {
    auto thread = kernel::ReferenceThread(handle);
    if (!thread)
        return static_cast<DWORD>(-1);
    DWORD previous;
    {
        std::lock_guard lock(kernel::WaitLock());
        previous = thread->SuspendCountLocked();
        if (previous > 0)
            thread->SetSuspendCountLocked(previous - 1);
    }
    if (previous == 1)
        kernel::NotifyWaiters();
    return previous;
}

BOOL CeSetThreadPriority(HANDLE handle, int priority) {
    if (priority < 0 || priority > 255) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto thread = kernel::ReferenceThread(handle);
    if (!thread)
        return FALSE;
    std::lock_guard lock(kernel::WaitLock());
    thread->SetCePriorityLocked(priority);
    return TRUE;
}

int CeGetThreadPriority(HANDLE handle) {
    auto thread = kernel::ReferenceThread(handle);
    if (!thread)
        return THREAD_PRIORITY_ERROR_RETURN;
    std::lock_guard lock(kernel::WaitLock());
    return thread->CePriorityLocked();
}

BOOL SetThreadPriority(HANDLE handle, int priority) {
    if (priority < THREAD_PRIORITY_TIME_CRITICAL || priority > THREAD_PRIORITY_IDLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return CeSetThreadPriority(handle, kernel::kCePriorityOfLevel0 + priority);
}

int GetThreadPriority(HANDLE handle) {
    int cePriority = CeGetThreadPriority(handle);
    if (cePriority == THREAD_PRIORITY_ERROR_RETURN)
        return cePriority;
    // A real-time priority above SetThreadPriority's range reads as its highest level.
    return cePriority >= kernel::kCePriorityOfLevel0 ? cePriority - kernel::kCePriorityOfLevel0
                                                     : THREAD_PRIORITY_TIME_CRITICAL;
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
    if (!exitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto thread = kernel::ReferenceThread(handle);
    if (!thread)
        return FALSE;
    std::lock_guard lock(kernel::WaitLock());
    *exitCode = thread->EndedLocked() ? thread->ExitCodeLocked() : STILL_ACTIVE;
    return TRUE;
}

void ExitThread(DWORD exitCode) {
    auto self = kernel::CurrentThreadObject();
    {
        std::lock_guard lock(kernel::WaitLock());
        self->SetExitCodeLocked(exitCode);
    }
    self.reset();
    pthread_exit(nullptr);
}

BOOL TerminateThread(HANDLE handle, DWORD exitCode) {
    auto thread = kernel::ReferenceThread(handle);
    if (!thread)
        return FALSE;
    if (thread == kernel::CurrentThreadObject()) {
        thread.reset();
        ExitThread(exitCode);
    }
    std::unique_lock lock(kernel::WaitLock());
    if (!thread->StartedLocked() && !thread->EndedLocked()) {
        // Nothing of the program has run on it yet, so ending it is safe.
        thread->SetExitCodeLocked(exitCode);
        thread->CancelLocked();
        kernel::NotifyWaiters();
    }
    bool ended = kernel::WaitCondition().wait_for(lock, kernel::kTerminateGrace,
                                                  [&] { return thread->EndedLocked(); });
    if (ended)
        return TRUE;
    NEMAR_FIXME("thread %u did not end within %lld ms; threads are not killed", thread->Id(),
                static_cast<long long>(kernel::kTerminateGrace.count()));
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

HANDLE GetCurrentThread() {
    return kernel::kCurrentThreadPseudoHandle;
}

DWORD GetCurrentThreadId() {
    thread_local DWORD id = kernel::CurrentThreadObject()->Id();
    return id;
}
