// What the file chooser lists in a folder (folder: platform/outside/qvevl): its sub-folders
// and the files a filter accepts, folders first, each group by name without regard to case;
// and the path steps the chooser takes. No widgets here.
#pragma once

#include <windef.h>

#include <functional>
#include <string>
#include <vector>

namespace qvevl {

struct FolderEntry {
    std::u16string name;
    bool folder;
};

// `accepts` gets a file's extension without the dot ("" when it has none).
std::vector<FolderEntry> ListFolder(const std::u16string& folder,
                                    const std::function<bool(const WCHAR*)>& accepts);
// "\NAND" + "a.cxd" -> "\NAND\a.cxd"; "\" + "NAND" -> "\NAND".
std::u16string JoinPath(const std::u16string& folder, const std::u16string& name);
// The folder above ("\NAND\Docs" -> "\NAND", "\NAND" -> "\"); the root stays the root.
std::u16string ParentFolder(const std::u16string& folder);
// The folder part of a file's path ("\NAND\a.cxd" -> "\NAND").
std::u16string FolderOf(const std::u16string& path);

}  // namespace qvevl
