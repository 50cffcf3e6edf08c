// devicectl's commands, one function each: what the user typed after "--root DIR <command>",
// and the exit code to return.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nemar::host {

struct CommandContext {
    std::string root;     // absolute
    std::string toolDir;  // the folder of devicectl (and devicehost, and ../image)
    std::vector<std::string> args;
};

// Prints "devicectl: <message>" and returns the failing exit code (1).
int Fail(const std::string& message);
// The same for a failed step with its Windows error, named when it is a common one.
int FailWith(const char* what, std::uint32_t error);
// Points this process at the root's device; false (with a message) when no devicehost runs.
bool JoinDevice(const CommandContext& context);

int RunInit(const CommandContext& context);
int RunStart(const CommandContext& context);
int RunStop(const CommandContext& context);
int RunPs(const CommandContext& context);
int RunProgram(const CommandContext& context);
int RunReg(const CommandContext& context);
int RunLog(const CommandContext& context);

// The simulated hardware (hardware_commands.cpp).
int RunKey(const CommandContext& context);
int RunHold(const CommandContext& context);
int RunPlug(const CommandContext& context);
int RunUsbHost(const CommandContext& context);
int RunBattery(const CommandContext& context);
int RunDisplay(const CommandContext& context);
int RunState(const CommandContext& context);

// The panel (panel_commands.cpp).
int RunScreenshot(const CommandContext& context);
int RunTap(const CommandContext& context);
int RunWindows(const CommandContext& context);

// Gestures (gesture_commands.cpp).
int RunDrag(const CommandContext& context);
// Text (typing_commands.cpp).
int RunType(const CommandContext& context);

}  // namespace nemar::host
