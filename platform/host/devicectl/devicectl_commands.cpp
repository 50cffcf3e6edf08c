// devicectl's commands (see devicectl_commands.h). Those that talk to the device point this
// process at the root first; devicectl is a host tool, so toolhelp does not list it.
#include "devicectl/devicectl_commands.h"

#include "devicectl/host_control.h"
#include "devicectl/root_layout.h"
#include "host/hardware_client.h"
#include "host/host_connection.h"

#include <errhandlingapi.h>
#include <handleapi.h>
#include <nemar/device_env.h>
#include <nemar/device_registry.h>
#include <nemar/utf.h>
#include <processthreadsapi.h>
#include <synchapi.h>
#include <tlhelp32.h>
#include <winerror.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace nemar::host {

// Carries out devicectl's commands: each Run function checks its arguments, does its work and
// returns the shell's exit code. Fail and FailWith print to stderr and return 1, so a command can
// end with either in one statement. Commands that send requests to devicehost call JoinDevice
// first, which sets the root and socket for this process; RunReg sets them itself, as it also
// works with no devicehost running. RunInit, RunStart and RunStop leave the main work to LayRoot,
// StartHost and StopHost. RunLog falls back on a toolhelp snapshot to tell a silent process from a
// missing one.
int Fail(const std::string& message) {
    std::fprintf(stderr, "devicectl: %s\n", message.c_str());
    return 1;
}

namespace {

// Names of the errors a device command commonly meets, for a readable message.
const char* ErrorName(DWORD error) {
    struct Entry {
        DWORD error;
        const char* name;
    };
    static const Entry kNames[] = {
        {ERROR_FILE_NOT_FOUND, "file not found"},
        {ERROR_ACCESS_DENIED, "access denied"},
        {ERROR_INVALID_PARAMETER, "invalid parameter"},
        {ERROR_BAD_EXE_FORMAT, "not a program"},
        {ERROR_INVALID_NAME, "invalid name"},
        {ERROR_SERVICE_NOT_ACTIVE, "devicehost not reachable"},
    };
    for (const Entry& entry : kNames) {
        if (entry.error == error)
            return entry.name;
    }
    // Enough for an unlisted code, since FailWith prints the number after it.
    return "error";
}

}  // namespace

// FailWith("ps", 5) prints "devicectl: ps failed: access denied (5)".
int FailWith(const char* what, DWORD error) {
    return Fail(std::string(what) + " failed: " + ErrorName(error) + " (" +
                std::to_string(error) + ")");
}

// Prints its own message on failure, so callers just return 1; calling Fail as well would report
// the error twice.
bool JoinDevice(const CommandContext& context) {
    if (!HostRunning(context.root)) {
        Fail("no devicehost runs for " + context.root + " (devicectl start)");
        return false;
    }
    SetDeviceEnvironment(context.root, SocketOf(context.root));
    return true;
}

namespace {

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // the bytes of non-ASCII UTF-8 text would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Joins arguments into one command line, quoting those with spaces. An argument that holds a
// double quote already carries its own quoting (VIDEO "\NAND\a b.mp4") and is taken as written.
std::string JoinArguments(std::vector<std::string>::const_iterator first,
                          std::vector<std::string>::const_iterator last) {
    std::string line;
    for (auto it = first; it != last; ++it) {
        if (!line.empty())
            line += ' ';
        // An empty argument gets quotes too, or it would vanish from the line. The arguments a, "b
        // c" and an empty one become: a "b c" "".
        bool quote = it->empty() || (it->find_first_of(" \t") != std::string::npos &&
                                     it->find('"') == std::string::npos);
        line += quote ? "\"" + *it + "\"" : *it;
    }
    return line;
}

// True when the device runs a process with this id (when nonzero) or this program name
// (lower case, without ".exe").
bool ProcessRuns(DWORD pid, const std::string& name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return true;  // cannot tell: say nothing rather than something wrong
    bool found = false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    // The step to the next entry runs once more after a match, before the loop sees found; that is
    // harmless, as the entry isn't read again.
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry)) {
        std::string program = Lower(Utf16ToUtf8(entry.szExeFile));
        // "Tunora.exe" becomes "tunora" here. The size test keeps a bare ".exe" from turning into
        // an empty name.
        if (program.size() > 4 && program.compare(program.size() - 4, 4, ".exe") == 0)
            program.resize(program.size() - 4);
        // A nonzero pid decides alone; the name counts only when pid is 0.
        found = pid != 0 ? entry.th32ProcessID == pid : program == name;
    }
    CloseToolhelp32Snapshot(snapshot);
    return found;
}

}  // namespace

