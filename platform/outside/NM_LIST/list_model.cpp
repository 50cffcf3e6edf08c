// The list operations. Order: a browser's folder and each batch a host adds are sorted (folders
// first, then the collation); the items keep that order in `order`, which RestoreOrder brings
// back after a shuffle. The current item follows its entry, not its index, through every
// reordering.
#include "list_model.h"

#include "file_kinds.h"
#include "folder_reader.h"
#include "resume_file.h"

#include <windows.h>

#include <algorithm>

namespace nm_list {

using namespace nemar::list;

// A null root label from the host becomes an empty string, since a string must not be built from a
// null pointer. m_folder starts empty, and GoUp, Reload and FolderTitle take that as a list that
// shows no folder.
ListModel::ListModel(const NMListDesc& desc)
    : m_style(desc.style),
      m_filter(desc.filter),
      m_rootLabel(desc.rootLabel ? desc.rootLabel : u"") {}

bool ListModel::ShowFolder(const std::u16string& path) {
    if (path.empty())
        return false;
    // The top level is read with ReadTopLevel rather than ReadFolder, so it is settled here before
    // the path is looked up. The folder being left is copied first, because Replace makes it the
    // current item if the top level lists it.
    if (path == u"\\") {
        std::u16string from = m_folder;
        m_folder.assign(1, u'\\');  // not "=": a false -Wrestrict of GCC 12
        Replace(ReadTopLevel(), from);
        return true;
    }
    ListEntry target;
    std::u16string folder = path, selected;
    if (!ReadEntry(path, &target)) {
        // Only a browser climbs. With "\Card\A\B" asked for and only "\Card" left, the loop passes
        // "\Card\A" and stops at "\Card"; "\" ends it without an attribute check.
        if (!IsBrowser())
            return false;
        // A folder that went (a card taken out, a folder deleted): the nearest one above.
        while (folder != u"\\" && GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES)
            folder = ParentOf(folder);
        return ShowFolder(folder);
    }
    // A file is shown through its folder: the parent is what gets read, and the file's own path
    // goes to Replace, which makes it current.
    if (!target.IsFolder()) {
        selected = path;
        folder = ParentOf(path);
    }
    m_folder = folder;
    Replace(ReadFolder(folder, m_filter, IsBrowser()), selected);
    return true;
}

bool ListModel::GoUp() {
    if (m_folder.empty() || IsTopLevel())
        return false;
    // ShowFolder overwrites m_folder, so the old path is copied first. It is then looked up in the
    // parent's items, putting the user back on the folder just left; if it is not listed there, no
    // item is current.
    std::u16string from = m_folder;
    ShowFolder(ParentOf(from));
    SetCurrent(FindPath(from));
    return true;
}

std::u16string ListModel::FolderTitle() const {
    if (m_folder.empty() || IsTopLevel())
        return u"\\";
    return LastName(m_folder);
}

void ListModel::Reload() {
    if (m_folder.empty())
        return;
    // Replace throws the old entries away, so the current item is remembered by a copy of its path
    // and not by the pointer.
    const ListEntry* current = At(m_current);
    std::u16string currentPath = current ? current->path : u"";
    if (IsTopLevel()) {
        Replace(ReadTopLevel(), currentPath);
        return;
    }
    if (GetFileAttributesW(m_folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
        ShowFolder(m_folder);  // falls back to the nearest folder above
        return;
    }
    // The index is kept for the case where the path is gone. With five items and the last one
    // (index 4) deleted, min(4, 3) makes index 3 current.
    int oldCurrent = m_current;
    Replace(ReadFolder(m_folder, m_filter, IsBrowser()), currentPath);
    // The current item went: the one that took its place, or the last.
    if (FindPath(currentPath) < 0 && Count() > 0)
        m_current = std::min(oldCurrent, Count() - 1);
}

int ListModel::AddPath(const std::u16string& path, bool subfolders) {
    ListEntry single;
    if (!ReadEntry(path, &single)) {
        // The play list's lines name files that may be gone: a path the host gives is kept.
        if (path.empty())
            return 0;
        single.path = path;
        single.name = LastName(path);
        single.flags = FileFlags(path.c_str());
    }
    std::vector<ListEntry> found;
    if (single.IsFolder())
        found = ReadFilesBelow(path, m_filter, subfolders);
    else if (FilterTakes(m_filter, single.flags))
        found.push_back(single);
    if (found.empty())
        return 0;
    int added = 0;
    for (ListEntry& entry : found) {
        // Accepted entries join m_entries at once, so this test also catches a path that comes
        // twice in the same batch. Each test walks the whole list, which makes big additions to
        // long lists slow. Skipped entries use up no order number.
        if (FindPath(entry.path) >= 0)
            continue;
        entry.order = m_nextOrder++;
        ReadResume(&entry);
        m_entries.push_back(std::move(entry));
        ++added;
    }
    if (added > 0 && m_current < 0)
        m_current = 0;
    return added > 0 ? added : -1;
}

// Neither duplicates nor the filter are checked, so one file can have several bookmarks at
// different positions. The position comes from the host alone, as ReadResume leaves bookmark lists
// untouched.
bool ListModel::AddBookmark(const std::u16string& path, DWORD position, DWORD total) {
    if (path.empty())
        return false;
    ListEntry entry;
    entry.path = path;
    entry.name = LastName(path);
    entry.flags = FileFlags(path.c_str());
    entry.position = position;
    entry.total = total;
    entry.order = m_nextOrder++;
    m_entries.push_back(std::move(entry));
    if (m_current < 0)
        m_current = 0;
    return true;
}

// Takes the items with their order numbers, so RestoreOrder works on the copy too. Style, filter,
// folder and label remain those of this list, and ticks are not carried over.
void ListModel::CopyFrom(const ListModel& other) {
    m_entries = other.m_entries;
    for (ListEntry& entry : m_entries)
        entry.ticked = false;
    m_nextOrder = other.m_nextOrder;
    m_current = m_entries.empty() ? -1 : 0;
    m_top = 0;
}

void ListModel::Clear() {
    m_entries.clear();
    m_current = -1;
    m_top = 0;
    m_nextOrder = 0;
}

void ListModel::Remove(int index) {
    if (!At(index))
        return;
    m_entries.erase(m_entries.begin() + index);
    // Removing item 1 while 3 is current gives 2, the same entry. Removing the current item leaves
    // the index alone, so the next entry takes over, unless it was the last: then the index steps
    // back, to -1 when the list is now empty.
    if (m_current > index || m_current >= Count())
        --m_current;
    if (m_current < 0 && Count() > 0)
        m_current = 0;
    m_top = std::clamp(m_top, 0, std::max(0, Count() - 1));
}

// Only places in the vector change; each entry keeps its `order`, which RestoreOrder sorts by. The
// current path is copied beforehand because the pointer would refer to another entry afterwards.
void ListModel::Shuffle(std::mt19937* random) {
    const ListEntry* current = At(m_current);
    std::u16string currentPath = current ? current->path : u"";
    std::shuffle(m_entries.begin(), m_entries.end(), *random);
    m_current = currentPath.empty() ? -1 : FindPath(currentPath);
}

void ListModel::RestoreOrder() {
    const ListEntry* current = At(m_current);
    std::u16string currentPath = current ? current->path : u"";
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const ListEntry& a, const ListEntry& b) { return a.order < b.order; });
    m_current = currentPath.empty() ? -1 : FindPath(currentPath);
}

