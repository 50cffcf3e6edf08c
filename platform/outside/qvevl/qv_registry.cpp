// QvRegistry: a tool's settings as registry values under HKLM
// "NEMAR\CONFIG\Tools\<application name>", the key made on the first write.
#include "qvevl/afk.h"

#include <nemar/crt_wide.h>

#include <winerror.h>
#include <winreg.h>

namespace {

// Holds a registry key open for the length of one call. A failed open or create is not reported:
// the handle stays null, and each caller tests get() before using it.
class Key {
public:
    Key(const std::u16string& path, bool create) {
        // An empty path would name HKEY_LOCAL_MACHINE itself, so it opens nothing and the reads
        // and writes fail.
        if (path.empty())
            return;
        if (create)
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, 0, nullptr,
                            &m_key, nullptr);
        else
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, 0, &m_key);
    }
    ~Key() {
        if (m_key)
            RegCloseKey(m_key);
    }
    // A copy would close the same handle a second time.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

}  // namespace

void QvRegistry::SetApplication(const WCHAR* name) {
    m_keyPath = u"NEMAR\\CONFIG\\Tools\\";
    m_keyPath += name ? name : u"";
}

// The target is written only when the value exists, is a REG_DWORD and has the full size, so a
// caller can preset a default and ignore a false result.
bool QvRegistry::GetDword(const WCHAR* name, DWORD* value) const {
    Key key(m_keyPath, false);
    DWORD type = 0, data = 0, size = sizeof data;
    if (!value || !key.get() ||
        RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&data),
                         &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof data)
        return false;
    *value = data;
    return true;
}

// The first query asks only for type and size, the second reads the text. The capacity counts
// characters, the terminator included.
bool QvRegistry::GetString(const WCHAR* name, WCHAR* buffer, DWORD capacity) const {
    Key key(m_keyPath, false);
    DWORD type = 0, size = 0;
    if (!buffer || capacity == 0 || !key.get() ||
        RegQueryValueExW(key.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    // Read into a copy first: a value that does not fit or fails half way leaves the buffer.
    std::u16string text(size / sizeof(WCHAR) + 1, u'\0');
    // The text has one zero character more than the stored size, so a 6-byte value gets 4
    // characters and wcslen finds an end even if the value was stored without a terminator.
    DWORD read = DWORD(text.size() * sizeof(WCHAR));
    if (RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                         &read) != ERROR_SUCCESS)
        return false;
    text.resize(wcslen(text.c_str()));
    // Equal is already too long, because wcscpy also writes the terminator: a buffer of 8 takes at
    // most 7 characters.
    if (text.size() >= capacity)
        return false;
    wcscpy(buffer, text.c_str());
    return true;
}

bool QvRegistry::SetDword(const WCHAR* name, DWORD value) {
    Key key(m_keyPath, true);
    return key.get() && RegSetValueExW(key.get(), name, 0, REG_DWORD,
                                       reinterpret_cast<const BYTE*>(&value),
                                       sizeof value) == ERROR_SUCCESS;
}

bool QvRegistry::SetString(const WCHAR* name, const WCHAR* value) {
    Key key(m_keyPath, true);
    if (!key.get() || !value)
        return false;
    // The registry wants the size in bytes with the terminator counted, so a two-character string
    // is stored as 6 bytes.
    return RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          DWORD((wcslen(value) + 1) * sizeof(WCHAR))) == ERROR_SUCCESS;
}
