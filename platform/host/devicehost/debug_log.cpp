// The debug lines devicehost keeps per process (see debug_log.h).
#include "devicehost/debug_log.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace nemar::host {

// Cuts each process's text at newlines into lines, keeps the latest of them per process and merges
// them when read. Append gathers text in partial until a newline comes; ClosePartial then passes
// it to AddLine, which strips a trailing carriage return and drops the oldest line beyond the
// limit. One counter numbers the lines of all processes, and Read sorts by it. An ended process is
// only marked and queued in m_ended, and goes when enough later ones have ended.
void DebugLog::AddLine(ProcessLines& process, Line line) {
    if (!line.text.empty() && line.text.back() == '\r')
        line.text.pop_back();
    process.lines.push_back(std::move(line));
    if (process.lines.size() > kLinesPerProcess)
        process.lines.pop_front();
}

void DebugLog::ClosePartial(ProcessLines& process) {
    AddLine(process, std::move(process.partial));
    process.partial = Line{0, {}};
}

void DebugLog::Append(std::uint32_t pid, std::string_view name, std::string_view text) {
    ProcessLines& process = m_processes[pid];
    if (process.ended) {  // the id was reused by a new process
        // The id must leave the queue as well, or its old entry would later erase the lines of the
        // running process.
        std::erase(m_ended, pid);
        process = ProcessLines{};
    }
    if (process.name.empty())
        process.name = name;
    std::string_view rest = text;
    while (!rest.empty()) {
        // Empty text means a new line begins. With the counter at 7, "ab" takes 7; a following
        // "c\nd" completes "abc" under 7 and starts "d" under 8.
        if (process.partial.text.empty())
            process.partial.order = m_nextOrder++;
        std::size_t newline = rest.find('\n');
        if (newline == std::string_view::npos) {
            process.partial.text.append(rest);
            break;
        }
        process.partial.text.append(rest.substr(0, newline));
        ClosePartial(process);
        rest.remove_prefix(newline + 1);
    }
    // A process that never ends its line must not grow the log without bound.
    if (process.partial.text.size() > 4096)
        ClosePartial(process);
}

void DebugLog::ProcessEnded(std::uint32_t pid) {
    auto it = m_processes.find(pid);
    // A repeated end is ignored, so an id is queued only once.
    if (it == m_processes.end() || it->second.ended)
        return;
    if (!it->second.partial.text.empty())
        ClosePartial(it->second);
    it->second.ended = true;
    m_ended.push_back(pid);
    if (m_ended.size() > kEndedProcessesKept) {
        m_processes.erase(m_ended.front());
        m_ended.pop_front();
    }
}

std::string DebugLog::Read(std::uint32_t pid) const {
    // Each process's lines are in order already; merged by when they were begun.
    std::vector<std::pair<std::uint64_t, std::string>> lines;
    for (const auto& [id, process] : m_processes) {
        if (pid != 0 && id != pid)
            continue;
        std::string prefix = process.name + "[" + std::to_string(id) + "]: ";
        for (const Line& line : process.lines)
            lines.emplace_back(line.order, prefix + line.text);
        if (!process.partial.text.empty())
            lines.emplace_back(process.partial.order, prefix + process.partial.text);
    }
    std::sort(lines.begin(), lines.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& [order, text] : lines)
        out += text + "\n";
    return out;
}

}  // namespace nemar::host
