// leafread's bookmarks: one per text file, kept in the list provider's bookmark list (list 1)
// and in "TEXT_BOOKMARK.dat". The store loads them at start, adds or updates one from the text
// pane, and writes the file again after every change, so a crash loses none.
#pragma once

#include "bookmark_lines.h"

#include <nemar/list_provider.h>

#include <windows.h>

#include <string>

namespace leafread {

inline constexpr int kBookmarkList = 1;
inline constexpr WCHAR kBookmarkFile[] = u"\\NAND\\Program Files\\NemarApp\\Data\\TEXT_BOOKMARK.dat";

class CBookmarkStore {
public:
    CBookmarkStore(NMListProvider* list, std::u16string filePath = kBookmarkFile);

    // 1 when added or updated (the same path in any case updates), 0 when refused: no path or
    // name, or an empty file. The file is written again after the change.
    int AddBookmark(const WCHAR* path, const WCHAR* name, DWORD sizeBytes, DWORD offsetBytes);
    // 0 when the file cannot be read, else 1; lines that do not read are passed over.
    int LoadBookmarks();
    // 0 when the file cannot be written (the old one stays whole), else 1.
    int SaveBookmarks();
    // After the provider deleted one or all items.
    void OnListChanged() { SaveBookmarks(); }

private:
    int AddOrUpdate(const WCHAR* path, DWORD sizeBytes, DWORD offsetBytes);

    NMListProvider* m_list;
    std::u16string m_filePath;
};

}  // namespace leafread