const ListEntry* ListModel::At(int index) const {
    return index >= 0 && index < Count() ? &m_entries[index] : nullptr;
}

ListEntry* ListModel::At(int index) {
    return index >= 0 && index < Count() ? &m_entries[index] : nullptr;
}

bool ListModel::SetCurrent(int index) {
    if (index != -1 && !At(index))
        return false;
    m_current = index;
    return true;
}

int ListModel::FindPath(const std::u16string& path) const {
    for (int i = 0; i < Count(); ++i)
        if (SamePath(m_entries[i].path, path))
            return i;
    return -1;
}

void ListModel::SetTop(int top, int rowsShown) {
    // Stops the last page from scrolling past the end: 20 items with 8 rows allow tops from 0 to
    // 12. A list shorter than the panel stays at 0.
    m_top = std::clamp(top, 0, std::max(0, Count() - std::max(1, rowsShown)));
}

// Scrolls no further than needed. With 8 rows, top 0 and item 12 current, the top becomes 5 and
// item 12 sits in the last row.
void ListModel::ShowCurrent(int rowsShown) {
    if (m_current < 0)
        return;
    if (m_current < m_top)
        SetTop(m_current, rowsShown);
    else if (m_current >= m_top + rowsShown)
        SetTop(m_current - rowsShown + 1, rowsShown);
}

// Turning this on reads the numbers for all items. Turning it off stops further reading, but
// numbers already read stay in the entries.
void ListModel::SetFileResume(bool on) {
    m_fileResume = on;
    for (ListEntry& entry : m_entries)
        ReadResume(&entry);
}

// Every folder change ends here: the new items take the old ones' place, the top row goes back to
// 0, and the first item is current when currentPath is empty or not found. Items added later are
// numbered from Count().
void ListModel::Replace(std::vector<ListEntry> entries, const std::u16string& currentPath) {
    m_entries = std::move(entries);
    m_nextOrder = Count();
    for (ListEntry& entry : m_entries)
        ReadResume(&entry);
    m_current = currentPath.empty() ? -1 : FindPath(currentPath);
    if (m_current < 0 && Count() > 0)
        m_current = 0;
    m_top = 0;
}

void ListModel::ReadResume(ListEntry* entry) const {
    if (!m_fileResume || entry->IsFolder() || IsBookmarks())
        return;
    ResumePoint point = ReadResumePoint(entry->path.c_str());
    entry->position = point.position;
    entry->total = point.total;
}

}  // namespace nm_list
