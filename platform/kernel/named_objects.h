// Creating and opening events, mutexes and semaphores by name. With a devicehost the name is
// device-wide and the handle a host::RemoteObject; without one the name is shared within the
// process (unit tests, host-less runs). Unnamed objects are simply made and inserted.
#pragma once

#include "host/host_objects.h"
#include "kernel/kernel_object.h"

#include <functional>
#include <memory>

namespace nemar::kernel {

// Makes the process-local object when the name is new (or there is no name).
using LocalObjectMaker = std::function<std::shared_ptr<KernelObject>()>;

// Returns a handle to the named (or new unnamed) object with the last error set as the
// Create/Open calls report it: 0 for a new object, ERROR_ALREADY_EXISTS for an existing one;
// NULL with ERROR_FILE_NOT_FOUND (open of an absent name), ERROR_INVALID_HANDLE (the name
// belongs to another kind), ERROR_FILENAME_EXCED_RANGE (name longer than MAX_PATH) or
// ERROR_INVALID_PARAMETER (open without a name).
HANDLE CreateOrOpenNamedObject(const host::NamedObjectSpec& spec, const LocalObjectMaker& make);

}  // namespace nemar::kernel
