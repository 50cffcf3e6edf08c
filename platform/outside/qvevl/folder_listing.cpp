// Folder listing over FindFirstFileW; hidden and system entries are left out, as the device's
// own choosers do.
#include "folder_listing.h"

#include <nemar/crt_wide.h>

#include <windows.h>

#include <algorithm>

namespace qvevl {

// Builds and splits backslash paths as plain text and lists a folder's contents for the chooser.
// JoinPath adds a backslash only where the folder does not end in one, so the root "\" gives
// "\name" and not a doubled separator. ListFolder uses it to form its search pattern.
std::u16string JoinPath(const std::u16string& folder, const std::u16string& name) {
    if (!folder.empty() && folder.back() == u'\\')
        return folder + name;
    return folder + u"\\" + name;
}

std::u16string ParentFolder(const std::u16string& folder) {
    size_t slash = folder.find_last_of(u'\\');
    // "\a\b" gives "\a", while "\a" and a name without a backslash give the root.
    if (slash == std::u16string::npos || slash == 0)
        return u"\\";
    return folder.substr(0, slash);
}

std::u16string FolderOf(const std::u16string& path) {
    return ParentFolder(path);
}

std::vector<FolderEntry> ListFolder(const std::u16string& folder,
                                    const std::function<bool(const WCHAR*)>& accepts) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(JoinPath(folder, u"*").c_str(), &data);
    // A folder that cannot be searched gives an empty list, not an error.
    if (find == INVALID_HANDLE_VALUE)
        return entries;
    do {
        std::u16string name = data.cFileName;
        if (name == u"." || name == u".." ||
            (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
            continue;
        bool isFolder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        if (!isFolder) {
            size_t dot = name.find_last_of(u'.');
            // The filter gets the text after the last dot, "gz" for "a.tar.gz". Without a filter
            // no files are listed, only folders.
            std::u16string extension = dot == std::u16string::npos ? u"" : name.substr(dot + 1);
            if (!accepts || !accepts(extension.c_str()))
                continue;
        }
        entries.push_back({name, isFolder});
    } while (FindNextFileW(find, &data));
    FindClose(find);
    // Folders come first, and each group is in name order regardless of case.
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        if (a.folder != b.folder)
            return a.folder;
        return _wcsicmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    return entries;
}

}  // namespace qvevl
