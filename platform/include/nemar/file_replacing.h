// Whole-file rewrites that survive a crash (folder: platform/kernel). Programs and outside
// libraries that keep a file they rewrite (play lists, presets, bookmarks) write it here.
#pragma once

#include <windef.h>

// Writes byteCount bytes as the whole new content of path so that a crash or power loss at any
// point leaves either the old file or the new one whole: the bytes go to path + ".new", are
// flushed, and then replace path in one step (DeleteAndRenameFile). FALSE (and path untouched)
// on failure.
BOOL WriteFileReplacing(LPCWSTR path, const void* data, DWORD byteCount);
