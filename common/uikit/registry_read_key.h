// A registry key opened for reading only (never created) and closed at the end of the call,
// with the four-byte read the toolkit's readers share.
#pragma once

#include <windows.h>

namespace uikit {

class RegistryReadKey {
public:
    RegistryReadKey(HKEY root, LPCWSTR subKey) {
        if (RegOpenKeyExW(root, subKey, 0, KEY_READ, &m_key) != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~RegistryReadKey() {
        if (m_key)
            RegCloseKey(m_key);
    }
    RegistryReadKey(const RegistryReadKey&) = delete;
    RegistryReadKey& operator=(const RegistryReadKey&) = delete;

    HKEY Get() const { return m_key; }

    // Reads at most four bytes of the value, whatever its type, into *field; a shorter value
    // fills the low bytes of 0. False (and *field untouched) when the value cannot be read into
    // four bytes: missing, longer, or no key.
    template <class T>
    bool ReadFour(LPCWSTR name, T* field) const {
        static_assert(sizeof(T) == 4);
        if (!m_key)
            return false;
        T value{};
        DWORD size = sizeof value;
        if (RegQueryValueExW(m_key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                             &size) != ERROR_SUCCESS)
            return false;
        *field = value;
        return true;
    }

private:
    HKEY m_key = nullptr;
};

}  // namespace uikit
