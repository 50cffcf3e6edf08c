// Mutexes: CreateMutexW and ReleaseMutex for process-local mutexes (owned by a thread,
// recursively, abandoned when the thread ends) and, through devicehost, device-wide named ones.
#include "sync_objects.h"

#include "named_objects.h"
#include "thread_object.h"

#include "host/host_objects.h"

#include <errhandlingapi.h>
#include <synchapi.h>
#include <winerror.h>

#include <string_view>

namespace nemar::kernel {

// Takes the mutex for threadId, which must be the calling thread, because the entry goes into the
// current thread's list. Only the first acquisition adds one; a recursive one just raises the
// count.
void MutexObject::ConsumeSignalLocked(DWORD threadId) {
    if (m_owner == threadId) {
        ++m_recursion;
        return;
    }
    m_owner = threadId;
    m_recursion = 1;
    // A weak reference, so the list does not keep a mutex alive after its last handle is closed.
    CurrentThreadObject()->OwnedMutexesLocked().push_back(weak_from_this());
}

// Reading clears the flag, so one abandonment is reported to a single taker.
bool MutexObject::TakeAbandonedLocked() {
    bool abandoned = m_abandoned;
    m_abandoned = false;
    return abandoned;
}

// A mutex taken twice goes from 2 to 1 on the first release and stays owned; the second release
// frees it and removes it from the thread's list.
bool MutexObject::ReleaseLocked(DWORD threadId) {
    if (m_owner != threadId || m_recursion == 0)
        return false;
    if (--m_recursion > 0)
        return true;
    m_owner = 0;
    // Entries whose mutex is already destroyed are dropped in the same pass.
    std::erase_if(CurrentThreadObject()->OwnedMutexesLocked(),
                  [this](const std::weak_ptr<KernelObject>& owned) {
                      auto object = owned.lock();
                      return !object || object.get() == this;
                  });
    return true;
}

// Frees the mutex whatever its recursion depth; the flag stays set until TakeAbandonedLocked reads
// it.
void MutexObject::AbandonLocked(DWORD threadId) {
    if (m_owner != threadId)
        return;
    m_owner = 0;
    m_recursion = 0;
    m_abandoned = true;
}

void AbandonMutexesLocked(ThreadObject& thread) {
    // The cast holds because ConsumeSignalLocked puts only mutexes in this list. AbandonLocked
    // leaves the list alone, so it can be walked here and cleared afterwards.
    for (auto& owned : thread.OwnedMutexesLocked()) {
        if (auto object = owned.lock())
            static_cast<MutexObject&>(*object).AbandonLocked(thread.Id());
    }
    thread.OwnedMutexesLocked().clear();
}

}  // namespace nemar::kernel

using namespace nemar;

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
    host::NamedObjectSpec spec{host::NamedKind::Mutex,
                               name ? std::u16string_view(name) : std::u16string_view()};
    spec.initialState = initialOwner != FALSE;
    // The maker runs only when a new local object is needed, so initialOwner gives no ownership of
    // an existing local mutex. Ownership is taken before the object gets a name or handle, so no
    // other thread can take it first.
    return kernel::CreateOrOpenNamedObject(spec, [&] {
        auto mutex = std::make_shared<kernel::MutexObject>();
        if (spec.initialState) {
            DWORD self = kernel::CurrentThreadObject()->Id();
            std::lock_guard lock(kernel::WaitLock());
            mutex->ConsumeSignalLocked(self);
        }
        return mutex;
    });
}

BOOL ReleaseMutex(HANDLE handle) {
    auto object =
        kernel::ReferenceHandleAs<kernel::KernelObject>(handle, kernel::ObjectKind::Mutex);
    if (!object)
        return FALSE;
    // A remote mutex is not a MutexObject, so this branch must come before the cast below.
    if (object->IsRemote()) {
        DWORD error = host::ReleaseMutex(static_cast<host::RemoteObject&>(*object).HostId());
        if (error != 0) {
            SetLastError(error);
            return FALSE;
        }
        return TRUE;
    }
    DWORD self = kernel::CurrentThreadObject()->Id();
    {
        std::lock_guard lock(kernel::WaitLock());
        if (!static_cast<kernel::MutexObject&>(*object).ReleaseLocked(self)) {
            SetLastError(ERROR_NOT_OWNER);
            return FALSE;
        }
    }
    // Runs once the wait lock's scope has closed, and after a nested release too, when the mutex
    // is still owned.
    kernel::NotifyWaiters();
    return TRUE;
}
