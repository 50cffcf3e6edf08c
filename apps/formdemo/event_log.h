// What formdemo's handlers saw, in order: one line per message-map entry that ran ("EN_CHANGE
// 1001", "WM_CHAR a", "HDN_ENDTRACK 1 120"). Tests read it; the form shows the last line and
// the program prints each to the debug output as "formdemo: <line>".
#pragma once

#include <string>
#include <vector>

namespace formdemo {

class EventLog {
public:
    void Add(std::string line);
    const std::vector<std::string>& Lines() const { return m_lines; }
    const std::string& Last() const;
    void Clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

// The process's log (formdemo has one form).
EventLog& Events();

}  // namespace formdemo
