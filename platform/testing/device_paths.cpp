// Device path mapping for tests and benchmarks (see device_paths.h), by the kernel's own.
#include <nemar/testing/device_paths.h>

#include "kernel/device_path.h"

namespace nemar::testing {

std::string JoinDevicePath(const std::string& root, std::string_view devicePath) {
    std::string path = root;
    // A device path without its leading '\' starts at the root all the same.
    if (devicePath.empty() || (devicePath.front() != '\\' && devicePath.front() != '/'))
        path += '/';
    for (char c : devicePath)
        path += c == '\\' ? '/' : c;
    return path;
}

std::optional<std::string> MapToHostPath(std::u16string_view devicePath) {
    MappedPath mapped;
    if (MapDevicePath(devicePath, mapped) != 0)
        return std::nullopt;
    return std::move(mapped.hostPath);
}

}  // namespace nemar::testing
