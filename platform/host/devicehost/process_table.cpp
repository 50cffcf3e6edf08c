// devicehost's process table (see process_table.h).
#include "devicehost/process_table.h"

#include <nemar/thread_api.h>
#include <nemar/trace.h>
#include <nemar/utf.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef P_PIDFD
#define P_PIDFD 3
#endif

NEMAR_TRACE_CHANNEL(host);

namespace nemar::host {

namespace {

int OpenPidfd(std::uint32_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
}

// The exit code of a process that ended on a signal without saying its code: what the device
// reports for a program that faulted.
constexpr std::uint32_t kStatusAccessViolation = 0xC0000005;

std::uint32_t ExitCodeOfStatus(const siginfo_t& info) {
    if (info.si_code == CLD_EXITED)
        return static_cast<std::uint32_t>(info.si_status);
    return kStatusAccessViolation;
}

// A program that faulted is said in devicehost's log, whoever waits on it: nobody asks for
// these signals (TerminateProcess and the end of the device send SIGKILL and SIGTERM), so the
// soak and a reader of the log can tell a crash from an ordinary end.
void ReportFault(const ProcessEntry& entry, const siginfo_t& info) {
    if (info.si_code != CLD_KILLED && info.si_code != CLD_DUMPED)
        return;
    static constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
    if (std::find(std::begin(kFaults), std::end(kFaults), info.si_status) == std::end(kFaults))
        return;
    NEMAR_ERR("process %u (%s) crashed: signal %d (%s)", entry.pid,
              Utf16ToUtf8(BareName(entry.path)).c_str(), info.si_status,
              sigabbrev_np(info.si_status));
}

}  // namespace

std::u16string BareName(std::u16string_view path) {
    std::size_t slash = path.find_last_of(u"\\/");
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

ProcessTable::~ProcessTable() {
    for (auto& [pid, entry] : m_entries) {
        if (entry.pidfd >= 0)
            ::close(entry.pidfd);
    }
}

ProcessEntry* ProcessTable::Find(std::uint32_t pid) {
    auto it = m_entries.find(pid);
    return it == m_entries.end() ? nullptr : &it->second;
}

ProcessEntry* ProcessTable::Add(std::uint32_t pid, std::u16string path, bool listed,
                                bool child) {
    int pidfd = OpenPidfd(pid);
    if (pidfd < 0)
        return nullptr;
    ProcessEntry& entry = m_entries[pid];
    entry.pid = pid;
    entry.path = std::move(path);
    entry.listed = listed;
    entry.child = child;
    entry.pidfd = pidfd;
    entry.object = std::make_shared<HostObject>();
    entry.object->kind = HostObjectKind::Process;
    entry.object->pid = pid;
    entry.object->exitCode = STILL_ACTIVE;
    return &entry;
}

std::shared_ptr<HostObject> ProcessTable::End(std::uint32_t pid) {
    auto it = m_entries.find(pid);
    if (it == m_entries.end())
        return nullptr;
    ProcessEntry& entry = it->second;
    std::uint32_t code = kStatusAccessViolation;
    if (entry.child) {
        siginfo_t info{};
        int rc;
        do {
            rc = ::waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(entry.pidfd), &info,
                          WEXITED);
        } while (rc < 0 && errno == EINTR);
        if (rc == 0) {
            code = ExitCodeOfStatus(info);
            ReportFault(entry, info);
        }
    }
    // What the process said it exits with wins over the 8 bits the host's status keeps; a
    // process killed by TerminateProcess ends with the code it was given.
    if (entry.exitReport)
        code = *entry.exitReport;
    if (entry.terminateCode)
        code = *entry.terminateCode;
    auto object = entry.object;
    object->exitCode = code;
    object->signalled = true;
    if (entry.pidfd >= 0)
        ::close(entry.pidfd);
    m_entries.erase(it);
    return object;
}

std::vector<const ProcessEntry*> ProcessTable::Listed() const {
    std::vector<const ProcessEntry*> listed;
    for (const auto& [pid, entry] : m_entries) {
        if (entry.listed)
            listed.push_back(&entry);
    }
    return listed;
}

}  // namespace nemar::host
