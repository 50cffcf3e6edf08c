// The audio player's command line: "/ALARM" anywhere, and "/FN:" with a quoted path as its last
// item. The shell puts "/AUTOPLAY" in front, which is not read.
#pragma once

#include <string>

namespace tunora {

struct StartRequest {
    bool alarm = false;
    bool openRequest = false;  // "/FN:" was there (open request 2)
    std::u16string path;
};

// The path is everything after "/FN:", without its quotes when it is quoted (an unquoted path
// is kept whole).
StartRequest ParseCommandLine(const std::u16string& line);

}  // namespace tunora
