// devicehost's table of the device's processes: those it started and those that connected on
// their own (a program run by hand with NEMAR_HOST set, a test, a host tool). Each has an
// object that waits and gives the exit code, and a pidfd that tells devicehost when it ends.
#pragma once

#include "devicehost/object_table.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nemar::host {

struct ProcessEntry {
    std::uint32_t pid = 0;
    std::uint32_t parentPid = 0;
    std::u16string path;  // device path of the program (or host path for outside programs)
    bool listed = false;  // shown by toolhelp: a program of the device
    bool child = false;   // started by devicehost, which reaps it
    int pidfd = -1;
    std::shared_ptr<HostObject> object;       // waitable; signalled with the exit code at end
    std::optional<std::uint32_t> exitReport;  // the code the process said it exits with
    std::optional<std::uint32_t> terminateCode;  // TerminateProcess's code, once killed
};

class ProcessTable {
public:
    ProcessTable() = default;
    ~ProcessTable();
    ProcessTable(const ProcessTable&) = delete;
    ProcessTable& operator=(const ProcessTable&) = delete;

    ProcessEntry* Find(std::uint32_t pid);
    // Records a running process; null when it is gone already (no pidfd could be had).
    ProcessEntry* Add(std::uint32_t pid, std::u16string path, bool listed, bool child);
    // The process ended: reaps a child, sets the exit code, signals the object and removes the
    // entry. Returns the ended process's object (kept alive by its references).
    std::shared_ptr<HostObject> End(std::uint32_t pid);

    std::vector<const ProcessEntry*> Listed() const;
    const std::map<std::uint32_t, ProcessEntry>& All() const { return m_entries; }

private:
    std::map<std::uint32_t, ProcessEntry> m_entries;
};

// The last path component of a device or host path ("hubcore.exe" for
// "\Program Files\NemarApp\hubcore.exe").
std::u16string BareName(std::u16string_view path);

}  // namespace nemar::host
