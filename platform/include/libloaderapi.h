// libloaderapi.h: loading DLLs by device name (folder: platform/kernel).
//
// A DLL of the device is an ELF shared object under its device name in the root. A bare name
// ("NM_LIST.dll"; ".dll" is added when the name has no extension) is looked for in the
// program's own folder, then in \Windows; a name with a folder is a device path. Names match
// without regard to case. An HMODULE is the module's image base (its first mapped byte).
#pragma once

#include <windef.h>

// Loads (or counts one more use of) a DLL. NULL with ERROR_MOD_NOT_FOUND when no such file
// exists on the search path, ERROR_BAD_EXE_FORMAT when the file is not a loadable module.
HMODULE LoadLibraryW(LPCWSTR fileName);
// Drops one use; the DLL is unloaded after its last. FALSE with ERROR_INVALID_HANDLE for a
// module this process did not load.
BOOL FreeLibrary(HMODULE module);

// An export by name (the device's GetProcAddressW takes a wide name; both forms are given).
// NULL with ERROR_PROC_NOT_FOUND when the module has no such export; exports by ordinal are
// not provided.
FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName);
FARPROC GetProcAddressA(HMODULE module, LPCSTR procName);
inline FARPROC GetProcAddress(HMODULE module, LPCWSTR procName) {
    return GetProcAddressW(module, procName);
}
inline FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    return GetProcAddressA(module, procName);
}

// NULL: the program itself (its WinMain's hInstance). A name: a DLL already loaded into the
// process, found as LoadLibraryW finds it, without counting a use; else NULL with
// ERROR_MOD_NOT_FOUND.
HMODULE GetModuleHandleW(LPCWSTR moduleName);

// The module's device path (NULL: the program's), or its host path when it lies outside the
// device root. At most size characters are stored, always terminated; the result is the
// length without the terminator, or size with ERROR_INSUFFICIENT_BUFFER when it was cut.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
// The same in the device's ANSI code page; size and result count bytes.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

inline HMODULE LoadLibrary(LPCWSTR fileName) {
    return LoadLibraryW(fileName);
}
inline HMODULE GetModuleHandle(LPCWSTR moduleName) {
    return GetModuleHandleW(moduleName);
}
inline DWORD GetModuleFileName(HMODULE module, LPWSTR fileName, DWORD size) {
    return GetModuleFileNameW(module, fileName, size);
}
