// VIDEO_BOOKMARK.dat: the video bookmarks kept between runs. FF FE, then one UTF-16LE line per
// bookmark, "path|total|position\n" (total before position), both in whole seconds; an empty
// list is an empty file. Written whole at every exit through a temporary file, read at start.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace cinora {

inline constexpr WCHAR kBookmarkFolder[] = u"\\NAND\\Program Files\\NemarApp\\Data\\";
inline constexpr WCHAR kBookmarkFile[] = u"\\NAND\\Program Files\\NemarApp\\Data\\VIDEO_BOOKMARK.dat";

struct Bookmark {
    std::u16string path;
    DWORD position = 0;
    DWORD total = 0;
};

// The file's text (without its byte-order mark); items with a total of 0 are left out.
std::u16string FormatBookmarks(const std::vector<Bookmark>& bookmarks);
// The accepted lines of a file's text: at least three fields, a path and a total that is not
// 0; everything else is skipped.
std::vector<Bookmark> ParseBookmarks(std::u16string_view text);

// Writes the file (creating its folder); FALSE when the folder or the file cannot be written,
// the old file then stays whole.
BOOL SaveBookmarkFile(LPCWSTR path, const std::vector<Bookmark>& bookmarks);
// FALSE for a file that cannot be read or is empty; a missing file is TRUE with no bookmarks.
BOOL LoadBookmarkFile(LPCWSTR path, std::vector<Bookmark>& bookmarks);

}  // namespace cinora
