// Folder listing through FindFirstFileW. Hidden and system entries are listed like the others:
// the device's file system marks nothing the user put there.
#include "folder_reader.h"

#include "file_kinds.h"

#include <nemar/list_provider.h>

#include <windows.h>

namespace nm_list {
namespace {

using nemar::list::kItemFolder;

// Card folders, in the order they are shown after the internal flash.
const WCHAR* const kVolumes[] = {u"\\NAND", u"\\SD Card", u"\\SD Card2"};

}  // namespace

void ForEachIn(const std::u16string& folder,
               const std::function<void(const WIN32_FIND_DATAW&)>& visit) {
    std::u16string pattern = JoinPath(folder, u"*");
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW(pattern.c_str(), &found);
    // A folder that cannot be searched is not reported: `visit` is not called, and the lists built
    // on this come out empty.
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        visit(found);
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

std::vector<ListEntry> ReadTopLevel() {
    std::vector<ListEntry> entries;
    for (const WCHAR* volume : kVolumes) {
        DWORD attributes = GetFileAttributesW(volume);
        // Skips a card that is absent, and also a plain file that happens to bear a volume's name.
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        ListEntry entry;
        entry.path = volume;
        entry.name = LastName(entry.path);
        entry.flags = kItemFolder;
        // Numbered here because SortEntries is not used: the volumes keep the table's order.
        // Without "\SD Card", "\SD Card2" gets 1.
        entry.order = static_cast<int>(entries.size());
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<ListEntry> ReadFolder(const std::u16string& folder, DWORD filter, bool withFolders) {
    std::vector<ListEntry> entries;
    ForEachIn(folder, [&](const WIN32_FIND_DATAW& found) {
        ListEntry entry;
        bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder) {
            if (!withFolders)
                return;
            entry.flags = kItemFolder;
        } else {
            // The flags come first because the filter is tested against them. An unknown extension
            // gives 0, which only kFilterEveryFile takes. Folders never meet the filter.
            entry.flags = FileFlags(found.cFileName);
            if (!FilterTakes(filter, entry.flags))
                return;
        }
        entry.name = found.cFileName;
        entry.path = JoinPath(folder, found.cFileName);
        entries.push_back(std::move(entry));
    });
    // Also gives each entry its `order`, which is still 0 up to here.
    SortEntries(&entries);
    return entries;
}

// Walks the tree with its own stack instead of recursion. Without `subfolders`, ReadFolder returns
// no folders, so the loop ends after the first one.
std::vector<ListEntry> ReadFilesBelow(const std::u16string& folder, DWORD filter, bool subfolders) {
    std::vector<ListEntry> files;
    std::vector<std::u16string> pending{folder};
    while (!pending.empty()) {
        // Taken out before pop_back, which destroys the element.
        std::u16string next = std::move(pending.back());
        pending.pop_back();
        std::vector<ListEntry> here = ReadFolder(next, filter, subfolders);
        // Held back in sorted order and pushed in reverse, since the stack is popped from its end:
        // for A and B, B is pushed first, then A is read with everything below it before B.
        std::vector<std::u16string> below;
        for (ListEntry& entry : here) {
            if (entry.IsFolder())
                below.push_back(entry.path);
            else
                files.push_back(std::move(entry));
        }
        // Depth first, in the sorted order of the subfolders.
        pending.insert(pending.end(), below.rbegin(), below.rend());
    }
    return files;
}

// False for a missing path as well as for a file, so DeleteEntry hands a missing path to
// DeleteFileW, which fails.
bool IsFolderPath(const std::u16string& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Fills only path, name and flags; the other fields keep what the caller had in them, and a false
// return leaves the entry untouched.
bool ReadEntry(const std::u16string& path, ListEntry* entry) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    entry->path = path;
    entry->name = LastName(path);
    // The full path will do here, because the extension search forgets dots that come before a
    // backslash: "\NAND\v1.2\readme" has no extension.
    entry->flags = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? kItemFolder : FileFlags(path.c_str());
    return true;
}

}  // namespace nm_list
