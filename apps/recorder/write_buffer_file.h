// The recorder's file writer (the "WB" layer): every write goes to the file at once, and each
// step prints the debug lines the device's writer prints.
#pragma once

#include <windows.h>

namespace voxcap {

// CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS); INVALID_HANDLE_VALUE on
// failure.
HANDLE WBCreateFile(const WCHAR* path);
BOOL WBWriteFile(HANDLE file, const void* data, DWORD bytes);
DWORD WBSetFilePointer(HANDLE file, LONG offset, DWORD method);
BOOL WBCloseHandle(HANDLE file);

}  // namespace voxcap
