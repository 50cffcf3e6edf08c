// Starting and stopping a root's devicehost for devicectl.
#pragma once

#include <string>

namespace nemar::host {

// devicehost's socket for the root.
std::string SocketOf(const std::string& root);

// True when a devicehost answers on the root's socket.
bool HostRunning(const std::string& root);

// Starts devicehost (the executable at hostExe) for the root, detached in its own session with
// its output in <root>/run/devicehost.log, and returns once it listens. Returns 0, or a Windows
// error with a message in *message. With foreground set, devicehost replaces this process
// instead (the call returns only on failure). With boot set the device boots as when switched
// on: devicehost runs its boot program (\Windows\bootkick.exe), and again after each power-off
// when the power key switches it on.
unsigned StartHost(const std::string& hostExe, const std::string& root, bool headless,
                   bool boot, bool foreground, std::string* message);

// Asks the root's devicehost to end the device, and waits until it has.
unsigned StopHost(const std::string& root, std::string* message);

}  // namespace nemar::host
