// One list of the provider, without windows: what it holds, which item is current, which row
// is on top, and how it changes: a browser walks folders down from the top level, a flat list
// or bookmark list takes what the host adds. The provider object draws it and turns taps and
// host calls into these operations.
#pragma once

#include "list_entry.h"

#include <nemar/list_provider.h>

#include <random>
#include <string>
#include <vector>

namespace nm_list {

class ListModel {
public:
    explicit ListModel(const NMListDesc& desc);

    DWORD Style() const { return m_style; }
    DWORD Filter() const { return m_filter; }
    bool IsBrowser() const { return (m_style & nemar::list::kStyleFolderBrowser) != 0; }
    bool IsBookmarks() const { return (m_style & nemar::list::kStyleBookmarks) != 0; }
    bool IsFileBrowser() const { return (m_style & nemar::list::kStyleFileBrowser) != 0; }
    const std::u16string& RootLabel() const { return m_rootLabel; }
    void SetRootLabel(const WCHAR* label) { m_rootLabel = label ? label : u""; }

    // ---- Folders (browsers, and flat lists filled from a folder) ----
    // Shows a folder, or a file's folder with the file current; "\" the top level. A browser
    // whose folder is missing shows the nearest folder above it that exists. False when the
    // path names nothing.
    bool ShowFolder(const std::u16string& path);
    bool GoUp();  // false at the top level
    bool IsTopLevel() const { return m_folder == u"\\"; }
    // The shown folder: "\" at the top level, empty for a list that shows none.
    const std::u16string& Folder() const { return m_folder; }
    std::u16string FolderTitle() const;
    void Reload();  // reads the shown folder again; the current item stays when it still exists

    // ---- Items the host adds ----
    // Adds the file, or the files of a folder (and below, with subfolders), of the list's kind:
    // the number added, -1 when each was listed already, 0 when none was found.
    int AddPath(const std::u16string& path, bool subfolders);
    bool AddBookmark(const std::u16string& path, DWORD position, DWORD total);
    void CopyFrom(const ListModel& other);
    void Clear();
    void Remove(int index);

    // ---- Order ----
    void Shuffle(std::mt19937* random);
    void RestoreOrder();

    // ---- Items ----
    int Count() const { return static_cast<int>(m_entries.size()); }
    const ListEntry* At(int index) const;
    ListEntry* At(int index);
    int Current() const { return m_current; }
    bool SetCurrent(int index);                      // -1 for none; false for an index out of range
    int FindPath(const std::u16string& path) const;  // -1 when absent
    int Top() const { return m_top; }
    void SetTop(int top, int rowsShown);
    void ShowCurrent(int rowsShown);  // scrolls so that the current item is on screen

    // Items of a flat list carry their ".resume" numbers while this is on.
    void SetFileResume(bool on);

private:
    void Replace(std::vector<ListEntry> entries, const std::u16string& currentPath);
    void ReadResume(ListEntry* entry) const;

    DWORD m_style;
    DWORD m_filter;
    std::u16string m_rootLabel;
    std::u16string m_folder;
    std::vector<ListEntry> m_entries;
    int m_current = -1;
    int m_top = 0;
    int m_nextOrder = 0;
    bool m_fileResume = false;
};

}  // namespace nm_list