int RunInit(const CommandContext& context) {
    // Laying a root copies the programs and DLLs over those the device's processes run from,
    // which ends them: a running device is left alone.
    if (HostRunning(context.root))
        return Fail("init: a device runs on " + context.root +
                    "; nothing was changed (stop it first: devicectl --root " + context.root +
                    " stop)");
    RootLayout layout;
    layout.root = context.root;
    layout.imageDir = context.toolDir + "/../image";
    // An option needs a value after it: a trailing --model falls through to the error branch. When
    // an option is repeated, the last value wins.
    for (std::size_t i = 0; i < context.args.size(); ++i) {
        const std::string& arg = context.args[i];
        if (arg == "--model" && i + 1 < context.args.size())
            layout.model = context.args[++i];
        else if (arg == "--locale" && i + 1 < context.args.size())
            layout.locale = context.args[++i];
        else
            return Fail("init: unexpected argument " + arg);
    }
    std::string message;
    if (LayRoot(layout, &message) != 0)
        return Fail("init: " + message);
    std::printf("laid %s (model %s, locale %s)\n", context.root.c_str(), layout.model.c_str(),
                layout.locale.c_str());
    return 0;
}

int RunStart(const CommandContext& context) {
    bool headless = false;
    bool boot = false;
    bool foreground = false;
    for (const std::string& arg : context.args) {
        if (arg == "--headless")
            headless = true;
        else if (arg == "--boot")
            boot = true;
        else if (arg == "--foreground")
            foreground = true;
        else
            return Fail("start: unexpected argument " + arg);
    }
    // The registry file is the sign of a laid root; without this check a mistyped directory would
    // go on to StartHost.
    if (!std::filesystem::exists(context.root + "/registry.db"))
        return Fail("start: " + context.root + " is not a device root (devicectl init)");
    std::string message;
    unsigned error =
        StartHost(context.toolDir + "/devicehost", context.root, headless, boot, foreground,
                  &message);
    if (error == ERROR_ALREADY_EXISTS) {
        // A device that was powered off boots again.
        std::printf("%s\n", message.c_str());
        if (!JoinDevice(context))
            return 1;
        // Any nonzero result is an error code, so the condition both stores and tests it.
        if (DWORD powerError = ControlHardware(HardwareOp::PowerOn, 0))
            return FailWith("start", powerError);
        return 0;
    }
    if (error != 0)
        return Fail("start: " + message);
    std::printf("devicehost listens on %s\n", SocketOf(context.root).c_str());
    return 0;
}

int RunStop(const CommandContext& context) {
    std::string message;
    if (StopHost(context.root, &message) != 0)
        return Fail("stop: " + message);
    std::printf("stopped\n");
    return 0;
}

int RunPs(const CommandContext& context) {
    if (!JoinDevice(context))
        return 1;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return FailWith("ps", GetLastError());
    std::printf("%8s %8s  %s\n", "PID", "PPID", "NAME");
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    // First rewinds and Next moves on; both return FALSE past the last record, which ends the
    // loop, and an empty list prints just the heading.
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        std::printf("%8u %8u  %s\n", entry.th32ProcessID, entry.th32ParentProcessID,
                    Utf16ToUtf8(entry.szExeFile).c_str());
    }
    CloseToolhelp32Snapshot(snapshot);
    return 0;
}

int RunProgram(const CommandContext& context) {
    auto first = context.args.begin();
    // Counts only as the first argument. A --wait after the program's path is passed on to the
    // program.
    bool wait = first != context.args.end() && *first == "--wait";
    if (wait)
        ++first;
    if (first == context.args.end())
        return Fail("run: a device path is needed");
    if (!JoinDevice(context))
        return 1;
    // Running a program on a device that was powered off boots it first.
    if (DWORD error = ControlHardware(HardwareOp::PowerOn, 0))
        return FailWith("run", error);
    std::u16string path = Utf8ToUtf16(*first);
    // Holds just the arguments after the path, as CreateProcessW takes the path separately. It is
    // a named string because that call wants a writable buffer.
    std::u16string line = Utf8ToUtf16(JoinArguments(first + 1, context.args.end()));
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        nullptr, &info))
        return FailWith("run", GetLastError());
    // This is a second handle on the same process object, so closing it early leaves hProcess
    // usable for the wait; the host's reference goes only when both are closed.
    CloseHandle(info.hThread);
    std::printf("started %s as %u\n", first->c_str(), info.dwProcessId);
    int result = 0;
    if (wait) {
        DWORD code = 0;
        // The wait has to come before the exit code is read, so that the code is the final one.
        WaitForSingleObject(info.hProcess, INFINITE);
        GetExitCodeProcess(info.hProcess, &code);
        std::printf("exit code %u (%#x)\n", code, code);
        // Any nonzero code becomes 1. Returned as it is, a code such as 256 would reach the shell
        // as 0, because the host keeps just the low 8 bits.
        result = code == 0 ? 0 : 1;
    }
    CloseHandle(info.hProcess);
    return result;
}

