// Files that a running media source reads and that therefore cannot be deleted: on the device
// the file system refuses to delete a file another handle reads without delete sharing, and the
// players rely on it (the video player's file list cannot delete the playing video). Share
// modes are otherwise not enforced; this is the one enforced case. The source registers its
// host path while it has the file open; DeleteFileW fails with ERROR_SHARING_VIOLATION on a
// registered path. Counted per path, so two sources on one file both release. Per process.
#pragma once

#include <string>

namespace nemar {

void MarkFileInUse(const std::string& hostPath);
void ReleaseFileInUse(const std::string& hostPath);
bool IsFileInUse(const std::string& hostPath);

}  // namespace nemar
