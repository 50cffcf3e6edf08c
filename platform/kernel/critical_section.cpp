// Critical sections: recursive locks inside the process, kept in the opaque storage of
// CRITICAL_SECTION. The owner is a thread id so that recursion and TryEnter need no second
// lock; the host mutex underneath does the blocking.
#include <synchapi.h>

#include <nemar/thread_api.h>
#include <nemar/trace.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

NEMAR_TRACE_CHANNEL(sync);

namespace {

struct SectionState {
    std::mutex lock;
    std::atomic<DWORD> owner{0};  // 0: free
    DWORD recursion = 0;          // written only by the owner
};

static_assert(sizeof(SectionState) <= sizeof(CRITICAL_SECTION::opaque));
static_assert(alignof(SectionState) <= alignof(CRITICAL_SECTION));

// A zero-filled section is also a free one: the host C library's mutex initialiser is all
// zero bytes, so a section a program forgot to initialise (a zeroed global) still works.
SectionState& StateOf(LPCRITICAL_SECTION section) {
    return *std::launder(reinterpret_cast<SectionState*>(section->opaque));
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
    if (section)
        new (section->opaque) SectionState;
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
    if (!section)
        return;
    SectionState& state = StateOf(section);
    if (state.owner.load(std::memory_order_relaxed) != 0) {
        NEMAR_WARN("section %p deleted while thread %u holds it", static_cast<void*>(section),
                   state.owner.load(std::memory_order_relaxed));
        return;  // destroying a held host mutex is undefined; leave it be
    }
    state.~SectionState();
    std::memset(section->opaque, 0, sizeof(section->opaque));
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
    if (!section)
        return;
    SectionState& state = StateOf(section);
    DWORD self = GetCurrentThreadId();
    if (state.owner.load(std::memory_order_relaxed) == self) {
        ++state.recursion;
        return;
    }
    state.lock.lock();
    state.owner.store(self, std::memory_order_relaxed);
    state.recursion = 1;
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
    if (!section)
        return FALSE;
    SectionState& state = StateOf(section);
    DWORD self = GetCurrentThreadId();
    if (state.owner.load(std::memory_order_relaxed) == self) {
        ++state.recursion;
        return TRUE;
    }
    if (!state.lock.try_lock())
        return FALSE;
    state.owner.store(self, std::memory_order_relaxed);
    state.recursion = 1;
    return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
    if (!section)
        return;
    SectionState& state = StateOf(section);
    DWORD self = GetCurrentThreadId();
    if (state.owner.load(std::memory_order_relaxed) != self) {
        // Unlocking a host mutex from a thread that does not hold it is undefined; the device
        // would corrupt its count. Ignoring the call keeps the owner's lock intact.
        NEMAR_WARN("section %p left by thread %u, which does not own it",
                   static_cast<void*>(section), self);
        return;
    }
    if (--state.recursion > 0)
        return;
    state.owner.store(0, std::memory_order_relaxed);
    state.lock.unlock();
}
