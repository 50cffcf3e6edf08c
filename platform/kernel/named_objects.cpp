// Names of events, mutexes and semaphores, in a process-local table. The table holds weak
// references, so a name is free again once the last handle to its object is closed, as on the
// device.
#include "kernel/named_objects.h"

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
