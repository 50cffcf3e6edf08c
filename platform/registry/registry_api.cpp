// The Win32 registry calls of winreg.h: argument rules, handles and caller buffers over the
// store. Each call takes the registry lock once (WithStore) and is atomic.
#include <winreg.h>

#include "registry_handles.h"
#include "registry_store.h"

#include <nemar/trace.h>
#include <nemar/utf.h>
#include <winerror.h>

#include <algorithm>
#include <cstring>
#include <new>

// Implements the Win32 registry calls on top of the store. A typical call checks its arguments,
// then enters WithStore, turns the caller's handle into a KeyRef with ResolveKeyHandle and runs
// one or two store operations on it. Calls that read values, names or key information fill local
// copies there and write the caller's buffers only after WithStore has returned. Guarded wraps
// these bodies so that running out of memory comes back as an error code. RegCloseKey is the
// exception and goes straight to the handle functions.
NEMAR_TRACE_CHANNEL(reg);

using nemar::registry::KeyInfo;
using nemar::registry::KeyRef;
using nemar::registry::ResolveKeyHandle;
using nemar::registry::Store;
using nemar::registry::StoredValue;
using nemar::registry::WithStore;

namespace {

// Runs a call body, turning an allocation failure into the device's error.
template <class F>
LONG Guarded(F&& body) noexcept {
    // Only bad_alloc is translated. The function is noexcept, so another exception type leaving
    // the body ends the process instead of reaching the Win32 caller.
    try {
        return static_cast<LONG>(body());
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

std::u16string_view NameOf(LPCWSTR name) {
    // A null name and an empty one are treated alike; both mean the key's default value. The view
    // points into the caller's string, so it must not outlive the call.
    return name ? std::u16string_view(name) : std::u16string_view();
}

// Copies a value's bytes to a caller's buffer with RegQueryValueExW's rules: data null reports
// the size; a buffer shorter than the stored bytes gives ERROR_MORE_DATA with the size needed;
// a string gets its terminator when the buffer has room for it.
DWORD CopyValueOut(const StoredValue& value, LPDWORD type, LPBYTE data, LPDWORD size) {
    // There are two sizes in play: the stored bytes and the size with a terminator. Take a string
    // stored as 4 bytes whose terminated size is 6. A buffer of 3 gets ERROR_MORE_DATA and 6; a
    // buffer of 4 or 5 succeeds with the 4 bytes unterminated; a buffer of 6 also gets two zero
    // bytes and reports 6.
    std::size_t terminated = nemar::registry::TerminatedSize(value.type, value.data);
    if (type)
        *type = value.type;
    // With no data buffer this is a query for type and size. Leaving out size as well still
    // succeeds, which lets a caller test whether a value exists.
    if (!data) {
        if (size)
            *size = static_cast<DWORD>(terminated);
        return ERROR_SUCCESS;
    }
    if (!size)
        return ERROR_INVALID_PARAMETER;
    if (*size < value.data.size()) {
        *size = static_cast<DWORD>(terminated);
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, value.data.data(), value.data.size());
    if (*size >= terminated) {
        std::memset(data + value.data.size(), 0, terminated - value.data.size());
        *size = static_cast<DWORD>(terminated);
    } else {
        *size = static_cast<DWORD>(value.data.size());
    }
    return ERROR_SUCCESS;
}

// Copies a name to a caller's buffer of *length characters (terminator included); on success
// *length is the name's length without the terminator.
DWORD CopyNameOut(const std::u16string& name, LPWSTR buffer, LPDWORD length) {
    if (!buffer || !length)
        return ERROR_INVALID_PARAMETER;
    // The capacity must include the terminator: "abc" needs 4 on input and reports 3 on success.
    if (*length < name.size() + 1) {
        *length = static_cast<DWORD>(name.size());
        return ERROR_MORE_DATA;
    }
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = u'\0';
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyExW(HKEY hKey, LPCWSTR subKey, DWORD options, REGSAM samDesired, PHKEY result) {
    return Guarded([&]() -> DWORD {
        if (!result)
            return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        std::vector<std::u16string_view> parts;
        // Splitting comes before WithStore, so a malformed path fails without taking the registry
        // lock. The result was set to null first, so a caller sees no stale handle after this or a
        // later failure.
        if (DWORD error = nemar::registry::SplitSubKey(subKey, &parts))
            return error;
        return WithStore([&](Store& store) -> DWORD {
            KeyRef base, key;
            if (DWORD error = ResolveKeyHandle(store, hKey, &base))
                return error;
            if (DWORD error = store.OpenKey(base, parts, &key))
                return error;
            return nemar::registry::InsertKeyHandle(key, store.Generation(), result);
        });
    });
}

LONG RegCreateKeyExW(HKEY hKey, LPCWSTR subKey, DWORD reserved, LPWSTR className, DWORD options,
                     REGSAM samDesired, LPSECURITY_ATTRIBUTES security, PHKEY result,
                     LPDWORD disposition) {
    return Guarded([&]() -> DWORD {
        if (!result)
            return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        std::vector<std::u16string_view> parts;
        if (DWORD error = nemar::registry::SplitSubKey(subKey, &parts))
            return error;
        return WithStore([&](Store& store) -> DWORD {
            KeyRef base, key;
            bool created = false;
            if (DWORD error = ResolveKeyHandle(store, hKey, &base))
                return error;
            if (DWORD error = store.CreateKey(base, parts, &key, &created))
                return error;
            if (DWORD error = nemar::registry::InsertKeyHandle(key, store.Generation(), result))
                return error;
            // Written only once the handle exists, so a failed call leaves the caller's
            // disposition untouched.
            if (disposition)
                *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
            return ERROR_SUCCESS;
        });
    });
}

LONG RegCloseKey(HKEY hKey) {
    return static_cast<LONG>(nemar::registry::RemoveKeyHandle(hKey));
}

LONG RegQueryValueExW(HKEY hKey, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD size) {
    return Guarded([&]() -> DWORD {
        if (data && !size)
            return ERROR_INVALID_PARAMETER;
        std::u16string folded = nemar::FoldCase(NameOf(valueName));
        StoredValue value;
        // Size query and data read are separate calls, each with its own WithStore, so the value
        // can grow between them. Callers must be ready for ERROR_MORE_DATA even with the size just
        // reported.
        DWORD error = WithStore([&](Store& store) -> DWORD {
            KeyRef key;
            if (DWORD resolve = ResolveKeyHandle(store, hKey, &key))
                return resolve;
            return store.QueryValue(key, folded, &value);
        });
        if (error != ERROR_SUCCESS)
            return error;
        return CopyValueOut(value, type, data, size);
    });
}

LONG RegSetValueExW(HKEY hKey, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size) {
    return Guarded([&]() -> DWORD {
        std::u16string_view name = NameOf(valueName);
        // Null data is accepted when size is 0, which stores an empty value. A name of exactly
        // kMaxValueNameLength characters still passes.
        if ((size && !data) || name.size() > nemar::registry::kMaxValueNameLength)
            return ERROR_INVALID_PARAMETER;
        return WithStore([&](Store& store) -> DWORD {
            KeyRef key;
            if (DWORD error = ResolveKeyHandle(store, hKey, &key))
                return error;
            // The name goes to the store as the caller spelled it, unlike in RegQueryValueExW,
            // which folds its case first.
            return store.SetValue(key, name, type, data, size);
        });
    });
}

LONG RegDeleteValueW(HKEY hKey, LPCWSTR valueName) {
    return Guarded([&]() -> DWORD {
        return WithStore([&](Store& store) -> DWORD {
            KeyRef key;
            if (DWORD error = ResolveKeyHandle(store, hKey, &key))
                return error;
            return store.DeleteValue(key, NameOf(valueName));
        });
    });
}

LONG RegDeleteKeyW(HKEY hKey, LPCWSTR subKey) {
    return Guarded([&]() -> DWORD {
        std::vector<std::u16string_view> parts;
        if (DWORD error = nemar::registry::SplitSubKey(subKey, &parts))
            return error;
        return WithStore([&](Store& store) -> DWORD {
            KeyRef base, key;
            if (DWORD error = ResolveKeyHandle(store, hKey, &base))
                return error;
            // Opening and deleting share one WithStore body, so no other registry call can change
            // the key between the two steps.
            if (DWORD error = store.OpenKey(base, parts, &key))
                return error;
            return store.DeleteTree(key);
        });
    });
}

LONG RegEnumKeyExW(HKEY hKey, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
                   LPWSTR className, LPDWORD classLength, PFILETIME lastWriteTime) {
    return Guarded([&]() -> DWORD {
        if (!name || !nameLength)
            return ERROR_INVALID_PARAMETER;
        std::u16string keyName;
        FILETIME written{};
        DWORD error = WithStore([&](Store& store) -> DWORD {
            KeyRef key;
            if (DWORD resolve = ResolveKeyHandle(store, hKey, &key))
                return resolve;
            // No cursor is kept between calls; the index is handed to the store afresh each time,
            // and the store's error for it is returned unchanged.
            return store.EnumKey(key, index, &keyName, &written);
        });
        if (error != ERROR_SUCCESS)
            return error;
        if (DWORD copy = CopyNameOut(keyName, name, nameLength))
            return copy;
        // The class is reported as empty. This test reads the buffer's capacity from *classLength,
        // so it has to run before that is set to 0.
        if (className && classLength && *classLength > 0)
            className[0] = u'\0';
        if (classLength)
            *classLength = 0;
        if (lastWriteTime)
            *lastWriteTime = written;
        return ERROR_SUCCESS;
    });
}

LONG RegEnumValueW(HKEY hKey, DWORD index, LPWSTR valueName, LPDWORD valueNameLength,
                   LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
    return Guarded([&]() -> DWORD {
        if (!valueName || !valueNameLength || (data && !size))
            return ERROR_INVALID_PARAMETER;
        StoredValue value;
        DWORD error = WithStore([&](Store& store) -> DWORD {
            KeyRef key;
            if (DWORD resolve = ResolveKeyHandle(store, hKey, &key))
                return resolve;
            return store.EnumValue(key, index, &value);
        });
        if (error != ERROR_SUCCESS)
            return error;
        // The name is copied before the data. If the data buffer is then too short,
        // *valueNameLength already holds the name's length, so a retry must reset it: for "Path"
        // it is now 4, while 5 are needed.
        if (DWORD copy = CopyNameOut(value.name, valueName, valueNameLength))
            return copy;
        return CopyValueOut(value, type, data, size);
    });
}

LONG RegQueryInfoKeyW(HKEY hKey, LPWSTR className, LPDWORD classLength, LPDWORD reserved,
                      LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                      LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                      LPDWORD securityDescriptorLength, PFILETIME lastWriteTime) {
    return Guarded([&]() -> DWORD {
        // All figures come from a single QueryInfo call, so the counts and maximum lengths
        // describe the same moment. Each output pointer below is optional.
        KeyInfo info;
        DWORD error = WithStore([&](Store& store) -> DWORD {
            KeyRef key;
            if (DWORD resolve = ResolveKeyHandle(store, hKey, &key))
                return resolve;
            return store.QueryInfo(key, &info);
        });
        if (error != ERROR_SUCCESS)
            return error;
        if (className && classLength && *classLength > 0)
            className[0] = u'\0';
        if (classLength)
            *classLength = 0;
        if (subKeys)
            *subKeys = info.subKeys;
        if (maxSubKeyLength)
            *maxSubKeyLength = info.maxSubKeyLength;
        if (maxClassLength)
            *maxClassLength = 0;
        if (values)
            *values = info.values;
        if (maxValueNameLength)
            *maxValueNameLength = info.maxValueNameLength;
        if (maxValueLength)
            *maxValueLength = info.maxValueSize;
        if (securityDescriptorLength)
            *securityDescriptorLength = 0;
        if (lastWriteTime)
            *lastWriteTime = info.lastWrite;
        return ERROR_SUCCESS;
    });
}

LONG RegFlushKey(HKEY hKey) {
    return Guarded([&]() -> DWORD {
        return WithStore([&](Store& store) -> DWORD {
            KeyRef key;
            if (DWORD error = ResolveKeyHandle(store, hKey, &key))
                return error;
            // Flush takes no key and so is not limited to this one; the handle is resolved only so
            // that an invalid one returns an error before flushing.
            return store.Flush();
        });
    });
}
