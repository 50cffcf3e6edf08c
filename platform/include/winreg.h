// winreg.h: the registry (folder: platform/registry).
//
// One registry per device, shared by every process of the device and kept in the root's
// registry.db. Behaviour follows Windows CE:
// - Key and value names match without regard to case (Unicode simple case folding, so "ÄPFEL"
//   and "äpfel" are one name); a name keeps the case it was created with.
// - Values keep the exact bytes and type written. REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ are read
//   back terminated: the size reported for them counts a terminator the writer left out, and
//   the terminator is stored in the caller's buffer when it has room.
// - RegDeleteKeyW deletes the whole subtree. Handles open on a deleted key fail with
//   ERROR_KEY_DELETED.
// - A leading backslash and repeated backslashes in a sub-key path are ignored.
// - Access masks are accepted and not enforced, as on the device.
// - With no device set (no NEMAR_ROOT) every call fails with ERROR_NOT_READY. A registry.db that
//   is not a database gives ERROR_REGISTRY_CORRUPT, one that cannot be written
//   ERROR_ACCESS_DENIED on writes, other I/O failures ERROR_REGISTRY_IO_FAILED.
// - A handle belongs to the device it was opened on; after the process is pointed at another
//   device (nemar::SetDeviceEnvironment) it fails with ERROR_INVALID_HANDLE.
// Every call returns a Windows error code (ERROR_SUCCESS on success) and is thread-safe.
#pragma once

#include <windef.h>

typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK REGSAM;
typedef LONG LSTATUS;

// Predefined keys, sign-extended as on 64-bit Windows.
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))

// Value types.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_RESOURCE_LIST 8
#define REG_QWORD 11
#define REG_QWORD_LITTLE_ENDIAN 11

// Access rights, recorded and not enforced. The standard rights may come from other headers too.
#ifndef DELETE
#define DELETE 0x00010000L
#endif
#ifndef READ_CONTROL
#define READ_CONTROL 0x00020000L
#endif
#ifndef WRITE_DAC
#define WRITE_DAC 0x00040000L
#endif
#ifndef WRITE_OWNER
#define WRITE_OWNER 0x00080000L
#endif
#ifndef SYNCHRONIZE
#define SYNCHRONIZE 0x00100000L
#endif
#ifndef STANDARD_RIGHTS_READ
#define STANDARD_RIGHTS_READ READ_CONTROL
#endif
#ifndef STANDARD_RIGHTS_WRITE
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#endif
#ifndef STANDARD_RIGHTS_EXECUTE
#define STANDARD_RIGHTS_EXECUTE READ_CONTROL
#endif
#ifndef STANDARD_RIGHTS_ALL
#define STANDARD_RIGHTS_ALL 0x001F0000L
#endif
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE 0x20019
#define KEY_ALL_ACCESS 0xF003F

// Options of RegCreateKeyExW (the registry is always persistent; volatile keys are stored too).
#define REG_OPTION_RESERVED 0x00000000L
#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_OPTION_VOLATILE 0x00000001L
#define REG_OPTION_CREATE_LINK 0x00000002L
#define REG_OPTION_BACKUP_RESTORE 0x00000004L
#define REG_OPTION_OPEN_LINK 0x00000008L

// Dispositions reported by RegCreateKeyExW.
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

// Opens an existing key. subKey null or empty opens a new handle to hKey itself.
LONG RegOpenKeyExW(HKEY hKey, LPCWSTR subKey, DWORD options, REGSAM samDesired, PHKEY result);

// Opens a key, creating it and any missing parents. disposition (optional) receives
// REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY. The class string is not stored.
LONG RegCreateKeyExW(HKEY hKey, LPCWSTR subKey, DWORD reserved, LPWSTR className, DWORD options,
                     REGSAM samDesired, LPSECURITY_ATTRIBUTES security, PHKEY result,
                     LPDWORD disposition);

// Closes a handle from RegOpenKeyExW or RegCreateKeyExW; closing a predefined key succeeds.
LONG RegCloseKey(HKEY hKey);

// Reads a value (name null or empty: the default value). type and data are optional:
// data null with size given reports the size; a buffer smaller than the value's bytes gives
// ERROR_MORE_DATA with *size set to the size needed and the buffer untouched.
LONG RegQueryValueExW(HKEY hKey, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD size);

