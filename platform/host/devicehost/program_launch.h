// Starting a program of the device: its device path mapped into the root, spawned with the
// device's environment (NEMAR_ROOT, NEMAR_HOST) and its command line.
#pragma once

#include "host/protocol.h"

#include <windef.h>

#include <string>
#include <string_view>
#include <sys/types.h>

namespace nemar::host {

struct Launch {
    std::string root;        // the device root
    std::string hostSocket;  // devicehost's socket
    std::u16string_view devicePath;
    std::u16string_view commandLine;  // without the program name
};

// Spawns the program; 0, *pid and in *devicePath the program's path in the case its folders and
// file have on the root, or ERROR_FILE_NOT_FOUND (no such file, or a folder on the way
// missing, or a path that would leave the root), ERROR_INVALID_NAME, ERROR_ACCESS_DENIED (a
// folder, or not executable), ERROR_BAD_EXE_FORMAT (not a program the host can run) or
// ERROR_NOT_ENOUGH_MEMORY.
DWORD LaunchProgram(const Launch& launch, pid_t* pid, std::u16string* devicePath);

}  // namespace nemar::host
