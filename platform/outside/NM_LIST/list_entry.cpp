// Entry helpers: the sort order and path pieces.
#include "list_entry.h"

#include <nemar/list_provider.h>

#include <stringapiset.h>
#include <winnls.h>

#include <algorithm>

namespace nm_list {

bool ListEntry::IsFolder() const { return (flags & nemar::list::kItemFolder) != 0; }

void SortEntries(std::vector<ListEntry>* entries) {
    std::stable_sort(entries->begin(), entries->end(), [](const ListEntry& a, const ListEntry& b) {
        if (a.IsFolder() != b.IsFolder()) return a.IsFolder();
        return CompareStringW(LOCALE_USER_DEFAULT, 0, a.name.c_str(), -1, b.name.c_str(), -1) ==
               CSTR_LESS_THAN;
    });
    for (std::size_t i = 0; i < entries->size(); ++i) (*entries)[i].order = static_cast<int>(i);
}

std::u16string LastName(const std::u16string& path) {
    std::size_t slash = path.find_last_of(u'\\');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string ParentOf(const std::u16string& path) {
    std::size_t slash = path.find_last_of(u'\\');
    if (slash == std::u16string::npos || slash == 0) return u"\\";
    return path.substr(0, slash);
}

bool SamePath(const std::u16string& a, const std::u16string& b) {
    return lstrcmpiW(a.c_str(), b.c_str()) == 0;
}

bool IsInside(const std::u16string& path, const std::u16string& folder) {
    if (path.size() < folder.size()) return false;
    if (!SamePath(path.substr(0, folder.size()), folder)) return false;
    return path.size() == folder.size() || path[folder.size()] == u'\\';
}

}  // namespace nm_list