// Stores size bytes of data under the name with the given type, replacing any value of that
// name (the name keeps its first spelling).
LONG RegSetValueExW(HKEY hKey, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size);

// ERROR_FILE_NOT_FOUND when there is no such value.
LONG RegDeleteValueW(HKEY hKey, LPCWSTR valueName);

// Deletes the sub-key and everything below it. subKey empty deletes the key hKey names (a
// predefined key cannot be deleted: ERROR_ACCESS_DENIED).
LONG RegDeleteKeyW(HKEY hKey, LPCWSTR subKey);

// Sub-keys in order of their case-folded names; ERROR_NO_MORE_ITEMS past the last one.
// *nameLength: in, the buffer size in characters with the terminator; out, the name's length
// without it (on ERROR_MORE_DATA, the length needed without the terminator).
LONG RegEnumKeyExW(HKEY hKey, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
                   LPWSTR className, LPDWORD classLength, PFILETIME lastWriteTime);

// Values in the order they were first written; ERROR_NO_MORE_ITEMS past the last one. Name and
// data buffers as in RegEnumKeyExW and RegQueryValueExW.
LONG RegEnumValueW(HKEY hKey, DWORD index, LPWSTR valueName, LPDWORD valueNameLength,
                   LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);

// Counts and maxima of a key: name lengths in characters without the terminator, value sizes
// in bytes as RegQueryValueExW reports them. The class is always empty.
LONG RegQueryInfoKeyW(HKEY hKey, LPWSTR className, LPDWORD classLength, LPDWORD reserved,
                      LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                      LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                      LPDWORD securityDescriptorLength, PFILETIME lastWriteTime);

// Makes every write so far durable on the host's disk (the whole registry, whatever the key).
LONG RegFlushKey(HKEY hKey);

inline LONG RegOpenKeyEx(HKEY hKey, LPCWSTR subKey, DWORD options, REGSAM samDesired,
                         PHKEY result) {
    return RegOpenKeyExW(hKey, subKey, options, samDesired, result);
}
inline LONG RegCreateKeyEx(HKEY hKey, LPCWSTR subKey, DWORD reserved, LPWSTR className,
                           DWORD options, REGSAM samDesired, LPSECURITY_ATTRIBUTES security,
                           PHKEY result, LPDWORD disposition) {
    return RegCreateKeyExW(hKey, subKey, reserved, className, options, samDesired, security, result,
                           disposition);
}
inline LONG RegQueryValueEx(HKEY hKey, LPCWSTR valueName, LPDWORD reserved, LPDWORD type,
                            LPBYTE data, LPDWORD size) {
    return RegQueryValueExW(hKey, valueName, reserved, type, data, size);
}
inline LONG RegSetValueEx(HKEY hKey, LPCWSTR valueName, DWORD reserved, DWORD type,
                          const BYTE* data, DWORD size) {
    return RegSetValueExW(hKey, valueName, reserved, type, data, size);
}
inline LONG RegDeleteValue(HKEY hKey, LPCWSTR valueName) {
    return RegDeleteValueW(hKey, valueName);
}
inline LONG RegDeleteKey(HKEY hKey, LPCWSTR subKey) {
    return RegDeleteKeyW(hKey, subKey);
}
inline LONG RegEnumKeyEx(HKEY hKey, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
                         LPWSTR className, LPDWORD classLength, PFILETIME lastWriteTime) {
    return RegEnumKeyExW(hKey, index, name, nameLength, reserved, className, classLength,
                         lastWriteTime);
}
inline LONG RegEnumValue(HKEY hKey, DWORD index, LPWSTR valueName, LPDWORD valueNameLength,
                         LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
    return RegEnumValueW(hKey, index, valueName, valueNameLength, reserved, type, data, size);
}
inline LONG RegQueryInfoKey(HKEY hKey, LPWSTR className, LPDWORD classLength, LPDWORD reserved,
                            LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                            LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                            LPDWORD securityDescriptorLength, PFILETIME lastWriteTime) {
    return RegQueryInfoKeyW(hKey, className, classLength, reserved, subKeys, maxSubKeyLength,
                            maxClassLength, values, maxValueNameLength, maxValueLength,
                            securityDescriptorLength, lastWriteTime);
}
