// Recursive delete and copy over the platform's file calls. A move goes through MoveFileW,
// which also crosses volumes.
#include "file_operations.h"

#include "folder_reader.h"
#include "list_entry.h"

#include <windows.h>

#include <vector>

namespace nm_list {
namespace {

// Collects the names before anything is done with them, so the search handle is closed by the time
// DeleteEntry removes the folder, and deleting does not disturb a running search.
std::vector<std::u16string> NamesIn(const std::u16string& folder) {
    std::vector<std::u16string> names;
    ForEachIn(folder,
              [&names](const WIN32_FIND_DATAW& found) { names.push_back(found.cFileName); });
    return names;
}

// Never overwrites: CopyFileW is told to fail on an existing target, and CreateDirectoryW fails on
// one too.
bool CopyEntry(const std::u16string& from, const std::u16string& to) {
    if (!IsFolderPath(from))
        return CopyFileW(from.c_str(), to.c_str(), TRUE) != FALSE;
    if (!CreateDirectoryW(to.c_str(), nullptr))
        return false;
    bool whole = true;
    // The call stands before "&& whole" so that one failure does not stop the rest; what was
    // copied stays.
    for (const std::u16string& name : NamesIn(from))
        whole = CopyEntry(from + u"\\" + name, to + u"\\" + name) && whole;
    return whole;
}

}  // namespace

bool DeleteEntry(const std::u16string& path) {
    if (!IsFolderPath(path))
        return DeleteFileW(path.c_str()) != FALSE;
    bool whole = true;
    for (const std::u16string& name : NamesIn(path))
        whole = DeleteEntry(path + u"\\" + name) && whole;
    // RemoveDirectoryW takes only an empty folder, so it comes after the contents and fails if any
    // of them remain.
    return RemoveDirectoryW(path.c_str()) != FALSE && whole;
}

std::u16string FreeNameIn(const std::u16string& folder, const std::u16string& path) {
    std::u16string name = LastName(path);
    std::u16string stem = name, extension;
    std::size_t dot = name.find_last_of(u'.');
    // Only a file's last dot splits the name: "a.tar.gz" becomes "a.tar (1).gz". A folder "v1.2"
    // becomes "v1.2 (1)", and a leading dot starts no extension, so ".cfg" becomes ".cfg (1)".
    if (!IsFolderPath(path) && dot != std::u16string::npos && dot > 0) {
        stem = name.substr(0, dot);
        extension = name.substr(dot);
    }
    std::u16string candidate = JoinPath(folder, name);
    for (int n = 1; GetFileAttributesW(candidate.c_str()) != INVALID_FILE_ATTRIBUTES; ++n) {
        std::string number = std::to_string(n);
        candidate = JoinPath(
            folder, stem + u" (" + std::u16string(number.begin(), number.end()) + u")" + extension);
    }
    return candidate;
}

bool PasteEntry(const std::u16string& path, const std::u16string& folder, bool move) {
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return false;
    // Copying a folder into itself would make the copy part of what is being copied.
    if (IsFolderPath(path) && IsInside(folder, path))
        return false;
    // Moving an item onto its own folder leaves it where it is.
    if (move && SamePath(ParentOf(path), folder))
        return true;
    // A copy into the item's own folder gets here too; its name is taken there, so "a.mp3" is
    // copied to "a (1).mp3".
    std::u16string target = FreeNameIn(folder, path);
    if (move)
        return MoveFileW(path.c_str(), target.c_str()) != FALSE;
    return CopyEntry(path, target);
}

}  // namespace nm_list
