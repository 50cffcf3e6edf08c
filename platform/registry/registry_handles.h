// Open registry keys as handles: what each HKEY from RegOpenKeyExW or RegCreateKeyExW names.
// The keys live in the kernel's handle table as objects of their own kind, so their values
// never meet a file's or an event's, nor the predefined keys (which are not in the table).
#pragma once

#include "registry_store.h"

#include <windef.h>

#include <cstdint>

namespace nemar::registry {

// A new handle for the key, opened on the store of the given device generation. The table's
// error (ERROR_NOT_ENOUGH_MEMORY, ERROR_TOO_MANY_OPEN_FILES) when it is full.
DWORD InsertKeyHandle(const KeyRef& key, std::uint64_t generation, HKEY* handle);

// The key a handle names: a predefined key through the store, an open handle from the table.
// ERROR_INVALID_HANDLE for a handle that is not an open key or belongs to another device.
DWORD ResolveKeyHandle(const Store& store, HKEY handle, KeyRef* key);

// ERROR_INVALID_HANDLE when the handle is not an open key; predefined keys close successfully.
DWORD RemoveKeyHandle(HKEY handle);

}  // namespace nemar::registry
