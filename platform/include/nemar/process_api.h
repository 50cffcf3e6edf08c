// Processes: CreateProcessW, process handles, exit codes, termination (folder: platform/host).
// Every program of the device is a host process that devicehost started (or that connected to
// it); process handles name devicehost's process objects, so they wait and give exit codes
// across the device.
#pragma once

#include <windef.h>

#ifndef STILL_ACTIVE
#define STILL_ACTIVE 259
#endif

#define PROCESS_TERMINATE 0x0001
#define PROCESS_VM_READ 0x0010
#define PROCESS_QUERY_INFORMATION 0x0400
#define SYNCHRONIZE 0x00100000L
#define PROCESS_ALL_ACCESS 0x001F0FFF

struct STARTUPINFOW {
    DWORD cb;
    LPWSTR lpReserved;
    LPWSTR lpDesktop;
    LPWSTR lpTitle;
    DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute, dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    BYTE* lpReserved2;
    HANDLE hStdInput, hStdOutput, hStdError;
};
typedef STARTUPINFOW* LPSTARTUPINFOW;
typedef STARTUPINFOW STARTUPINFO;
typedef LPSTARTUPINFOW LPSTARTUPINFO;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;
typedef PROCESS_INFORMATION* PPROCESS_INFORMATION;

// Starts the program at the device path `applicationName` with `commandLine` (without the
// program's name; may be NULL), as the device does: no inheritance, and the creation flags,
// environment, folder and startup info are ignored. A bare name ("peghelp.exe") is looked for
// in \Windows. On success *processInformation (optional) receives a process handle and a second
// handle standing for the main thread (it waits like the process; thread calls refuse it), and
// the process id for both ids. Failures: ERROR_INVALID_PARAMETER without a name,
// ERROR_FILE_NOT_FOUND when the program is missing, ERROR_ACCESS_DENIED or ERROR_BAD_EXE_FORMAT
// for a file that cannot run, ERROR_SERVICE_NOT_ACTIVE without a devicehost.
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine,
                    LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                    DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory,
                    LPSTARTUPINFOW startupInfo, LPPROCESS_INFORMATION processInformation);
inline BOOL CreateProcess(LPCWSTR applicationName, LPWSTR commandLine,
                          LPSECURITY_ATTRIBUTES processAttributes,
                          LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                          DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory,
                          LPSTARTUPINFOW startupInfo,
                          LPPROCESS_INFORMATION processInformation) {
    return CreateProcessW(applicationName, commandLine, processAttributes, threadAttributes,
                          inheritHandles, creationFlags, environment, currentDirectory,
                          startupInfo, processInformation);
}

// A handle to a running process of the device by id (access rights are not checked); NULL
// with ERROR_INVALID_PARAMETER when no such process runs.
HANDLE OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId);

// Kills the process; its waiters see exitCode. FALSE with ERROR_ACCESS_DENIED when it has
// already ended, ERROR_INVALID_HANDLE for a handle that is not a process. The calling process
// (GetCurrentProcess()) ends as with ExitProcess.
BOOL TerminateProcess(HANDLE process, UINT exitCode);

// STILL_ACTIVE while the process runs, then its exit code: the value WinMain returned or
// ExitProcess/TerminateProcess gave; 0xC0000005 for a program that crashed.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);

// Ends the calling process at once, with no further teardown (no window is destroyed again,
// no static destructor runs); buffered stdio is flushed. Waiters see exitCode.
[[noreturn]] void ExitProcess(UINT exitCode);

DWORD GetCurrentProcessId();
// The pseudo handle for the calling process, (HANDLE)-1, as on Windows.
HANDLE GetCurrentProcess();
