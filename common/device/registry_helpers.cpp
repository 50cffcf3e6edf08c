// Registry helpers of the set (see registry_helpers.h): the key holder, the readers that write
// their defaults back, the writers, and the DirectShow thread-priority switch.
#include "device/registry_helpers.h"

#include <cstring>
#include <new>

namespace {

const WCHAR kThreadPriorityKey[] = u"SOFTWARE\\Microsoft\\DirectShow\\ThreadPriority";

// The thread priorities written for DirectShow's streaming threads (Windows CE priorities:
// 249 is the highest of the real-time band the media layer uses).
struct ThreadPriority {
    const WCHAR* name;
    DWORD priority;
};
// The names become value names under the key above. A smaller number is a higher priority on
// Windows CE, so Video ranks with AboveNormal.
const ThreadPriority kThreadPriorities[] = {
    {u"Highest", 249},     {u"AboveNormal", 250}, {u"Normal", 251},
    {u"BelowNormal", 252}, {u"Video", 250},
};

// Byte count of a REG_SZ written with its terminator.
DWORD StringBytes(LPCWSTR text) {
    // The count is in bytes: "abc" gives (3 + 1) * 2 = 8. The text must not be null.
    return static_cast<DWORD>((std::char_traits<char16_t>::length(text) + 1) * sizeof(WCHAR));
}

// Writes the default over a missing or mistyped DWORD.
LONG SetDword(HKEY key, LPCWSTR name, DWORD value) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value));
}

}  // namespace

// ---- CRegKey ----

CRegKey::~CRegKey() {
    Close();
}

// Returns 1 for an opened key, 2 for a created one and 0 for failure. The readers below go through
// here too, so merely reading from a missing key creates it. Closing first lets one holder be
// reused without leaking its earlier handle.
int CRegKey::OpenOrCreate(HKEY root, LPCWSTR subKey) {
    Close();
    if (RegOpenKeyExW(root, subKey, 0, KEY_ALL_ACCESS, &m_hKey) == ERROR_SUCCESS)
        return 1;
    // A failed call need not leave the handle null, and Close would pass any other value to
    // RegCloseKey.
    m_hKey = nullptr;
    if (RegCreateKeyExW(root, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_hKey, nullptr) ==
        ERROR_SUCCESS)
        return 2;
    m_hKey = nullptr;
    return 0;
}

