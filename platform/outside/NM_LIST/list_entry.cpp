// Entry helpers: the sort order and path pieces.
#include "list_entry.h"

#include <nemar/list_provider.h>

#include <stringapiset.h>
#include <winnls.h>

#include <algorithm>

namespace nm_list {

bool ListEntry::IsFolder() const {
    return (flags & nemar::list::kItemFolder) != 0;
}

void SortEntries(std::vector<ListEntry>* entries) {
    // Sorted by index, then moved once: the entries are large to move at every step.
    std::vector<std::size_t> order(entries->size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const std::vector<ListEntry>& all = *entries;
    // Stable, so entries whose names compare equal keep the order they were read in. The
    // comparison reads the entries in place, so none may be moved until the sort is done.
    std::stable_sort(order.begin(), order.end(), [&all](std::size_t x, std::size_t y) {
        const ListEntry& a = all[x];
        const ListEntry& b = all[y];
        // Names are compared only between two folders or two files; in a mixed pair the folder
        // goes first.
        if (a.IsFolder() != b.IsFolder())
            return a.IsFolder();
        return CompareStringW(LOCALE_USER_DEFAULT, 0, a.name.c_str(),
                              static_cast<int>(a.name.size()), b.name.c_str(),
                              static_cast<int>(b.name.size())) == CSTR_LESS_THAN;
    });
    std::vector<ListEntry> sorted;
    sorted.reserve(order.size());
    for (std::size_t index : order) {
        // Each index occurs once, so no entry is read after being moved from. The place in the
        // sorted list, from 0, becomes its `order`.
        sorted.push_back(std::move((*entries)[index]));
        sorted.back().order = static_cast<int>(sorted.size() - 1);
    }
    *entries = std::move(sorted);
}

// A path that ends in a backslash gives an empty name.
std::u16string LastName(const std::u16string& path) {
    std::size_t slash = path.find_last_of(u'\\');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string JoinPath(const std::u16string& folder, std::u16string_view name) {
    // The root is emptied so that the step below adds its one backslash; an empty folder is
    // therefore treated as the root.
    std::u16string path = folder == u"\\" ? std::u16string() : folder;
    if (path.empty() || path.back() != u'\\')
        path += u'\\';  // a folder given with its trailing backslash gets no second one
    path += name;
    return path;
}

std::u16string ParentOf(const std::u16string& path) {
    std::size_t slash = path.find_last_of(u'\\');
    // A bare name without a backslash also has the root as its parent.
    if (slash == std::u16string::npos || slash == 0)
        return u"\\";
    return path.substr(0, slash);
}

bool SamePath(const std::u16string& a, const std::u16string& b) {
    return lstrcmpiW(a.c_str(), b.c_str()) == 0;
}

// The prefix alone is not enough: "\NAND\Media2" begins with "\NAND\Media" but its next character
// is "2", so it is not inside. `folder` is expected without a trailing backslash, since the
// separator is looked for right after it.
bool IsInside(const std::u16string& path, const std::u16string& folder) {
    if (path.size() < folder.size())
        return false;
    if (!SamePath(path.substr(0, folder.size()), folder))
        return false;
    return path.size() == folder.size() || path[folder.size()] == u'\\';
}

}  // namespace nm_list
