// Processes seen from a program: CreateProcessW and the calls on process handles, each a
// request to devicehost; the calling process itself is answered locally.
#include <nemar/process_api.h>

#include "host/host_connection.h"
#include "host/host_debug.h"
#include "host/host_objects.h"
#include "host/wire.h"
#include "kernel/kernel_object.h"

#include <errhandlingapi.h>
#include <handleapi.h>
#include <nemar/trace.h>
#include <winerror.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

NEMAR_TRACE_CHANNEL(host);

namespace nemar::host {

namespace {

const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// The host reference behind a process handle; null with ERROR_INVALID_HANDLE otherwise.
std::shared_ptr<RemoteObject> ReferenceProcess(HANDLE handle) {
    auto object = kernel::ReferenceHandle(handle);
    if (!object)
        return nullptr;
    if (object->Kind() != kernel::ObjectKind::Process || !object->IsRemote()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return std::static_pointer_cast<RemoteObject>(object);
}

HANDLE InsertProcessHandle(std::uint32_t id) {
    return kernel::InsertHandle(std::make_shared<RemoteObject>(kernel::ObjectKind::Process, id));
}

}  // namespace

void ReportExitCode(std::uint32_t exitCode) {
    Notify<Request::ReportExit>({exitCode});
}

}  // namespace nemar::host

using namespace nemar;

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW,
                    LPPROCESS_INFORMATION processInformation) {
    if (!applicationName || !*applicationName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string path(applicationName);
    std::u16string line = commandLine ? std::u16string(commandLine) : std::u16string();
    std::u16string text = path + line;
    host::ProcessReply reply{};
    DWORD error = host::Call<host::Request::CreateProcess>(
        {static_cast<std::uint32_t>(path.size()), static_cast<std::uint32_t>(line.size())},
        &reply, host::wire::Bytes(std::span<const char16_t>(text)));
    if (error != 0) {
        SetLastError(error);
        return FALSE;
    }
    auto object = std::make_shared<host::RemoteObject>(kernel::ObjectKind::Process, reply.id);
    HANDLE process = kernel::InsertHandle(object);
    if (!process)
        return FALSE;
    if (!processInformation) {
        CloseHandle(process);  // the caller keeps no handle; the program runs on
    } else {
        processInformation->hProcess = process;
        // The main thread's handle is a second handle on the same process object: it waits and
        // answers as the process does, without another request to devicehost, and the host's
        // reference goes once both handles are closed.
        processInformation->hThread = kernel::InsertHandle(object);
        processInformation->dwProcessId = reply.pid;
        processInformation->dwThreadId = reply.pid;  // a host process's main thread has its id
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD processId) {
    host::ProcessReply reply{};
    DWORD error = host::Call<host::Request::OpenProcess>({processId}, &reply);
    if (error != 0) {
        SetLastError(error);
        return nullptr;
    }
    return host::InsertProcessHandle(reply.id);
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    if (process == host::kCurrentProcess)
        ExitProcess(exitCode);
    auto object = host::ReferenceProcess(process);
    if (!object)
        return FALSE;
    host::EmptyReply reply{};
    DWORD error =
        host::Call<host::Request::TerminateProcess>({object->HostId(), exitCode}, &reply);
    if (error != 0) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    if (!exitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (process == host::kCurrentProcess) {
        *exitCode = STILL_ACTIVE;
        return TRUE;
    }
    auto object = host::ReferenceProcess(process);
    if (!object)
        return FALSE;
    host::ExitCodeReply reply{};
    DWORD error = host::Call<host::Request::GetExitCode>({object->HostId()}, &reply);
    if (error != 0) {
        SetLastError(error);
        return FALSE;
    }
    *exitCode = reply.exitCode;
    return TRUE;
}

void ExitProcess(UINT exitCode) {
    host::ReportExitCode(exitCode);
    std::fflush(nullptr);
    // The host keeps 8 bits of the status; devicehost has the full code from the report.
    ::_exit(static_cast<int>(exitCode & 0xFF));
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(::getpid());
}

HANDLE GetCurrentProcess() {
    return host::kCurrentProcess;
}
