// Processes: starting programs, opening, terminating and querying them, the exit code a program
// reports as it ends, the process list behind toolhelp, debug text and ending the device.
#include "devicehost/handlers.h"
#include "devicehost/host_server.h"
#include "devicehost/program_launch.h"
#include "host/wire.h"

#include <nemar/thread_api.h>
#include <nemar/trace.h>
#include <nemar/utf.h>
#include <winerror.h>

#include <algorithm>
#include <csignal>
#include <vector>

// Answers the process requests of a client connection, using the server's process table for what
// is running and its object table for what a client holds. Create and open give the calling
// process an id for a process object; terminate and exit-code queries take that id back and look
// it up under the same caller's pid. The object outlives the table entry, which ProcessTable::End
// erases, so an exit code can still be read after the process is gone. Exit reports and debug text
// are one-way: no reply is sent, even when they are dropped.
NEMAR_TRACE_CHANNEL(host);

namespace nemar::host {

void HandleCreateProcess(HostServer& server, Session& session, const CreateProcessRequest& record,
                         std::span<const std::byte> trailing) {
    // Path and command line arrive as one run of UTF-16 units without a separator. With pathChars
    // 9 and commandLineChars 3, units 0 to 8 are the path and 9 to 11 the command line. The sum is
    // made in size_t so that two large 32-bit counts cannot wrap to a small one.
    auto text = wire::TrailingItems<std::u16string>(
        trailing, std::size_t{record.pathChars} + record.commandLineChars);
    if (!text || record.pathChars == 0) {
        Fail<Request::CreateProcess>(session, ERROR_INVALID_PARAMETER);
        return;
    }
    std::u16string_view all(*text);
    ProcessEntry* entry = nullptr;
    DWORD error = server.StartProgram(all.substr(0, record.pathChars),
                                      all.substr(record.pathChars), session.pid, &entry);
    if (error != 0) {
        Fail<Request::CreateProcess>(session, error);
        return;
    }
    std::uint32_t id = server.Objects().AddReference(session.pid, entry->object);
    Reply<Request::CreateProcess>(session, ProcessReply{id, entry->pid});
}

void HandleOpenProcess(HostServer& server, Session& session, const OpenProcessRequest& record,
                       std::span<const std::byte>) {
    // An ended process has no entry any more, so its pid fails here like one that never existed.
    ProcessEntry* entry = server.Processes().Find(record.pid);
    if (!entry) {
        Fail<Request::OpenProcess>(session, ERROR_INVALID_PARAMETER);
        return;
    }
    std::uint32_t id = server.Objects().AddReference(session.pid, entry->object);
    Reply<Request::OpenProcess>(session, ProcessReply{id, entry->pid});
}

void HandleTerminateProcess(HostServer& server, Session& session,
                            const TerminateProcessRequest& record, std::span<const std::byte>) {
    auto object = server.Objects().Find(session.pid, record.id);
    if (!object || object->kind != HostObjectKind::Process) {
        Fail<Request::TerminateProcess>(session, ERROR_INVALID_HANDLE);
        return;
    }
    // The object may be older than the entry found: once a pid is reused, the entry belongs to a
    // newer process, and only the signalled flag of the old object prevents killing that one.
    ProcessEntry* entry = server.Processes().Find(object->pid);
    // An ended process cannot be ended again; devicehost never kills itself.
    if (!entry || object->signalled || entry->pid == server.Pid()) {
        Fail<Request::TerminateProcess>(session, ERROR_ACCESS_DENIED);
        return;
    }
    // Stored for ProcessTable::End, which prefers it to the exit report and to the wait status;
    // without it a SIGKILL would read as 0xC0000005. The reply does not wait for the process to
    // end.
    entry->terminateCode = record.exitCode;
    ::kill(static_cast<pid_t>(entry->pid), SIGKILL);
    Reply<Request::TerminateProcess>(session, EmptyReply{});
}

void HandleGetExitCode(HostServer& server, Session& session, const ObjectRequest& record,
                       std::span<const std::byte>) {
    auto object = server.Objects().Find(session.pid, record.id);
    if (!object || object->kind != HostObjectKind::Process) {
        Fail<Request::GetExitCode>(session, ERROR_INVALID_HANDLE);
        return;
    }
    // STILL_ACTIVE until ProcessTable::End stores the final code.
    Reply<Request::GetExitCode>(session, ExitCodeReply{object->exitCode});
}

void HandleReportExit(HostServer& server, Session& session, const ReportExitRequest& record,
                      std::span<const std::byte>) {
    // Kept until the process is reaped, because the wait status holds only the low 8 bits: a code
    // of 256 would come back as 0.
    if (ProcessEntry* entry = server.Processes().Find(session.pid))
        entry->exitReport = record.exitCode;
}

void HandleListProcesses(HostServer& server, Session& session, const ListProcessesRequest&,
                         std::span<const std::byte>) {
    std::vector<ProcessRecord> records;
    for (const ProcessEntry* entry : server.Processes().Listed()) {
        ProcessRecord record{};
        record.pid = entry->pid;
        record.parentPid = entry->parentPid;
        std::u16string name = BareName(entry->path);
        // Longer names are cut to leave one unit, already zero from the record's initialisation,
        // as the terminator.
        std::size_t length = std::min(name.size(), std::size(record.exeName) - 1);
        std::copy_n(name.begin(), length, record.exeName);
        records.push_back(record);
    }
    Reply<Request::ListProcesses>(
        session, ListProcessesReply{static_cast<std::uint32_t>(records.size())},
        wire::Bytes(std::span<const ProcessRecord>(records)));
}

void HandleDebugOutput(HostServer& server, Session& session, const DebugOutputRequest& record,
                       std::span<const std::byte> trailing) {
    if (trailing.size() != record.textBytes)
        return;
    // Stays when the sender has no entry in the process table.
    std::string name = "?";
    if (ProcessEntry* entry = server.Processes().Find(session.pid))
        name = Utf16ToUtf8(BareName(entry->path));
    server.Log().Append(session.pid, name,
                        std::string_view(reinterpret_cast<const char*>(trailing.data()),
                                         trailing.size()));
}

void HandleReadLog(HostServer& server, Session& session, const ReadLogRequest& record,
                   std::span<const std::byte>) {
    std::string text = server.Log().Read(record.pid);
    Reply<Request::ReadLog>(session, EmptyReply{},
                            wire::Bytes(std::span<const char>(text.data(), text.size())));
}

void HandleStopHost(HostServer& server, Session& session, const StopHostRequest&,
                    std::span<const std::byte>) {
    // Queued before the stop begins, so the caller's answer is already in the session's output.
    Reply<Request::StopHost>(session, EmptyReply{});
    server.StopDevice();
}

}  // namespace nemar::host
