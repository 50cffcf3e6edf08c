// devicectl's panel commands: write the panel as a PNG, touch it, and list the device's
// top-level windows (what a tester needs to find where to tap).
#include "devicectl/devicectl_commands.h"
#include "devicectl/panel_touch.h"

#include "host/host_connection.h"

#include <nemar/driver_contract.h>
#include <nemar/utf.h>
#include <tlhelp32.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace nemar::host {
namespace {

// Why a PNG cannot be written at the path, in words; empty when it can be tried.
std::string UnwritableReason(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path folder = path.parent_path();
    if (!std::filesystem::exists(folder, ec))
        return "the folder " + folder.string() + " does not exist";
    if (!std::filesystem::is_directory(folder, ec))
        return folder.string() + " is not a folder";
    if (std::filesystem::is_directory(path, ec))
        return "it is a folder";
    if (::access(folder.c_str(), W_OK) != 0)
        return "the folder " + folder.string() + " is not writable";
    return "";
}

std::string WindowString(HWND hwnd, int (*get)(HWND, LPWSTR, int)) {
    WCHAR text[256] = {};
    get(hwnd, text, 256);
    return Utf16ToUtf8(text);
}

int GetName(HWND hwnd, LPWSTR text, int chars) {
    return GetWindowTextW(hwnd, text, chars);
}

int GetClass(HWND hwnd, LPWSTR text, int chars) {
    return GetClassNameW(hwnd, text, chars);
}

// The output a screenshot is taken of: "--output lcd|tv|hdmi" before the file, the panel
// without it.
std::optional<DisplayOutput> ScreenshotOutput(const std::vector<std::string>& args) {
    if (args.size() == 1)
        return DisplayOutput::Lcd;
    static const std::pair<const char*, DisplayOutput> kOutputs[] = {
        {"lcd", DisplayOutput::Lcd}, {"tv", DisplayOutput::Tv}, {"hdmi", DisplayOutput::Hdmi}};
    if (args.size() == 3 && args[0] == "--output")
        for (const auto& [name, output] : kOutputs)
            if (args[1] == name)
                return output;
    return std::nullopt;
}

}  // namespace

int RunScreenshot(const CommandContext& context) {
    std::optional<DisplayOutput> output = ScreenshotOutput(context.args);
    if (!output)
        return Fail("screenshot: [--output lcd|tv|hdmi] OUT.png");
    if (!JoinDevice(context))
        return 1;
    // devicehost writes the file from its own working folder: give it the whole path.
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(context.args.back(), ec);
    if (ec)
        return Fail("screenshot: bad path " + context.args.back());
    if (std::string reason = UnwritableReason(path); !reason.empty())
        return Fail("screenshot: cannot write " + path.string() + ": " + reason);
    std::string text = path.string();
    EmptyReply reply{};
    DWORD error = Call<Request::Screenshot>(
        ScreenshotRequest{static_cast<std::uint32_t>(text.size()),
                          static_cast<std::uint32_t>(*output)},
        &reply, std::as_bytes(std::span<const char>(text.data(), text.size())));
    if (error != 0)
        return Fail("screenshot: cannot write " + text + " (error " + std::to_string(error) + ")");
    return 0;
}

int RunTap(const CommandContext& context) {
    const auto& a = context.args;
    // "--double": two taps at once, as a finger taps twice for a double tap.
    bool twice = a.size() == 3 && a[2] == "--double";
    std::string offPanel;
    std::optional<POINT> point =
        a.size() == 2 || twice ? PanelPoint(a[0], a[1], &offPanel) : std::nullopt;
    if (!point)
        return Fail("tap: " + (offPanel.empty() ? std::string("X Y [--double]") : offPanel));
    if (!JoinDevice(context))
        return 1;
    // A tap is a touch down and up at one point.
    for (int tap = 0; tap < (twice ? 2 : 1); ++tap) {
        for (TouchPhase phase : {TouchPhase::Down, TouchPhase::Up}) {
            if (DWORD error = SendTouch(phase, *point); error != 0)
                return FailWith("tap", error);
        }
    }
    return 0;
}

// The device's processes by id: their program's file name.
std::map<DWORD, std::string> ProgramNames() {
    std::map<DWORD, std::string> names;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return names;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry))
        names[entry.th32ProcessID] = Utf16ToUtf8(entry.szExeFile);
    CloseToolhelp32Snapshot(snapshot);
    return names;
}

int RunWindows(const CommandContext& context) {
    if (!context.args.empty())
        return Fail("windows: no arguments");
    if (!JoinDevice(context))
        return 1;
    std::map<DWORD, std::string> programs = ProgramNames();
    std::printf("%-10s %8s %-16s %-7s %-22s %-40s %s\n", "HWND", "PID", "PROGRAM", "VISIBLE",
                "RECT", "CLASS", "NAME");
    // Top first, as the panel stacks them.
    EnumWindows(
        [](HWND hwnd, LPARAM programsParam) -> BOOL {
            const auto& programs =
                *reinterpret_cast<const std::map<DWORD, std::string>*>(programsParam);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            auto program = programs.find(pid);
            RECT r{};
            GetWindowRect(hwnd, &r);
            char rect[64];
            std::snprintf(rect, sizeof rect, "%ld,%ld,%ld,%ld", static_cast<long>(r.left),
                          static_cast<long>(r.top), static_cast<long>(r.right),
                          static_cast<long>(r.bottom));
            std::printf("%#-10lx %8u %-16s %-7s %-22s %-40s %s\n",
                        static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(hwnd)), pid,
                        program == programs.end() ? "-" : program->second.c_str(),
                        IsWindowVisible(hwnd) ? "yes" : "no", rect,
                        WindowString(hwnd, &GetClass).c_str(),
                        WindowString(hwnd, &GetName).c_str());
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&programs));
    return 0;
}

}  // namespace nemar::host
