// Device paths on the host: "\NAND\Media\a.mp3" names <root>/NAND/Media/a.mp3 under
// nemar::DeviceRoot(). Every file call, CreateProcess and LoadLibrary maps its path here.
//
// - Separators: '\' as on the device; '/' is taken as a separator too, so that a component can
//   never carry a host separator past the checks below.
// - There is no current folder: a path without a leading '\' starts at the root as well.
// - Components match case-insensitively (Unicode simple case folding), as on the device's FAT
//   volumes. An exact match wins; a missing last component keeps the case the caller gave, so
//   a new file keeps the case it was created with.
// - "." and empty components are skipped; ".." goes up one folder and never above the root: a
//   path that tries fails, it is not clamped.
// - The characters FAT forbids in names (control characters and <>:"|?*) make the path invalid.
// Symbolic links inside the root are followed; only host tools place them there.
#pragma once

#include <windef.h>

#include <optional>
#include <string>
#include <string_view>

namespace nemar {

struct MappedPath {
    std::string hostPath;  // the host path; existing components in their stored case
    bool exists = false;   // the whole path names an existing file or folder
};

// Maps a device path to the host path under root (DeviceRoot() in the overload without it).
// ERROR_SUCCESS, also when only the last component is missing (exists = false: the caller may
// create it). Failures: ERROR_PATH_NOT_FOUND when a folder on the way is missing or is a file,
// when ".." would leave the root, when the path is empty or when no device root is set;
// ERROR_INVALID_NAME for a character FAT forbids.
DWORD MapDevicePath(std::u16string_view devicePath, MappedPath& out);
DWORD MapDevicePath(const std::string& root, std::u16string_view devicePath, MappedPath& out);

// As MapDevicePath, for a path that must exist: ERROR_FILE_NOT_FOUND when the last component
// is missing.
DWORD MapExistingDevicePath(std::u16string_view devicePath, std::string& hostPath);

// The device path of a host path under DeviceRoot() ("\" for the root itself), comparing the
// two after resolving symbolic links and "..". nullopt when the path lies outside the root.
std::optional<std::u16string> HostPathToDevicePath(std::string_view hostPath);
std::optional<std::u16string> HostPathToDevicePath(const std::string& root,
                                                   std::string_view hostPath);

}  // namespace nemar
