// One item of a list as the library keeps it, and the order the lists show: folders first,
// then names in the device's collation (CompareStringW).
#pragma once

#include <windef.h>

#include <string>
#include <string_view>
#include <vector>

namespace nm_list {

struct ListEntry {
    std::u16string name;  // shown name
    std::u16string path;  // full device path
    DWORD flags = 0;      // item flags: kind << 16 | format, or kItemFolder
    DWORD position = 0;   // bookmark or resume numbers
    DWORD total = 0;
    WORD mark = 0;        // the host's mark (0xFF01..0xFF04), 0 for none
    bool ticked = false;  // chosen in edit mode
    int order = 0;        // place in the list's own order, which RestoreOrder brings back

    bool IsFolder() const;
};

// Sorts folders first, then by name (CompareStringW, user locale) and gives each its order.
void SortEntries(std::vector<ListEntry>* entries);

// The last component of a path ("\NAND\Media\a.mp3" -> "a.mp3").
std::u16string LastName(const std::u16string& path);
// `name` inside `folder` ("\" and "NAND" -> "\NAND", "\NAND" or "\NAND\" and "a.mp3" ->
// "\NAND\a.mp3").
std::u16string JoinPath(const std::u16string& folder, std::u16string_view name);
// The path without its last component ("\NAND\Media" -> "\NAND", "\NAND" -> "\").
std::u16string ParentOf(const std::u16string& path);
// Paths compared as the device's file system does: without regard to case.
bool SamePath(const std::u16string& a, const std::u16string& b);
// Whether `path` is `folder` or lies inside it.
bool IsInside(const std::u16string& path, const std::u16string& folder);

}  // namespace nm_list
