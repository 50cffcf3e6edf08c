// FindFirstFileW / FindFirstFileExW / FindNextFileW / FindClose. A search reads the folder's
// matching names once, at FindFirstFile, in the order of their case-folded names; each entry's
// attributes, times and size are read when it is handed out, and an entry that has gone by
// then is passed over. The search keeps its folder open, so each entry costs one statx and one
// attribute read by name relative to it, not a walk of the whole host path per call; the device
// clock's offset for the times is read once, when the search starts.
#include "errno_map.h"
#include "file_attributes.h"
#include "file_times.h"
#include "find_pattern.h"

#include "kernel/device_clock.h"
#include "kernel/device_path.h"
#include "kernel/guarded_call.h"
#include "kernel/kernel_object.h"

#include <errhandlingapi.h>
#include <fileapi.h>
#include <nemar/utf.h>
#include <winerror.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace nemar::kernel {

namespace {

struct FoundName {
    std::u16string folded;  // sort key
    std::string hostName;
};

// The fields of a stat that the find data is made of.
struct stat StatOf(const struct statx& extended) {
    struct stat info {};
    info.st_mode = extended.stx_mode;
    info.st_size = static_cast<off_t>(extended.stx_size);
    info.st_atim = {static_cast<time_t>(extended.stx_atime.tv_sec),
                    static_cast<long>(extended.stx_atime.tv_nsec)};
    info.st_mtim = {static_cast<time_t>(extended.stx_mtime.tv_sec),
                    static_cast<long>(extended.stx_mtime.tv_nsec)};
    return info;
}

class FindObject : public KernelObject {
public:
    FindObject(std::string folder, std::vector<FoundName> names, bool onlyDirectories)
        : KernelObject(ObjectKind::Find),
          m_folder(std::move(folder)),
          m_folderFd(open(m_folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)),
          m_clockOffset(DeviceClockOffsetTicks()),
          m_names(std::move(names)),
          m_onlyDirectories(onlyDirectories) {}
    ~FindObject() override {
        if (m_folderFd >= 0)
            close(m_folderFd);
    }
    FindObject(const FindObject&) = delete;
    FindObject& operator=(const FindObject&) = delete;

    // Fills the next entry that still exists; false when none is left.
    bool Next(WIN32_FIND_DATAW& data) {
        std::lock_guard lock(m_mutex);
        while (m_next < m_names.size()) {
            const std::string& name = m_names[m_next++].hostName;
            if (Fill(m_folder + "/" + name, name, data))
                return true;
        }
        return false;
    }

private:
    bool Fill(const std::string& hostPath, const std::string& name, WIN32_FIND_DATAW& data) const {
        // Without the open folder (it went away, or cannot be opened) entries are read by path.
        const bool relative = m_folderFd >= 0;
        struct statx extended {};
        if (statx(relative ? m_folderFd : AT_FDCWD, relative ? name.c_str() : hostPath.c_str(), 0,
                  STATX_BASIC_STATS | STATX_BTIME, &extended) != 0)
            return false;
        const struct stat info = StatOf(extended);
        if (m_onlyDirectories && !S_ISDIR(info.st_mode))
            return false;
        std::memset(&data, 0, sizeof data);
        data.dwFileAttributes =
            AttributesFrom(StoredAttributesAt(m_folderFd, name.c_str(), hostPath), hostPath, info);
        data.ftCreationTime = DeviceFileTime(BirthOrWriteTime(extended), m_clockOffset);
        data.ftLastAccessTime = DeviceFileTime(info.st_atim, m_clockOffset);
        data.ftLastWriteTime = DeviceFileTime(info.st_mtim, m_clockOffset);
        if (!S_ISDIR(info.st_mode)) {
            const auto size = static_cast<std::uint64_t>(info.st_size);
            data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
            data.nFileSizeLow = static_cast<DWORD>(size);
        }
        std::u16string wide = Utf8ToUtf16(name);
        const std::size_t length = std::min<std::size_t>(wide.size(), MAX_PATH - 1);
        std::copy_n(wide.data(), length, data.cFileName);
        return true;
    }

