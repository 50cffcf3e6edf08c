// A program's debug text on its way to devicehost, which keeps the last lines of every process
// for `devicectl log`. Called by the kernel's debug output after it has written the text.
#pragma once

#include <cstdint>
#include <string_view>

namespace nemar::host {

// Sends the text (UTF-8) on the calling thread's connection; nothing without a devicehost.
void ForwardDebugOutput(std::string_view utf8);

// Tells devicehost the code this process ends with, just before it ends.
void ReportExitCode(std::uint32_t exitCode);

}  // namespace nemar::host
