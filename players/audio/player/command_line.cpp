#include "command_line.h"

namespace tunora {

StartRequest ParseCommandLine(const std::u16string& line) {
    StartRequest request;
    request.alarm = line.find(u"/ALARM") != std::u16string::npos;
    const size_t fn = line.find(u"/FN:");
    if (fn == std::u16string::npos)
        return request;
    request.openRequest = true;
    std::u16string path = line.substr(fn + 4);
    // The device dropped the first and last character unconditionally, which cut an unquoted
    // path's first and last letters.
    if (path.size() >= 2 && path.front() == u'"' && path.back() == u'"')
        path = path.substr(1, path.size() - 2);
    request.path = path;
    return request;
}

}  // namespace tunora
