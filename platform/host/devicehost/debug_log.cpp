// The debug lines devicehost keeps per process (see debug_log.h).
#include "devicehost/debug_log.h"

#include <algorithm>

namespace nemar::host {

void DebugLog::AddLine(ProcessLines& process, std::string line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    process.lines.push_back(std::move(line));
    if (process.lines.size() > kLinesPerProcess)
        process.lines.pop_front();
}

void DebugLog::Append(std::uint32_t pid, std::string_view name, std::string_view text) {
    ProcessLines& process = m_processes[pid];
    if (process.ended) {  // the id was reused by a new process
        std::erase(m_ended, pid);
        process = ProcessLines{};
    }
    if (process.name.empty())
        process.name = name;
    std::string_view rest = text;
    for (std::size_t newline; (newline = rest.find('\n')) != std::string_view::npos;) {
        process.partial.append(rest.substr(0, newline));
        AddLine(process, std::move(process.partial));
        process.partial.clear();
        rest.remove_prefix(newline + 1);
    }
    process.partial.append(rest);
    // A process that never ends its line must not grow the log without bound.
    if (process.partial.size() > 4096) {
        AddLine(process, std::move(process.partial));
        process.partial.clear();
    }
}

void DebugLog::ProcessEnded(std::uint32_t pid) {
    auto it = m_processes.find(pid);
    if (it == m_processes.end() || it->second.ended)
        return;
    if (!it->second.partial.empty()) {
        AddLine(it->second, std::move(it->second.partial));
        it->second.partial.clear();
    }
    it->second.ended = true;
    m_ended.push_back(pid);
    if (m_ended.size() > kEndedProcessesKept) {
        m_processes.erase(m_ended.front());
        m_ended.pop_front();
    }
}

void DebugLog::Format(std::uint32_t pid, const ProcessLines& process, std::string& out) const {
    std::string prefix = process.name + "[" + std::to_string(pid) + "]: ";
    for (const auto& line : process.lines)
        out += prefix + line + "\n";
    if (!process.partial.empty())
        out += prefix + process.partial + "\n";
}

std::string DebugLog::Read(std::uint32_t pid) const {
    std::string out;
    for (const auto& [id, process] : m_processes) {
        if (pid == 0 || id == pid)
            Format(id, process, out);
    }
    return out;
}

}  // namespace nemar::host
