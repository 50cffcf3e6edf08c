// Names of events, mutexes and semaphores. With a devicehost the name is device-wide and the
// object lives there (the handle holds a host::RemoteObject); without one, names live in a
// process-local table of weak references, so a name is free again once the last handle to its
// object is closed, as on the device.
#include "named_objects.h"

#include <errhandlingapi.h>
#include <nemar/trace.h>
#include <nemar/utf.h>
#include <winerror.h>

#include <map>
#include <mutex>
#include <string>

NEMAR_TRACE_CHANNEL(sync);

namespace nemar::kernel {

namespace {

ObjectKind KindOf(host::NamedKind kind) {
    switch (kind) {
        case host::NamedKind::Event:
            return ObjectKind::Event;
        case host::NamedKind::Mutex:
            return ObjectKind::Mutex;
        case host::NamedKind::Semaphore:
            return ObjectKind::Semaphore;
    }
    return ObjectKind::Other;
}

struct LocalNames {
    std::mutex mutex;
    std::map<std::u16string, std::weak_ptr<KernelObject>> objects;  // key: case-folded name
};

LocalNames& Names() {
    static LocalNames* names = new LocalNames;  // outlives static destructors of other files
    return *names;
}

HANDLE InsertNew(std::shared_ptr<KernelObject> object) {
    HANDLE handle = InsertHandle(std::move(object));
    if (handle)
        SetLastError(ERROR_SUCCESS);
    return handle;
}

HANDLE CreateOrOpenLocal(const host::NamedObjectSpec& spec, const LocalObjectMaker& make) {
    auto& names = Names();
    std::lock_guard lock(names.mutex);
    std::u16string key = FoldCase(spec.name);
    auto it = names.objects.find(key);
    std::shared_ptr<KernelObject> existing;
    if (it != names.objects.end()) {
        existing = it->second.lock();
        if (!existing)
            names.objects.erase(it);
    }
    if (existing) {
        if (existing->Kind() != KindOf(spec.kind) || existing->IsRemote()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        HANDLE handle = InsertHandle(std::move(existing));
        if (handle)
            SetLastError(ERROR_ALREADY_EXISTS);
        return handle;
    }
    if (spec.openOnly) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    std::shared_ptr<KernelObject> object = make();
    names.objects[key] = object;
    return InsertNew(std::move(object));
}

// Asks devicehost; ERROR_SERVICE_NOT_ACTIVE in *error when it cannot be reached.
HANDLE CreateOrOpenRemote(const host::NamedObjectSpec& spec, DWORD* error) {
    host::NamedObjectResult result = host::CreateNamedObject(spec);
    *error = result.error;
    if (result.error != 0)
        return nullptr;
    // Should the handle table be full, the object's destructor gives the reference back.
    HANDLE handle =
        InsertHandle(std::make_shared<host::RemoteObject>(KindOf(spec.kind), result.id));
    if (handle)
        SetLastError(result.existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    else
        *error = GetLastError();
    return handle;
}

HANDLE CreateOrOpen(const host::NamedObjectSpec& spec, const LocalObjectMaker& make) {
    if (spec.name.empty()) {
        if (spec.openOnly) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return InsertNew(make());
    }
    if (spec.name.size() > MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    if (host::HostAvailable()) {
        DWORD error = 0;
        HANDLE handle = CreateOrOpenRemote(spec, &error);
        if (error != ERROR_SERVICE_NOT_ACTIVE) {
            if (!handle)
                SetLastError(error);
            return handle;
        }
        NEMAR_WARN("devicehost went away; %s stays inside this process",
                   trace::DebugStr(spec.name.data(), spec.name.size()).c_str());
    }
    return CreateOrOpenLocal(spec, make);
}

}  // namespace

HANDLE CreateOrOpenNamedObject(const host::NamedObjectSpec& spec, const LocalObjectMaker& make) {
    try {
        return CreateOrOpen(spec, make);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

}  // namespace nemar::kernel
