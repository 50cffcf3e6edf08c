// devicectl of the build, run as a tester types it (folder: platform/testing): on the device of
// a root, with its arguments as a vector (no shell between, so nothing needs quoting), its
// output and exit code kept.
#pragma once

#include <nemar/testing/child_process.h>

#include <windef.h>

#include <string>
#include <vector>

namespace nemar::testing {

// The build's devicectl.
std::string DevicectlPath();

// The socket devicehost listens on for the device of `root`: with the root, what a process
// gives SetDeviceEnvironment to join a device devicectl started.
std::string DeviceHostSocket(const std::string& root);

// `devicectl --root ROOT arguments...`, with `environment` ("DISPLAY=:5") on top of this
// process's variables; waits for its end.
ProgramResult RunDevicectl(const std::string& root, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment = {});

// `devicectl drag`: a touch from `from` to `to` over durationMs, with `steps` moves.
ProgramResult DevicectlDrag(const std::string& root, POINT from, POINT to, int durationMs = 200,
                            int steps = 10);
// `devicectl type`: the text (UTF-8) typed into the device's focus window.
ProgramResult DevicectlType(const std::string& root, const std::string& text);

}  // namespace nemar::testing
