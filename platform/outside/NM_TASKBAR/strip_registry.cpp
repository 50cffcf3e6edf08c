#include "strip_registry.h"

namespace nm_taskbar {
namespace {

// A value of HKEY_LOCAL_MACHINE `key`: its type and up to `size` bytes; false when absent.
bool ReadValue(LPCWSTR key, LPCWSTR name, DWORD* type, void* data, DWORD size) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    LONG result = RegQueryValueExW(opened, name, nullptr, type, static_cast<BYTE*>(data), &size);
    RegCloseKey(opened);
    return result == ERROR_SUCCESS;
}

}  // namespace

DWORD ReadDword(LPCWSTR key, LPCWSTR name, DWORD fallback) {
    DWORD value = 0, type = 0;
    if (!ReadValue(key, name, &type, &value, sizeof value) || type != REG_DWORD) return fallback;
    return value;
}

std::u16string ReadString(LPCWSTR key, LPCWSTR name, LPCWSTR fallback) {
    WCHAR value[MAX_PATH + 1] = {};  // one more than read: always terminated
    DWORD type = 0;
    if (!ReadValue(key, name, &type, value, MAX_PATH * sizeof(WCHAR)) || type != REG_SZ ||
        value[0] == 0)
        return fallback;
    return value;
}

}  // namespace nm_taskbar
