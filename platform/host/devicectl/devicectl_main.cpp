// devicectl: controls a simulated device from the host's shell.
//   devicectl --root DIR init [--model K1..K7] [--locale en|ko|ja|ru|he|de]
//   devicectl --root DIR start [--headless] [--boot] [--foreground]
//   devicectl --root DIR stop | ps | log [PID|NAME]
//   devicectl --root DIR run [--wait] PATH [ARGS...]
//   devicectl --root DIR reg get PATH [NAME] | reg set PATH NAME TYPE VALUE | reg delete PATH [NAME]
//   devicectl --root DIR screenshot [--output lcd|tv|hdmi] OUT.png | tap X Y [--double] | windows
//   devicectl --root DIR drag|swipe X1 Y1 X2 Y2 [--ms N] [--steps N] | type TEXT
// Output goes to stdout; errors to stderr with exit code 1 (2 for a usage error).
#include "devicectl/devicectl_commands.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using nemar::host::CommandContext;

struct Command {
    const char* name;
    int (*run)(const CommandContext& context);
};

const Command kCommands[] = {
    {"init", &nemar::host::RunInit},   {"start", &nemar::host::RunStart},
    {"stop", &nemar::host::RunStop},   {"ps", &nemar::host::RunPs},
    {"run", &nemar::host::RunProgram}, {"reg", &nemar::host::RunReg},
    {"log", &nemar::host::RunLog},
    {"key", &nemar::host::RunKey},     {"hold", &nemar::host::RunHold},
    {"plug", &nemar::host::RunPlug},   {"usbhost", &nemar::host::RunUsbHost},
    {"battery", &nemar::host::RunBattery}, {"display", &nemar::host::RunDisplay},
    {"state", &nemar::host::RunState},
    {"screenshot", &nemar::host::RunScreenshot}, {"tap", &nemar::host::RunTap},
    {"windows", &nemar::host::RunWindows},    {"drag", &nemar::host::RunDrag},
    {"swipe", &nemar::host::RunDrag},  {"type", &nemar::host::RunType},
};

int Usage() {
    std::fprintf(stderr,
                 "usage: devicectl --root DIR <command> [args]\n"
                 "  init [--model K1..K7] [--locale en|ko|ja|ru|he|de]\n"
                 "  start [--headless] [--boot] [--foreground]\n"
                 "  stop\n"
                 "  ps\n"
                 "  run [--wait] PATH [ARGS...]\n"
                 "  reg get PATH [NAME] | reg set PATH NAME TYPE VALUE | reg delete PATH [NAME]\n"
                 "  log [PID|NAME]\n"
                 "  key power|volup|voldown [--hold MS]\n"
                 "  hold on|off\n"
                 "  plug usb|earphone|tv|hdmi|sd on|off\n"
                 "  usbhost mass-storage|mtp|serial|none\n"
                 "  battery PERCENT [--ac]\n"
                 "  display hdmi --edid FILE|builtin-NAME | display hdmi off\n"
                 "  state\n"
                 "  screenshot [--output lcd|tv|hdmi] OUT.png\n"
                 "  tap X Y [--double]\n"
                 "  drag|swipe X1 Y1 X2 Y2 [--ms N] [--steps N]\n"
                 "  type TEXT\n"
                 "  windows\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 3 || args[0] != "--root")
        return Usage();
    CommandContext context;
    std::error_code ec;
    context.root = std::filesystem::absolute(args[1], ec).lexically_normal().string();
    if (context.root.size() > 1 && context.root.back() == '/')
        context.root.pop_back();
    context.toolDir = std::filesystem::canonical("/proc/self/exe", ec).parent_path().string();
    context.args.assign(args.begin() + 3, args.end());
    for (const Command& command : kCommands) {
        if (args[2] == command.name)
            return command.run(context);
    }
    std::fprintf(stderr, "devicectl: unknown command '%s'\n", args[2].c_str());
    return Usage();
}
