// Registry helpers of the set: how every program reads and writes its settings. A reader names
// the default it wants and, when the value is missing (or stored with another type), writes
// that default back before returning it, so every setting fills itself in on first use and
// deleting the settings tree returns all programs to their defaults. Reading also creates a
// missing key. No helper keeps a handle or any state past its call; none traces.
//
// Programs include this as "device/registry_helpers.h". The read-only reader that never
// creates anything is RegGetDwordValue in "device/settings_registry.h".
#pragma once

#include <windows.h>

#include <string>

// Holder of one open registry key, created on the stack, opened, used and destroyed within
// one call. Closes its key on destruction.
class CRegKey {
public:
    CRegKey() = default;
    virtual ~CRegKey();
    CRegKey(const CRegKey&) = delete;
    CRegKey& operator=(const CRegKey&) = delete;

    // Closes any open key, then opens root\subKey, creating it when it does not open.
    // 1 opened, 2 created, 0 failed.
    int OpenOrCreate(HKEY root, LPCWSTR subKey);

    // Reads a REG_DWORD into *value. 0 when read; the registry's error code when the value
    // cannot be queried; 1 when it is not a REG_DWORD; ERROR_INVALID_DATA when it is not
    // exactly 4 bytes (*value is then untouched).
    LONG QueryDWORD(LPCWSTR name, DWORD* value);

    // Reads a REG_SZ. Returns a string allocated with new[] that the caller frees with
    // delete[], terminated after the bytes read; null when the value is missing, not a REG_SZ,
    // unreadable, or memory runs out.
    WCHAR* QueryString(LPCWSTR name);

    // Writes text as REG_SZ with its terminator ((characters + 1) x 2 bytes). The registry's
    // error code (ERROR_INVALID_HANDLE when no key is open).
    LONG SetString(LPCWSTR name, LPCWSTR text);

    // Closes the key, if any, and clears the handle.
    void Close();

    HKEY Handle() const { return m_hKey; }

private:
    HKEY m_hKey = nullptr;
};

// Reads a DWORD setting. 0 with *value = the stored value, or = defaultValue after writing it
// as REG_DWORD (value missing or of another type); -1 when the key can be neither opened nor
// created, with *value untouched (callers set it to the default first).
int RegReadDWORDDefault(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD* value, DWORD defaultValue);

// TRUE when a 4-byte REG_DWORD was read into *value. Creates a missing key; writes no value.
BOOL RegReadDWORD(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD* value);

// Reads a string setting: the stored text, else defaultText after writing it back as REG_SZ
// (replacing a value of another type), else (key cannot be opened or created) an empty
// string with nothing written. A null default counts as empty.
std::u16string RegReadString(HKEY root, LPCWSTR subKey, LPCWSTR name, LPCWSTR defaultText);

// TRUE when a REG_SZ value of that name can be read (a DWORD of that name counts as absent).
// Creates a missing key.
BOOL RegValueExists(HKEY root, LPCWSTR subKey, LPCWSTR name);

// Open-or-create, then write a REG_SZ with its terminator ((characters + 1) x 2 bytes), or a
// REG_DWORD. Failures are silent.
void RegWriteString(HKEY root, LPCWSTR subKey, LPCWSTR name, LPCWSTR text);
void RegWriteDWORD(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD value);

// Create (or open) the key for writing, write, close. The error code of the creation or of
// the write; RegCreateWriteString returns ERROR_INVALID_PARAMETER (87) for a null text and
// touches nothing.
LONG RegCreateWriteDWORD(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD value);
LONG RegCreateWriteString(HKEY root, LPCWSTR subKey, LPCWSTR name, LPCWSTR text);

// Creates the key when missing. The creation's error code.
LONG RegEnsureKey(HKEY root, LPCWSTR subKey);

// TRUE when the value was deleted or the key does not open; FALSE when the delete failed
// (for example, no value of that name).
BOOL DeleteRegistryValue(HKEY root, LPCWSTR subKey, LPCWSTR name);

// On: writes the Windows CE thread priorities the media layer reads for its streaming threads
// under HKLM "SOFTWARE\Microsoft\DirectShow\ThreadPriority". Off: deletes that key.
void SetDirectShowThreadPriority(BOOL on);
