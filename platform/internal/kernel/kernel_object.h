// Kernel objects and the process's handle table: every HANDLE a program holds (files, file
// mappings, finds, devices, threads, processes, events, mutexes, semaphores, snapshots, message queues) names a
// KernelObject here. Objects are shared_ptr-owned: CloseHandle drops the table's reference, and
// an object in use by another thread (a wait, a read) lives until that use ends.
//
// Waiting: all waitable objects of the process share one lock and one condition variable.
// A state change (SetEvent, ReleaseMutex, thread exit) happens under WaitLock() and is followed
// by NotifyWaiters(); a waiter re-checks its objects each time it wakes. One lock is plenty for
// the few dozen threads a program runs, and makes wait-any over mixed objects simple.
#pragma once

#include <windef.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace nemar::kernel {

enum class ObjectKind {
    File,
    FileMapping,
    Find,
    Device,
    Thread,
    Process,
    Event,
    Mutex,
    Semaphore,
    Snapshot,
    MessageQueue,
    Notification,
    Other,
};

std::mutex& WaitLock();
// Wakes every waiter of the process; call after a state change (holding WaitLock or not).
void NotifyWaiters();
std::condition_variable& WaitCondition();

// A thread that waits on device-wide and in-process objects together sleeps in devicehost's
// wait, not on WaitCondition(); it registers an eventfd here, and NotifyWaiters writes to every
// registered one so that the thread wakes to look at its in-process objects again.
void AddWakeFd(int fd);
void RemoveWakeFd(int fd);

class KernelObject {
public:
    explicit KernelObject(ObjectKind kind) : m_kind(kind) {}
    virtual ~KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;

    ObjectKind Kind() const { return m_kind; }

    // Waiting protocol, called with WaitLock() held. IsSignaledLocked tells whether a wait by
    // the thread would be satisfied now; ConsumeSignalLocked takes the signal (resets an
    // auto-reset event, takes a mutex, decrements a semaphore).
    virtual bool IsWaitable() const { return false; }
    virtual bool IsSignaledLocked(DWORD threadId) const { return false; }
    virtual void ConsumeSignalLocked(DWORD threadId) {}

    // A device-wide object (a named event or mutex) whose state devicehost keeps; waits on it
    // go through the host.
    virtual bool IsRemote() const { return false; }

private:
    ObjectKind m_kind;
};

// Adds an object to the table; returns its new handle (never NULL or INVALID_HANDLE_VALUE), or
// NULL with ERROR_NOT_ENOUGH_MEMORY / ERROR_TOO_MANY_OPEN_FILES.
HANDLE InsertHandle(std::shared_ptr<KernelObject> object);

// The object a handle names, or null with ERROR_INVALID_HANDLE. The returned reference keeps it
// alive while the caller uses it, even if another thread closes the handle meanwhile.
std::shared_ptr<KernelObject> ReferenceHandle(HANDLE handle);

void SetInvalidHandleError();

// As ReferenceHandle, but only for an object of the given kind (else null, ERROR_INVALID_HANDLE).
template <class T>
std::shared_ptr<T> ReferenceHandleAs(HANDLE handle, ObjectKind kind) {
    auto object = ReferenceHandle(handle);
    if (!object)
        return nullptr;
    if (object->Kind() != kind) {
        SetInvalidHandleError();
        return nullptr;
    }
    return std::static_pointer_cast<T>(object);
}

// Drops the table's reference; false with ERROR_INVALID_HANDLE when the handle is not open.
bool RemoveHandle(HANDLE handle);

// A second handle to the same object (DuplicateHandle within the process).
HANDLE DuplicateHandleEntry(HANDLE handle);

}  // namespace nemar::kernel
