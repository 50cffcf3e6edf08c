// The last debug lines of every process of the device (OutputDebugString, NKDbgPrintfW), for
// `devicectl log`. Lines of a process that ended are kept too, for the few processes that ended
// last: those are the ones someone asks about.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace nemar::host {

class DebugLog {
public:
    static constexpr std::size_t kLinesPerProcess = 200;
    static constexpr std::size_t kEndedProcessesKept = 32;

    // Adds text written by the process; a line without its newline yet waits for the rest.
    void Append(std::uint32_t pid, std::string_view name, std::string_view text);
    void ProcessEnded(std::uint32_t pid);

    // "<name>[<pid>]: <line>\n" per line, one process (or every process for pid 0), in the
    // order the lines were written; an unfinished line counts from its first piece.
    std::string Read(std::uint32_t pid) const;

private:
    struct Line {
        std::uint64_t order;  // when it was begun, across all processes
        std::string text;
    };
    struct ProcessLines {
        std::string name;
        std::deque<Line> lines;
        Line partial{0, {}};
        bool ended = false;
    };
    void AddLine(ProcessLines& process, Line line);
    void ClosePartial(ProcessLines& process);

    std::map<std::uint32_t, ProcessLines> m_processes;
    std::deque<std::uint32_t> m_ended;  // oldest first
    std::uint64_t m_nextOrder = 0;
};

}  // namespace nemar::host
