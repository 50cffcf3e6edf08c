// Semaphores: CreateSemaphoreW and ReleaseSemaphore for process-local semaphores and, through
// devicehost, device-wide named ones.
#include "sync_objects.h"

#include "named_objects.h"

#include "host/host_objects.h"

#include <errhandlingapi.h>
#include <synchapi.h>
#include <winerror.h>

#include <string_view>

namespace nemar::kernel {

// Creates counting semaphores and adds to their counts. A creation request is range-checked,
// packed into a spec and passed to CreateOrOpenNamedObject with a factory for a process-local
// object. A release looks up the handle, then splits: a remote object is released through the host
// by its id, a local one here under WaitLock(), which ReleaseLocked expects its caller to hold.
// Waiters are notified only after a local release has succeeded.
DWORD SemaphoreObject::ReleaseLocked(LONG releaseCount, LONG* previous) {
    // Compared as a difference: count + releaseCount could overflow a LONG.
    if (releaseCount > m_maximum - m_count)
        return ERROR_TOO_MANY_POSTS;
    if (previous)
        *previous = m_count;
    // With maximum 5 and count 3, a release of 2 gives 5; a release of 3 exceeds the remaining 2
    // and has already returned with nothing changed.
    m_count += releaseCount;
    return ERROR_SUCCESS;
}

}  // namespace nemar::kernel

using namespace nemar;

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCWSTR name) {
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    host::NamedObjectSpec spec{host::NamedKind::Semaphore,
                               name ? std::u16string_view(name) : std::u16string_view()};
    spec.initialCount = initialCount;
    spec.maximumCount = maximumCount;
    return kernel::CreateOrOpenNamedObject(spec, [&] {
        return std::make_shared<kernel::SemaphoreObject>(initialCount, maximumCount);
    });
}

BOOL ReleaseSemaphore(HANDLE handle, LONG releaseCount, LPLONG previousCount) {
    auto object =
        kernel::ReferenceHandleAs<kernel::KernelObject>(handle, kernel::ObjectKind::Semaphore);
    if (!object)
        return FALSE;
    // Keeps ReleaseLocked's precondition: a negative count would pass its comparison and lower the
    // semaphore.
    if (releaseCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD error;
    // Both object types answer to ObjectKind::Semaphore, so this test decides which cast below is
    // valid.
    if (object->IsRemote()) {
        std::int32_t previous = 0;
        error = host::ReleaseSemaphore(static_cast<host::RemoteObject&>(*object).HostId(),
                                       releaseCount, &previous);
        if (error != 0) {
            SetLastError(error);
            return FALSE;
        }
        if (previousCount)
            *previousCount = previous;
        return TRUE;
    }
    {
        std::lock_guard lock(kernel::WaitLock());
        error = static_cast<kernel::SemaphoreObject&>(*object).ReleaseLocked(releaseCount,
                                                                             previousCount);
    }
    if (error != 0) {
        SetLastError(error);
        return FALSE;
    }
    kernel::NotifyWaiters();
    return TRUE;
}
