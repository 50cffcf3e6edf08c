// The file browser's work on the file system: deleting a file or a whole folder, and pasting
// copied or cut items into a folder under a free name.
#pragma once

#include <windef.h>

#include <string>

namespace nm_list {

// Deletes a file, or a folder with everything in it. False when anything could not go (what
// could be deleted is gone).
bool DeleteEntry(const std::u16string& path);

// The name `path` takes in `folder` without replacing anything there: its own name, else
// "name (1).ext", "name (2).ext", ... ("name (1)" for a folder).
std::u16string FreeNameIn(const std::u16string& folder, const std::u16string& path);

// Copies (or, with `move`, moves) a file or folder into `folder` under FreeNameIn. Refused
// (false, nothing done) when `path` is a folder and `folder` is it or lies inside it.
bool PasteEntry(const std::u16string& path, const std::u16string& folder, bool move);

}  // namespace nm_list