int RunReg(const CommandContext& context) {
    const auto& a = context.args;
    // Guarantees that the verb and path exist before a[0] and a[1] are read; the branches below
    // then check the exact count for each verb.
    if (a.size() < 2)
        return Fail("reg: get|set|delete PATH ...");
    // The registry is a file of the root: it needs no devicehost.
    SetDeviceEnvironment(context.root, HostRunning(context.root) ? SocketOf(context.root) : "");
    const std::string& verb = a[0];
    const std::string& path = a[1];
    DWORD error;
    if (verb == "get" && a.size() == 2) {
        std::vector<std::string> lines;
        // The lines are printed before error is looked at, so whatever the call filled in is shown
        // even if it then reports a failure.
        error = RegListValuesText(path, &lines);
        for (const std::string& line : lines)
            std::printf("%s\n", line.c_str());
    } else if (verb == "get" && a.size() == 3) {
        std::string printable;
        error = RegGetText(path, a[2], &printable);
        if (error == 0)
            std::printf("%s\n", printable.c_str());
    } else if (verb == "set" && a.size() == 5) {
        error = RegSetFromText(path, a[2], a[3], a[4]);
    } else if (verb == "delete" && a.size() <= 3) {
        // With a name the call gets it as a second argument; without one, the path alone is
        // passed. The size is 2 or 3 here.
        error = a.size() == 3 ? RegDeleteFromText(path, std::string_view(a[2]))
                              : RegDeleteFromText(path);
    } else {
        return Fail("reg: get PATH [NAME] | set PATH NAME TYPE VALUE | delete PATH [NAME]");
    }
    if (error == ERROR_FILE_NOT_FOUND)
        return Fail("reg " + verb + ": not found");
    return error == 0 ? 0 : FailWith("reg", error);
}

int RunLog(const CommandContext& context) {
    if (context.args.size() > 1)
        return Fail("log: [PID|NAME]");
    if (!JoinDevice(context))
        return 1;
    std::string filter = context.args.empty() ? "" : context.args[0];
    // A filter made up of digits alone is taken as a process id, anything else as a program name.
    bool byPid = !filter.empty() && std::all_of(filter.begin(), filter.end(), ::isdigit);
    std::uint32_t pid = 0;
    // Digits can still overflow 32 bits: 4294967296 fails to convert and is reported as an unknown
    // process, without asking devicehost.
    if (byPid &&
        std::from_chars(filter.data(), filter.data() + filter.size(), pid).ec != std::errc())
        return Fail("log: no process " + filter + " on the device");
    // The pid stays 0 for a name or no filter; names are matched in the loop below, not by
    // devicehost.
    ReadLogRequest request{pid};
    EmptyReply reply{};
    std::vector<std::byte> text;
    DWORD error = Call<Request::ReadLog>(request, &reply, {}, &text);
    if (error != 0)
        return FailWith("log", error);
    std::istringstream lines(std::string(reinterpret_cast<const char*>(text.data()), text.size()));
    // A name picks one program's lines: "tunora" or "tunora.exe", in any case.
    std::string name = Lower(filter);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
        name.resize(name.size() - 4);
    bool printed = false;
    for (std::string line; std::getline(lines, line);) {
        if (!byPid && !name.empty()) {
            std::string lower = Lower(line);
            // A line must start with the name and an opening bracket, so "tun" doesn't match a
            // line starting "tunora[12]". Searching backwards from position 0 tests the prefix
            // only.
            if (lower.rfind(name + "[", 0) != 0 && lower.rfind(name + ".exe[", 0) != 0)
                continue;
        }
        std::printf("%s\n", line.c_str());
        printed = true;
    }
    // Nothing printed: a process that runs and has written nothing yet, or none at all.
    if (!printed && !filter.empty() && !ProcessRuns(request.pid, name))
        return Fail("log: no process " + filter + " on the device");
    return 0;
}

}  // namespace nemar::host
