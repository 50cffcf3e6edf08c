// Running the build's devicectl (see devicectl.h); the build names its folder in
// NEMAR_BUILD_TOOL_DIR.
#include <nemar/testing/devicectl.h>

#include "host/protocol.h"

namespace nemar::testing {

// Builds command lines for the devicectl in the build's tool folder and runs them to their end
// through RunProgram. The drag and type helpers only put their arguments into words and pass them
// to RunDevicectl, which adds the program and the root.
std::string DevicectlPath() {
    return std::string(NEMAR_BUILD_TOOL_DIR) + "/devicectl";
}

std::string DeviceHostSocket(const std::string& root) {
    return root + "/" + host::kHostSocketName;
}

ProgramResult RunDevicectl(const std::string& root, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
    // The root option comes before the subcommand, as in "devicectl --root R type hello".
    std::vector<std::string> argv = {DevicectlPath(), "--root", root};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunProgram(argv, environment);
}

ProgramResult DevicectlDrag(const std::string& root, POINT from, POINT to, int durationMs,
                            int steps) {
    return RunDevicectl(root, {"drag", std::to_string(from.x), std::to_string(from.y),
                               std::to_string(to.x), std::to_string(to.y), "--ms",
                               std::to_string(durationMs), "--steps", std::to_string(steps)});
}

ProgramResult DevicectlType(const std::string& root, const std::string& text) {
    return RunDevicectl(root, {"type", text});
}

}  // namespace nemar::testing
