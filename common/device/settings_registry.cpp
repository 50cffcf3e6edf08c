// The settings program's read-only DWORD reader and its DWORD writer (see settings_registry.h).
#include "device/settings_registry.h"

#include <algorithm>

DWORD RegGetDwordValue(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD defaultValue) {
    HKEY key = nullptr;
    // KEY_READ is all this asks for, and opening, unlike creating, leaves a missing key missing.
    if (RegOpenKeyExW(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return defaultValue;
    DWORD value = 0;
    DWORD size = sizeof(value);
    LONG rc = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // The size check rejects shorter values: a 2-byte value reads without error but leaves size at
    // 2, so the default is returned. A longer one already fails with ERROR_MORE_DATA.
    return rc == ERROR_SUCCESS && size == sizeof(value) ? value : defaultValue;
}

std::u16string RegReadWString(HKEY root, LPCWSTR subKey, LPCWSTR name, LPCWSTR defaultText) {
    const std::u16string fallback = defaultText ? defaultText : u"";
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return fallback;
    DWORD type = 0;
    DWORD size = 0;
    // With no buffer, this query yields only the type and the byte count, which size the buffer
    // for the second query.
    LONG rc = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    std::u16string text;
    if (rc == ERROR_SUCCESS && type == REG_SZ) {
        // The extra unit makes room for an odd byte count: 7 bytes give 3 + 1 units, or 8 bytes.
        // size still holds the count from the first query, so a value that has grown since then
        // fails to read and the fallback is returned.
        text.resize(size / sizeof(WCHAR) + 1);
        rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                              &size);
    }
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ)
        return fallback;
    // The stored bytes may or may not count the terminator: the text ends at the first NUL.
    text.resize(std::min<size_t>(text.size(), size / sizeof(WCHAR)));
    const size_t end = text.find(u'\0');
    if (end != std::u16string::npos)
        text.resize(end);
    return text;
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
