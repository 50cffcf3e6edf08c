// Where the folder tree reads the file system: the entries of a folder and the attributes of a
// path. The device's answers come from FindFirstFileW and GetFileAttributesW; the model's tests
// give a fixture tree instead, so mount points with and without the volume flag can be made.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace foldernav {

class FolderSource {
public:
    using EntryVisitor = std::function<void(const WCHAR* name, DWORD attributes)>;

    virtual ~FolderSource() = default;
    // Calls visit for every entry of `folder` ("\" for the top level). False when the folder
    // cannot be listed; an empty folder is false too, as FindFirstFileW fails on it.
    virtual bool List(const std::u16string& folder, const EntryVisitor& visit) = 0;
    // The path's attributes, or INVALID_FILE_ATTRIBUTES when there is nothing there.
    virtual DWORD Attributes(const std::u16string& path) = 0;
};

// The device's file system.
FolderSource& DeviceFolders();

}  // namespace foldernav
