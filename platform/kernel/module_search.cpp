// The DLL search of LoadLibraryW (see module_search.h).
#include "module_search.h"

#include "kernel/device_path.h"

#include <winerror.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace nemar::kernel {

namespace {

bool HasFolder(std::u16string_view name) {
    return name.find_first_of(u"\\/") != std::u16string_view::npos;
}

// The host path of an existing file (not a folder) at the device path.
bool FindFile(std::u16string_view devicePath, std::string& hostPath) {
    std::string found;
    if (MapExistingDevicePath(devicePath, found) != ERROR_SUCCESS)
        return false;
    // A folder that happens to bear the DLL's name does not count, so the search goes on to the
    // next place.
    struct stat info{};
    if (stat(found.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    // Written only on success; a failed probe leaves the caller's string as it was.
    hostPath = std::move(found);
    return true;
}

}  // namespace

DWORD FindModule(std::u16string_view name, std::u16string_view programFolder,
                 std::string& hostPath) {
    if (name.empty())
        return ERROR_MOD_NOT_FOUND;
    // A name with a slash of either kind is tried exactly once as given: no ".dll" is added and no
    // other folder is searched.
    if (HasFolder(name))
        return FindFile(name, hostPath) ? ERROR_SUCCESS : ERROR_MOD_NOT_FOUND;
    std::u16string fileName(name);
    // "foo" becomes "foo.dll", "foo." becomes "foo", and "foo.cpl" stays as it is.
    if (fileName.find(u'.') == std::u16string::npos)
        fileName += u".dll";
    else if (fileName.back() == u'.')
        fileName.pop_back();  // a trailing dot says "no extension"
    for (std::u16string_view folder : {programFolder, std::u16string_view(u"\\Windows")}) {
        // Skipping an empty folder also keeps back() below from being called on an empty string.
        if (folder.empty())
            continue;
        std::u16string candidate(folder);
        if (candidate.back() != u'\\')
            candidate += u'\\';
        candidate += fileName;
        if (FindFile(candidate, hostPath))
            return ERROR_SUCCESS;
    }
    return ERROR_MOD_NOT_FOUND;
}

std::u16string ProgramFolder() {
    char exe[PATH_MAX];
    // readlink writes no terminator, so the text is bounded by the returned length.
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0)
        return {};
    auto device = HostPathToDevicePath(std::string_view(exe, static_cast<std::size_t>(length)));
    if (!device)
        return {};
    std::size_t slash = device->find_last_of(u'\\');
    // For "\app.exe" the slash is at 0 and substr would give an empty string, which FindModule
    // takes as no program folder; "\" keeps the root searchable.
    return slash == 0 ? u"\\" : device->substr(0, slash);
}

}  // namespace nemar::kernel
