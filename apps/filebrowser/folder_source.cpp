// The folder tree's reads of the device's file system: one FindFirstFileW walk per folder.
#include "folder_source.h"

namespace foldernav {
namespace {

// Passes each entry's name and attributes to the visitor during the walk; the name lies in a
// buffer the next entry overwrites, so a visitor must copy what it keeps. DeviceFolders returns
// one static instance.
class DeviceFolderSource : public FolderSource {
public:
    bool List(const std::u16string& folder, const EntryVisitor& visit) override {
        // The top level already ends in a backslash: "\" gives "\*", while "\NAND" gives
        // "\NAND\*".
        std::u16string pattern = folder == u"\\" ? u"\\*" : folder + u"\\*";
        WIN32_FIND_DATAW entry;
        HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE)
            return false;
        do {
            visit(entry.cFileName, entry.dwFileAttributes);
        } while (FindNextFileW(search, &entry));
        FindClose(search);
        return true;
    }

    DWORD Attributes(const std::u16string& path) override {
        return GetFileAttributesW(path.c_str());
    }
};

}  // namespace

FolderSource& DeviceFolders() {
    static DeviceFolderSource source;
    return source;
}

}  // namespace foldernav