// Asks for type and size before any data is fetched, so a value of the wrong kind never reaches
// the caller's variable. Every result other than ERROR_SUCCESS means unreadable, including the
// plain 1 for a wrong type.
LONG CRegKey::QueryDWORD(LPCWSTR name, DWORD* value) {
    DWORD type = 0;
    DWORD size = 0;
    LONG rc = RegQueryValueExW(m_hKey, name, nullptr, &type, nullptr, &size);
    if (rc != ERROR_SUCCESS)
        return rc;
    if (type != REG_DWORD)
        return 1;
    // The device read a DWORD with whatever size the value had, which overran the caller's
    // 4 bytes for a longer value; a DWORD that is not 4 bytes counts as unreadable instead.
    if (size != sizeof(DWORD))
        return ERROR_INVALID_DATA;
    return RegQueryValueExW(m_hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
}

// The caller frees the result with delete[]. Null covers a missing value, one that is not REG_SZ,
// and failed memory.
WCHAR* CRegKey::QueryString(LPCWSTR name) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(m_hKey, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return nullptr;
    // Rounds an odd byte count up and adds one character for a terminator, which stored strings
    // may lack. Sizes 7 and 8 both give 5 characters.
    std::size_t units = (size + 1) / sizeof(WCHAR) + 1;
    WCHAR* text = new (std::nothrow) WCHAR[units];
    if (!text)
        return nullptr;
    // Holds back the last character from the query. With 5 characters at most 8 bytes arrive, so
    // the terminator lands at index 4 at the latest.
    DWORD received = static_cast<DWORD>((units - 1) * sizeof(WCHAR));
    // The value can change between the two queries, so type and result are checked again; if it
    // has outgrown the buffer the call fails.
    if (RegQueryValueExW(m_hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &received) !=
            ERROR_SUCCESS ||
        type != REG_SZ) {
        delete[] text;
        return nullptr;
    }
    text[received / sizeof(WCHAR)] = u'\0';
    return text;
}

LONG CRegKey::SetString(LPCWSTR name, LPCWSTR text) {
    return RegSetValueExW(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          StringBytes(text));
}

void CRegKey::Close() {
    if (m_hKey) {
        RegCloseKey(m_hKey);
        m_hKey = nullptr;
    }
}

// ---- Readers ----

int RegReadDWORDDefault(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD* value, DWORD defaultValue) {
    // Returns 0 with either the stored value or the default in *value, and -1 with *value
    // untouched when the key cannot be had. The result of writing the default back is ignored, so
    // the caller gets it even if the write fails.
    CRegKey key;
    if (!key.OpenOrCreate(root, subKey))
        return -1;
    DWORD stored = 0;
    if (key.QueryDWORD(name, &stored) == ERROR_SUCCESS) {
        *value = stored;
        return 0;
    }
    SetDword(key.Handle(), name, defaultValue);
    *value = defaultValue;
    return 0;
}

BOOL RegReadDWORD(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD* value) {
    CRegKey key;
    if (!key.OpenOrCreate(root, subKey))
        return FALSE;
    // Read into a local first, so the caller's variable keeps its content on failure.
    DWORD stored = 0;
    if (key.QueryDWORD(name, &stored) != ERROR_SUCCESS)
        return FALSE;
    *value = stored;
    return TRUE;
}

std::u16string RegReadString(HKEY root, LPCWSTR subKey, LPCWSTR name, LPCWSTR defaultText) {
    CRegKey key;
    // Without a key the result is empty, not the default text.
    if (!key.OpenOrCreate(root, subKey))
        return std::u16string();
    if (WCHAR* stored = key.QueryString(name)) {
        std::u16string text(stored);
        delete[] stored;
        return text;
    }
    LPCWSTR fallback = defaultText ? defaultText : u"";
    key.SetString(name, fallback);
    return std::u16string(fallback);
}

// Only a REG_SZ value counts: a DWORD of that name gives FALSE.
BOOL RegValueExists(HKEY root, LPCWSTR subKey, LPCWSTR name) {
    CRegKey key;
    if (!key.OpenOrCreate(root, subKey))
        return FALSE;
    WCHAR* stored = key.QueryString(name);
    delete[] stored;
    return stored != nullptr;
}

// ---- Writers ----

void RegWriteString(HKEY root, LPCWSTR subKey, LPCWSTR name, LPCWSTR text) {
    CRegKey key;
    // Text is tested first, so a null text does not create the key either.
    if (text && key.OpenOrCreate(root, subKey))
        key.SetString(name, text);
}

void RegWriteDWORD(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD value) {
    CRegKey key;
    if (key.OpenOrCreate(root, subKey))
        SetDword(key.Handle(), name, value);
}

// Unlike RegWriteDWORD, this hands the registry's error code back to the caller.
LONG RegCreateWriteDWORD(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD value) {
    HKEY key = nullptr;
    LONG rc = RegCreateKeyExW(root, subKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS)
        return rc;
    rc = SetDword(key, name, value);
    RegCloseKey(key);
    return rc;
}

LONG RegCreateWriteString(HKEY root, LPCWSTR subKey, LPCWSTR name, LPCWSTR text) {
    if (!text)
        return ERROR_INVALID_PARAMETER;
    HKEY key = nullptr;
    LONG rc = RegCreateKeyExW(root, subKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS)
        return rc;
    rc = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                        StringBytes(text));
    RegCloseKey(key);
    return rc;
}

LONG RegEnsureKey(HKEY root, LPCWSTR subKey) {
    HKEY key = nullptr;
    // RegCreateKeyExW opens a key that already exists, so its values are kept.
    LONG rc = RegCreateKeyExW(root, subKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS)
        return rc;
    RegCloseKey(key);
    return ERROR_SUCCESS;
}

BOOL DeleteRegistryValue(HKEY root, LPCWSTR subKey, LPCWSTR name) {
    HKEY key = nullptr;
    // A key that cannot be opened counts as success, while a value missing from an existing key
    // gives FALSE.
    if (RegOpenKeyExW(root, subKey, 0, 0, &key) != ERROR_SUCCESS)
        return TRUE;
    LONG rc = RegDeleteValueW(key, name);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

void SetDirectShowThreadPriority(BOOL on) {
    if (!on) {
        // Switching off removes the whole key with its values; switching on creates it again with
        // the first write.
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, kThreadPriorityKey);
        return;
    }
    for (const ThreadPriority& entry : kThreadPriorities)
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kThreadPriorityKey, entry.name, entry.priority);
}
