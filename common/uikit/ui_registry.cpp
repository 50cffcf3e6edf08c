// The toolkit's registry readers: read-only, with the caller's default for anything missing.
#include "uikit/ui_registry.h"

#include "uikit/registry_read_key.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// The stored string in a zeroed buffer one character longer than the value, so that it ends
// in a terminator even when the stored bytes do not (or their count is odd).
WCHAR* ReadString(HKEY key, LPCWSTR name) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return nullptr;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return nullptr;
    size_t characters = size / sizeof(WCHAR) + 2;
    auto* buffer = static_cast<WCHAR*>(std::calloc(characters, sizeof(WCHAR)));
    if (!buffer)
        return nullptr;
    DWORD read = size;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &read) !=
        ERROR_SUCCESS) {
        std::free(buffer);
        return nullptr;
    }
    return buffer;
}

}  // namespace

DWORD RegReadDword(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD defaultValue) {
    DWORD value = defaultValue;
    uikit::RegistryReadKey(root, subKey).ReadFour(name, &value);
    return value;
}

WCHAR* RegReadStringAlloc(HKEY root, LPCWSTR subKey, LPCWSTR name, LPCWSTR defaultText) {
    uikit::RegistryReadKey key(root, subKey);
    if (key.Get()) {
        if (WCHAR* stored = ReadString(key.Get(), name))
            return stored;
    }
    if (!defaultText || !defaultText[0])
        return nullptr;
    return _wcsdup(defaultText);
}
