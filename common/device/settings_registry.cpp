// The settings program's read-only DWORD reader and its DWORD writer (see settings_registry.h).
#include "device/settings_registry.h"

DWORD RegGetDwordValue(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD defaultValue) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return defaultValue;
    DWORD value = 0;
    DWORD size = sizeof(value);
    LONG rc = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS && size == sizeof(value) ? value : defaultValue;
}

bool RegSetDwordValue(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, subKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    LONG rc = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                             sizeof(value));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}
