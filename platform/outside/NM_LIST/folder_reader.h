// Reads what a list shows from the file system: a folder's subfolders and the files a filter
// takes, and the top level (the internal flash and the cards that are present).
#pragma once

#include "list_entry.h"

#include <fileapi.h>
#include <windef.h>

#include <functional>
#include <string>
#include <vector>

namespace nm_list {

// Calls `visit` with each entry FindFirstFileW finds in `folder` ("\\" for the root).
void ForEachIn(const std::u16string& folder,
               const std::function<void(const WIN32_FIND_DATAW&)>& visit);

// The top level: "\NAND" and each card folder present, as folder entries.
std::vector<ListEntry> ReadTopLevel();

// The entries of `folder`: its subfolders when `withFolders`, and the files `filter` takes,
// sorted. Empty when the folder cannot be read.
std::vector<ListEntry> ReadFolder(const std::u16string& folder, DWORD filter, bool withFolders);

// The files `filter` takes in `folder` and, with `subfolders`, in every folder below it:
// each folder's files sorted, a folder's own files before those of its subfolders.
std::vector<ListEntry> ReadFilesBelow(const std::u16string& folder, DWORD filter, bool subfolders);

// Whether `path` names an existing folder.
bool IsFolderPath(const std::u16string& path);

// An entry for one existing file or folder; false when it does not exist.
bool ReadEntry(const std::u16string& path, ListEntry* entry);

}  // namespace nm_list
