// Device paths as host paths (folder: platform/testing): joined to a root as written, for a
// fixture that lays files; or mapped as every file call of the platform maps them
// (case-insensitive per component, never above the root), for benchmarks of the mapping.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nemar::testing {

// The host path of a device path under root, separators turned and nothing looked up
// ("\Windows\x.exe" and "Windows/x.exe" -> "<root>/Windows/x.exe").
std::string JoinDevicePath(const std::string& root, std::string_view devicePath);

// The host path a device path names on the current device ("\nand\media" ->
// "<root>/NAND/Media", existing components in their stored case, a missing last one as given);
// nullopt when it names none (a folder on the way is missing, ".." leaves the root, a
// character FAT forbids, no device).
std::optional<std::string> MapToHostPath(std::u16string_view devicePath);

}  // namespace nemar::testing
