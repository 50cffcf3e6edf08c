// Toolhelp snapshots: a copy of devicehost's process list, walked with Process32First/Next.
#include <tlhelp32.h>

#include "host/host_connection.h"
#include "kernel/kernel_object.h"

#include <errhandlingapi.h>
#include <handleapi.h>
#include <nemar/trace.h>
#include <winerror.h>

#include <algorithm>
#include <cstring>
#include <vector>

// Freezes devicehost's process list at one moment and hands it out record by record.
// CreateToolhelp32Snapshot requests the list, checks the reply's size and stores the records in an
// object behind a handle. Process32FirstW and Process32NextW both go through Walk, which looks
// that object up and fills the caller's entry from the record at the cursor. The cursor belongs to
// the object, so two walks on one handle move each other on.
NEMAR_TRACE_CHANNEL(host);

namespace nemar::host {

namespace {

class SnapshotObject : public kernel::KernelObject {
public:
    explicit SnapshotObject(std::vector<ProcessRecord> records)
        : KernelObject(kernel::ObjectKind::Snapshot), m_records(std::move(records)) {}

    // The record at the cursor, moving the cursor on; null past the end.
    const ProcessRecord* Next(bool fromStart) {
        // Guards the cursor only: the records don't change after construction, so the returned
        // pointer stays good after unlocking, as long as the caller holds the object.
        std::lock_guard lock(m_mutex);
        if (fromStart)
            m_next = 0;
        return m_next < m_records.size() ? &m_records[m_next++] : nullptr;
    }

private:
    std::mutex m_mutex;
    std::vector<ProcessRecord> m_records;
    std::size_t m_next = 0;
};

BOOL Walk(HANDLE snapshot, LPPROCESSENTRY32W entry, bool fromStart) {
    auto object = kernel::ReferenceHandleAs<SnapshotObject>(snapshot, kernel::ObjectKind::Snapshot);
    if (!object)
        return FALSE;
    // Checked before the cursor moves, so a rejected entry skips no record.
    if (!entry || entry->dwSize < sizeof(PROCESSENTRY32W)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const ProcessRecord* record = object->Next(fromStart);
    if (!record) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    // Kept across the memset, so the caller can pass the same entry to the next call.
    DWORD size = entry->dwSize;
    std::memset(entry, 0, sizeof *entry);
    entry->dwSize = size;
    entry->cntUsage = 1;
    entry->th32ProcessID = record->pid;
    entry->cntThreads = 1;
    entry->th32ParentProcessID = record->parentPid;
    entry->pcPriClassBase = 251;  // THREAD_PRIORITY_NORMAL in the device's numbering
    static_assert(sizeof record->exeName == sizeof entry->szExeFile);
    std::memcpy(entry->szExeFile, record->exeName, sizeof entry->szExeFile);
    entry->szExeFile[MAX_PATH - 1] = 0;
    return TRUE;
}

}  // namespace

}  // namespace nemar::host

using namespace nemar;

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
    if (!(flags & TH32CS_SNAPPROCESS)) {
        NEMAR_FIXME("snapshots of %#x are not provided", flags);
        SetLastError(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    host::ListProcessesReply reply{};
    std::vector<std::byte> trailing;
    DWORD error = host::Call<host::Request::ListProcesses>({0}, &reply, {}, &trailing);
    // The count must match the bytes received exactly, since the copy below is sized by the bytes
    // and its target by the count. The product is taken in size_t.
    if (error == 0 && trailing.size() != std::size_t{reply.count} * sizeof(host::ProcessRecord))
        error = ERROR_INVALID_DATA;
    if (error != 0) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<host::ProcessRecord> records(reply.count);
    if (reply.count)
        std::memcpy(records.data(), trailing.data(), trailing.size());
    HANDLE snapshot =
        kernel::InsertHandle(std::make_shared<host::SnapshotObject>(std::move(records)));
    return snapshot ? snapshot : INVALID_HANDLE_VALUE;
}

BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry) {
    return host::Walk(snapshot, entry, true);
}

BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry) {
    return host::Walk(snapshot, entry, false);
}

BOOL CloseToolhelp32Snapshot(HANDLE snapshot) {
    return CloseHandle(snapshot);
}
