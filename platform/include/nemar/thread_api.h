// Threads: CreateThread, suspension, priorities, exit codes, thread-local storage and the
// interlocked operations (folder: platform/kernel). Threads are process-local POSIX threads;
// their handles are waitable and signalled when the thread ends.
#pragma once

#include <windef.h>

typedef DWORD(WINAPI* PTHREAD_START_ROUTINE)(LPVOID parameter);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

#define CREATE_SUSPENDED 0x00000004
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000
#ifndef STILL_ACTIVE
#define STILL_ACTIVE 259
#endif

// Priorities in the device's numbering: 0 is the highest, 7 the lowest.
#define THREAD_PRIORITY_TIME_CRITICAL 0
#define THREAD_PRIORITY_HIGHEST 1
#define THREAD_PRIORITY_ABOVE_NORMAL 2
#define THREAD_PRIORITY_NORMAL 3
#define THREAD_PRIORITY_BELOW_NORMAL 4
#define THREAD_PRIORITY_LOWEST 5
#define THREAD_PRIORITY_ABOVE_IDLE 6
#define THREAD_PRIORITY_IDLE 7
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

#define TLS_MINIMUM_AVAILABLE 64
#define TLS_OUT_OF_INDEXES 0xFFFFFFFF

// Starts routine(parameter) on a new thread; NULL with ERROR_NOT_ENOUGH_MEMORY when the host
// refuses a thread. The stack size is not applied: host threads get the host's default stack,
// which is larger than any the device's programs ask for. With CREATE_SUSPENDED the routine
// does not start before ResumeThread. *threadId (optional) receives the thread's id.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                    LPTHREAD_START_ROUTINE routine, LPVOID parameter, DWORD creationFlags,
                    LPDWORD threadId);

// Suspension counts as on the device; both return the previous count, or (DWORD)-1 with
// ERROR_INVALID_HANDLE. A suspended thread that has not started does not start; a suspended
// thread that is waiting (a wait, Sleep) does not return from it until resumed. A thread that
// is running other code is stopped when it next waits or sleeps, not at once: the host has no
// safe way to stop a thread at an arbitrary instruction. Suspending the calling thread blocks
// it until another thread resumes it.
DWORD SuspendThread(HANDLE thread);
DWORD ResumeThread(HANDLE thread);

// Priorities are recorded and reported back but do not change host scheduling: host threads
// are plenty fast, and an unprivileged process could lower a priority but never raise it
// again. SetThreadPriority takes 0..7 (else FALSE, ERROR_INVALID_PARAMETER); the device's
// real-time numbering 0..255 of CeSetThreadPriority maps 248 + n to SetThreadPriority's n.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);  // THREAD_PRIORITY_ERROR_RETURN on a bad handle
BOOL CeSetThreadPriority(HANDLE thread, int priority);
int CeGetThreadPriority(HANDLE thread);  // THREAD_PRIORITY_ERROR_RETURN on a bad handle

// STILL_ACTIVE while the thread has not ended; then the value its routine returned or gave
// ExitThread.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);

// Ends the calling thread: the stack unwinds (destructors run) and the thread's handle is
// signalled with exitCode.
[[noreturn]] void ExitThread(DWORD exitCode);

// A host thread cannot be killed safely, so this does not kill. A thread that has not started
// (created suspended and never resumed) is ended without running; the calling thread ends as
// with ExitThread. Any other thread is given up to two seconds to end by itself: TRUE when it
// has (its exit code stays its own), else FALSE with ERROR_NOT_SUPPORTED and the thread runs
// on. Programs ask their workers to stop before they call this.
BOOL TerminateThread(HANDLE thread, DWORD exitCode);

// The calling thread's pseudo handle, valid in this thread only and never to be closed.
HANDLE GetCurrentThread();
// The calling thread's id: nonzero, fixed for the thread's life, unique among the device's
// running threads.
DWORD GetCurrentThreadId();

// Thread-local storage: TLS_MINIMUM_AVAILABLE slots. TlsAlloc gives the lowest free index
// (TLS_OUT_OF_INDEXES with ERROR_NOT_ENOUGH_MEMORY when none is free); a fresh slot reads NULL
// in every thread. TlsGetValue sets the last error to 0 on success, so NULL can be told from
// failure; a bad or free index fails with ERROR_INVALID_PARAMETER.
DWORD TlsAlloc();
BOOL TlsFree(DWORD index);
LPVOID TlsGetValue(DWORD index);
BOOL TlsSetValue(DWORD index, LPVOID value);

// Interlocked operations, sequentially consistent. Increment and Decrement return the new
// value; Exchange and ExchangeAdd the old one; CompareExchange stores exchange when the value
// equals comparand and returns the value found.
inline LONG InterlockedIncrement(LONG volatile* addend) {
    return __atomic_add_fetch(addend, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(LONG volatile* addend) {
    return __atomic_sub_fetch(addend, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(LONG volatile* target, LONG value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(LONG volatile* addend, LONG value) {
    return __atomic_fetch_add(addend, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(LONG volatile* destination, LONG exchange, LONG comparand) {
    __atomic_compare_exchange_n(destination, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                                __ATOMIC_SEQ_CST);
    return comparand;
}
inline PVOID InterlockedExchangePointer(PVOID volatile* target, PVOID value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline PVOID InterlockedCompareExchangePointer(PVOID volatile* destination, PVOID exchange,
                                               PVOID comparand) {
    __atomic_compare_exchange_n(destination, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                                __ATOMIC_SEQ_CST);
    return comparand;
}