    std::mutex m_mutex;
    std::string m_folder;
    int m_folderFd;
    // The device clock's offset when the search started: reading it costs a look at the clock
    // file, and a listing shows all its times on one clock, as it shows one set of names.
    std::int64_t m_clockOffset;
    std::vector<FoundName> m_names;
    std::size_t m_next = 0;
    bool m_onlyDirectories;
};

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// The names in folder that match the case-folded pattern, sorted.
std::vector<FoundName> ListMatches(const std::string& folder, std::u16string_view pattern) {
    std::vector<FoundName> names;
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return names;
    while (dirent* entry = readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::u16string folded = FoldCase(Utf8ToUtf16(name));
        if (MatchesFindPattern(pattern, folded))
            names.push_back({std::move(folded), std::string(name)});
    }
    std::sort(names.begin(), names.end(), [](const FoundName& a, const FoundName& b) {
        return a.folded != b.folded ? a.folded < b.folded : a.hostName < b.hostName;
    });
    return names;
}

HANDLE FailHandle(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

HANDLE StartFind(std::u16string_view fileName, WIN32_FIND_DATAW* data, bool onlyDirectories) {
    const std::size_t slash = fileName.find_last_of(u"\\/");
    const std::u16string_view pattern =
        slash == std::u16string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::u16string_view folderPart =
        slash == std::u16string_view::npos ? std::u16string_view() : fileName.substr(0, slash);
    if (pattern.empty())
        return FailHandle(ERROR_FILE_NOT_FOUND);

    std::string folder;
    DWORD error = MapExistingDevicePath(folderPart.empty() ? u"\\" : folderPart, folder);
    struct stat folderInfo {};
    if (error == ERROR_FILE_NOT_FOUND ||
        (error == ERROR_SUCCESS &&
         (stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode))))
        return FailHandle(ERROR_PATH_NOT_FOUND);
    if (error)
        return FailHandle(error);

    std::vector<FoundName> names;
    const bool wildcards = HasWildcards(pattern);
    if (wildcards) {
        for (char16_t c : pattern)
            if (c < 0x20 || std::u16string_view(u"<>:\"|").find(c) != std::u16string_view::npos)
                return FailHandle(ERROR_INVALID_NAME);
        names = ListMatches(folder, FoldCase(pattern));
    } else {
        // A plain name: one lookup instead of a scan of the folder.
        MappedPath mapped;
        if (DWORD nameError = MapDevicePath(fileName, mapped))
            return FailHandle(nameError);
        if (mapped.exists) {
            std::string name = mapped.hostPath.substr(mapped.hostPath.find_last_of('/') + 1);
            names.push_back({u"", std::move(name)});
            folder = mapped.hostPath.substr(0, mapped.hostPath.find_last_of('/'));
        }
    }

    auto find = std::make_shared<FindObject>(std::move(folder), std::move(names), onlyDirectories);
    if (!find->Next(*data))
        return FailHandle(wildcards ? ERROR_NO_MORE_FILES : ERROR_FILE_NOT_FOUND);
    HANDLE handle = InsertHandle(std::move(find));
    return handle ? handle : INVALID_HANDLE_VALUE;
}

}  // namespace

}  // namespace nemar::kernel

using namespace nemar::kernel;

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData) {
    return Guarded(INVALID_HANDLE_VALUE, [&]() -> HANDLE {
        if (!fileName || !findData)
            return FailHandle(ERROR_INVALID_PARAMETER);
        return StartFind(fileName, findData, false);
    });
}

HANDLE FindFirstFileExW(LPCWSTR fileName, FINDEX_INFO_LEVELS infoLevel, LPVOID findData,
                        FINDEX_SEARCH_OPS searchOp, LPVOID searchFilter, DWORD additionalFlags) {
    return Guarded(INVALID_HANDLE_VALUE, [&]() -> HANDLE {
        if (!fileName || !findData || infoLevel != FindExInfoStandard || searchFilter)
            return FailHandle(ERROR_INVALID_PARAMETER);
        if (searchOp != FindExSearchNameMatch && searchOp != FindExSearchLimitToDirectories)
            return FailHandle(ERROR_NOT_SUPPORTED);
        return StartFind(fileName, static_cast<WIN32_FIND_DATAW*>(findData),
                         searchOp == FindExSearchLimitToDirectories);
    });
}

BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData) {
    return Guarded(FALSE, [&]() -> BOOL {
        auto find = ReferenceHandleAs<FindObject>(findFile, ObjectKind::Find);
        if (!find)
            return FALSE;
        if (!findData)
            return FailWith(ERROR_INVALID_PARAMETER);
        return find->Next(*findData) ? TRUE : FailWith(ERROR_NO_MORE_FILES);
    });
}

BOOL FindClose(HANDLE findFile) {
    if (!ReferenceHandleAs<FindObject>(findFile, ObjectKind::Find))
        return FALSE;
    return RemoveHandle(findFile) ? TRUE : FALSE;
}
