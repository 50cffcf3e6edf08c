// synchapi.h: events, mutexes, semaphores, critical sections, waits and Sleep (folder:
// platform/kernel).
//
// Unnamed objects live inside the process. Named events, mutexes and semaphores are
// device-wide: devicehost keeps them, so a second process that creates "MUTEX_HUBCORE" gets
// ERROR_ALREADY_EXISTS. Without a devicehost (unit tests, host-less runs) named objects are
// shared by name within the process only. Events, mutexes and semaphores share one namespace,
// and names compare without regard to case.
#pragma once

#include <windef.h>

#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_ABANDONED 0x00000080L
#define WAIT_ABANDONED_0 0x00000080L
#define WAIT_FAILED 0xFFFFFFFF
#ifndef WAIT_TIMEOUT
#define WAIT_TIMEOUT 258L
#endif
#define MAXIMUM_WAIT_OBJECTS 64

#ifndef SYNCHRONIZE
#define SYNCHRONIZE 0x00100000L
#endif
#define STANDARD_RIGHTS_REQUIRED 0x000F0000L
#define EVENT_MODIFY_STATE 0x0002
#define EVENT_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x3)
#define MUTEX_MODIFY_STATE 0x0001
#define MUTEX_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | MUTEX_MODIFY_STATE)
#define SEMAPHORE_MODIFY_STATE 0x0002
#define SEMAPHORE_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x3)

// EventModify's functions (SetEvent, ResetEvent and PulseEvent call it on the device).
#define EVENT_PULSE 1
#define EVENT_RESET 2
#define EVENT_SET 3

// Object names are at most MAX_PATH characters (else ERROR_FILENAME_EXCED_RANGE). A name in
// use by an object of another kind fails with ERROR_INVALID_HANDLE. Creating a named object
// that exists returns a new handle to it with ERROR_ALREADY_EXISTS (the creation arguments are
// then ignored); a new object leaves the last error 0.

// Events. An auto-reset event lets one waiter through and resets; a manual-reset event stays
// signalled until reset. PulseEvent releases the threads waiting at that moment (one for an
// auto-reset event) and leaves the event reset.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState,
                    LPCWSTR name);
// Opens a named event; NULL with ERROR_FILE_NOT_FOUND when no event has that name. The access
// mask and the inherit flag are accepted and not checked.
HANDLE OpenEventW(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL PulseEvent(HANDLE event);
BOOL EventModify(HANDLE event, DWORD function);  // EVENT_PULSE, EVENT_RESET or EVENT_SET

// Mutexes: owned by a thread, recursively. ReleaseMutex by a thread that does not own it fails
// with ERROR_NOT_OWNER. A mutex whose owner thread ends (or, for a device-wide mutex, whose
// owner process ends) is abandoned: the next wait that takes it returns WAIT_ABANDONED.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);

// Semaphores: 0 <= initialCount <= maximumCount and maximumCount > 0, else
// ERROR_INVALID_PARAMETER. A release past the maximum fails with ERROR_TOO_MANY_POSTS and
// changes nothing.
HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount,
                        LPCWSTR name);
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount);

// Waits on threads, events, mutexes, semaphores, processes and message queues. The time-out is
// in milliseconds: 0 tests and returns, INFINITE waits for ever. Returns WAIT_OBJECT_0 + index
// of the object that satisfied the wait (the lowest index when several did), WAIT_ABANDONED_0
// + index for an abandoned mutex, WAIT_TIMEOUT, or WAIT_FAILED with ERROR_INVALID_HANDLE (a
// handle that is not open or not waitable) or ERROR_INVALID_PARAMETER (0 or more than
// MAXIMUM_WAIT_OBJECTS handles).
//
// waitAll (which the device does not offer) is provided for objects inside the process: the
// wait ends when all are signalled at once and takes all of them. With a device-wide object
// among them it fails with ERROR_NOT_SUPPORTED.
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs);

// Sleep(0) gives up the rest of the time slice; Sleep(INFINITE) never returns.
void Sleep(DWORD milliseconds);

// Critical sections: recursive locks inside the process. The storage is opaque; a zero-filled
// CRITICAL_SECTION behaves as an initialised one. LeaveCriticalSection by a thread that does
// not own the section is ignored (traced), where the device would corrupt the lock.
struct CRITICAL_SECTION {
    alignas(8) unsigned char opaque[64];
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;
typedef CRITICAL_SECTION* PCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);

inline HANDLE CreateEvent(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState,
                          LPCWSTR name) {
    return CreateEventW(attributes, manualReset, initialState, name);
}
inline HANDLE OpenEvent(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name) {
    return OpenEventW(desiredAccess, inheritHandle, name);
}
inline HANDLE CreateMutex(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name) {
    return CreateMutexW(attributes, initialOwner, name);
}
inline HANDLE CreateSemaphore(LPSECURITY_ATTRIBUTES attributes, LONG initialCount,
                              LONG maximumCount, LPCWSTR name) {
    return CreateSemaphoreW(attributes, initialCount, maximumCount, name);
}
