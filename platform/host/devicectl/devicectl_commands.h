// devicectl's commands, one function each: what the user typed after "--root DIR <command>",
// and the exit code to return.
#pragma once

#include <string>
#include <vector>

namespace nemar::host {

struct CommandContext {
    std::string root;     // absolute
    std::string toolDir;  // the folder of devicectl (and devicehost, and ../image)
    std::vector<std::string> args;
};

int RunInit(const CommandContext& context);
int RunStart(const CommandContext& context);
int RunStop(const CommandContext& context);
int RunPs(const CommandContext& context);
int RunProgram(const CommandContext& context);
int RunReg(const CommandContext& context);
int RunLog(const CommandContext& context);

}  // namespace nemar::host
