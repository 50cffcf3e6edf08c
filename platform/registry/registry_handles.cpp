// Open registry keys in the kernel's handle table (see registry_handles.h). The registry calls
// report through their results, so the table's last-error side effects are undone here.
#include "registry_handles.h"

#include "kernel/kernel_object.h"

#include <errhandlingapi.h>
#include <winerror.h>
#include <winreg.h>

namespace nemar::registry {

namespace {

class OpenKey : public kernel::KernelObject {
public:
    OpenKey(const KeyRef& key, std::uint64_t generation)
        : KernelObject(kernel::ObjectKind::Other), m_key(key), m_generation(generation) {}
    const KeyRef& Key() const { return m_key; }
    std::uint64_t Generation() const { return m_generation; }

private:
    KeyRef m_key;
    std::uint64_t m_generation;
};

// Keeps the thread's last error as it was across a use of the handle table.
class KeepLastError {
public:
    KeepLastError() : m_error(GetLastError()) {}
    ~KeepLastError() { SetLastError(m_error); }

private:
    DWORD m_error;
};

bool IsPredefined(HKEY handle) {
    return handle == HKEY_CLASSES_ROOT || handle == HKEY_CURRENT_USER ||
           handle == HKEY_LOCAL_MACHINE || handle == HKEY_USERS;
}

// The open key a handle names; null for anything else. Other objects of kind Other may share
// the table, hence the checked cast.
std::shared_ptr<OpenKey> Reference(HKEY handle) {
    return std::dynamic_pointer_cast<OpenKey>(
        kernel::ReferenceHandle(reinterpret_cast<HANDLE>(handle)));
}

}  // namespace

DWORD InsertKeyHandle(const KeyRef& key, std::uint64_t generation, HKEY* handle) {
    KeepLastError keep;
    HANDLE inserted = kernel::InsertHandle(std::make_shared<OpenKey>(key, generation));
    if (!inserted)
        return GetLastError();
    *handle = reinterpret_cast<HKEY>(inserted);
    return ERROR_SUCCESS;
}

DWORD ResolveKeyHandle(const Store& store, HKEY handle, KeyRef* key) {
    if (IsPredefined(handle))
        return store.Root(handle, key);
    KeepLastError keep;
    std::shared_ptr<OpenKey> open = Reference(handle);
    if (!open || open->Generation() != store.Generation())
        return ERROR_INVALID_HANDLE;
    *key = open->Key();
    return ERROR_SUCCESS;
}

DWORD RemoveKeyHandle(HKEY handle) {
    if (IsPredefined(handle))
        return ERROR_SUCCESS;
    KeepLastError keep;
    if (!Reference(handle) || !kernel::RemoveHandle(reinterpret_cast<HANDLE>(handle)))
        return ERROR_INVALID_HANDLE;
    return ERROR_SUCCESS;
}

}  // namespace nemar::registry
