// tlhelp32.h: toolhelp snapshots of the device's processes (folder: platform/host). A snapshot
// copies devicehost's process table: the programs of the device, started by devicehost or
// connected to it.
#pragma once

#include <windef.h>

#define TH32CS_SNAPHEAPLIST 0x00000001
#define TH32CS_SNAPPROCESS 0x00000002
#define TH32CS_SNAPTHREAD 0x00000004
#define TH32CS_SNAPMODULE 0x00000008
#define TH32CS_SNAPNOHEAPS 0x40000000

struct PROCESSENTRY32W {
    DWORD dwSize;
    DWORD cntUsage;
    DWORD th32ProcessID;
    DWORD th32DefaultHeapID;
    DWORD th32ModuleID;
    DWORD cntThreads;
    DWORD th32ParentProcessID;
    LONG pcPriClassBase;
    DWORD dwFlags;
    WCHAR szExeFile[MAX_PATH];  // the bare program name: "hubcore.exe"
    DWORD th32MemoryBase;
    DWORD th32AccessKey;
};
typedef PROCESSENTRY32W* LPPROCESSENTRY32W;
typedef PROCESSENTRY32W PROCESSENTRY32;
typedef LPPROCESSENTRY32W LPPROCESSENTRY32;

// TH32CS_SNAPPROCESS (other flags are ignored); INVALID_HANDLE_VALUE with the error when
// devicehost cannot be asked (ERROR_SERVICE_NOT_ACTIVE) or without TH32CS_SNAPPROCESS
// (ERROR_NOT_SUPPORTED).
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);

// The first/next process of the snapshot; FALSE with ERROR_NO_MORE_FILES past the last,
// ERROR_INVALID_PARAMETER when entry->dwSize is smaller than the record.
BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry);
BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry);
inline BOOL Process32First(HANDLE snapshot, LPPROCESSENTRY32W entry) {
    return Process32FirstW(snapshot, entry);
}
inline BOOL Process32Next(HANDLE snapshot, LPPROCESSENTRY32W entry) {
    return Process32NextW(snapshot, entry);
}

BOOL CloseToolhelp32Snapshot(HANDLE snapshot);
