// The platform's main() for every program of the device (static library nemar_winmain): it
// joins the device (connects to devicehost, which lists the program from then on), rebuilds
// the device's command line and calls the program's wWinMain or WinMain. The program's result
// is its exit code, reported to devicehost in full (the host's exit status keeps 8 bits).
#include "host/host_connection.h"
#include "host/protocol.h"
#include "host/host_debug.h"

#include <windef.h>

#include <nemar/trace.h>
#include <nemar/utf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

NEMAR_TRACE_CHANNEL(kernel);

// Defined by the program: one of the two.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand)
    __attribute__((weak));
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand)
    __attribute__((weak));

extern "C" char __executable_start;  // the program's load address, its instance handle

namespace {

constexpr int kShowCommand = 5;  // SW_SHOW, what the device's launcher passes

// The command line without the program name: exactly what CreateProcess was given when
// devicehost started the program; when run by hand, the arguments joined with spaces, those
// with spaces inside quoted.
std::u16string DeviceCommandLine(int argc, char** argv) {
    if (const char* given = std::getenv(nemar::host::kCommandLineVariable)) {
        std::u16string line = nemar::Utf8ToUtf16(given);
        unsetenv(nemar::host::kCommandLineVariable);  // not for programs this one starts
        return line;
    }
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (!line.empty())
            line += ' ';
        bool quote = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
        line += quote ? "\"" + argument + "\"" : argument;
    }
    return nemar::Utf8ToUtf16(line);
}

}  // namespace

int main(int argc, char** argv) {
    nemar::host::MarkProcessAsProgram();
    DWORD error = 0;
    nemar::host::ThreadConnection(&error);  // without a devicehost the program runs alone
    std::u16string commandLine = DeviceCommandLine(argc, argv);
    auto instance = reinterpret_cast<HINSTANCE>(&__executable_start);
    int code;
    if (wWinMain) {
        code = wWinMain(instance, nullptr, commandLine.data(), kShowCommand);
    } else if (WinMain) {
        code = WinMain(instance, nullptr, commandLine.data(), kShowCommand);
    } else {
        NEMAR_ERR("the program defines neither WinMain nor wWinMain");
        code = 1;
    }
    nemar::host::ReportExitCode(static_cast<std::uint32_t>(code));
    return code;
}
