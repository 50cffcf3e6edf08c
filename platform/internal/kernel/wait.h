// The wait behind WaitForSingleObject and WaitForMultipleObjects, open to other areas whose
// objects can be waited on together with kernel handles (the window system's message queue:
// MsgWaitForMultipleObjects passes its queue object as one more entry).
//
// Objects inside the process are waited on with WaitLock() and WaitCondition() through their
// IsSignaledLocked/ConsumeSignalLocked; device-wide objects (IsRemote) through devicehost.
#pragma once

#include "kernel/kernel_object.h"

#include <memory>
#include <span>

namespace nemar::kernel {

// Waits as WaitForMultipleObjects does on objects already referenced (none null, all
// waitable, at most MAXIMUM_WAIT_OBJECTS). Returns WAIT_OBJECT_0 + i, WAIT_ABANDONED_0 + i,
// WAIT_TIMEOUT or WAIT_FAILED with the last error set.
DWORD WaitForObjects(std::span<const std::shared_ptr<KernelObject>> objects, bool waitAll,
                     DWORD timeoutMs);

// How many threads are blocked in a wait over the object now (a wait that has begun and not
// yet returned). For tests that must know a worker has reached its wait before they act.
std::size_t WaitingThreadCount(const KernelObject& object);

}  // namespace nemar::kernel
