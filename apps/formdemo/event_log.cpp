// formdemo's log of handled messages.
#include "event_log.h"

#include <windows.h>

namespace formdemo {

// Each line is widened char by char, which suits ASCII, and printed before being moved into the
// list whose end Last returns, or an empty string.
void EventLog::Add(std::string line) {
    std::u16string text = u"formdemo: ";
    text.append(line.begin(), line.end());
    text += u"\r\n";
    OutputDebugStringW(text.c_str());
    m_lines.push_back(std::move(line));
}

const std::string& EventLog::Last() const {
    static const std::string kNone;
    return m_lines.empty() ? kNone : m_lines.back();
}

EventLog& Events() {
    static EventLog log;
    return log;
}

}  // namespace formdemo
