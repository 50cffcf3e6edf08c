// Calls on files by name: DeleteFileW, MoveFileW, DeleteAndRenameFile, CopyFileW and the
// attribute pair.
#include "errno_map.h"
#include "file_attributes.h"

#include "kernel/device_path.h"
#include "kernel/files_in_use.h"
#include "kernel/guarded_call.h"

#include <errhandlingapi.h>
#include <fileapi.h>
#include <nemar/utf.h>
#include <winerror.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace nemar::kernel {

namespace {

// An entry that must exist: its host path and stat. Sets the last error when it does not.
bool StatExisting(LPCWSTR name, std::string& hostPath, struct stat& info) {
    if (!name)
        return FailWith(ERROR_INVALID_PARAMETER);
    if (DWORD error = MapExistingDevicePath(name, hostPath))
        return FailWith(error);
    if (stat(hostPath.c_str(), &info) != 0)
        return FailWithErrno();
    return true;
}

std::string ParentOf(const std::string& hostPath) {
    return hostPath.substr(0, hostPath.find_last_of('/'));
}

// rename that never replaces an existing entry; EEXIST when the target exists.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A host file system without RENAME_NOREPLACE: check, then rename.
    struct stat info{};
    if (lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return rename(from.c_str(), to.c_str());
}

struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0)
            close(fd);
    }
};

// Writes all of source's bytes to target from their current positions.
bool CopyBytes(int source, int target) {
    auto buffer = std::make_unique<unsigned char[]>(64 * 1024);
    for (;;) {
        ssize_t n = read(source, buffer.get(), 64 * 1024);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(target, buffer.get() + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                if (w == 0)
                    errno = ENOSPC;
                return false;
            }
            done += w;
        }
    }
}

// Copies the file at from into a new temporary file beside to, then renames it over to: a
// target that exists stays whole until the copy is complete. replace false keeps an existing
// target (EEXIST). Returns 0 or an ERROR_* code.
DWORD CopyHostFile(const std::string& from, const struct stat& fromInfo, const std::string& to,
                   bool replace) {
    int sourceFd = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (sourceFd < 0)
        return ErrorFromErrno(errno);
    FdCloser source{sourceFd};
    std::string temporary = ParentOf(to) + "/.nemar-copy-XXXXXX";
    int targetFd = mkostemp(temporary.data(), O_CLOEXEC);
    if (targetFd < 0)
        return ErrorFromErrno(errno);
    FdCloser target{targetFd};
    DWORD error = ERROR_SUCCESS;
    if (!CopyBytes(sourceFd, targetFd) || fsync(targetFd) != 0) {
        error = ErrorFromErrno(errno);
    } else {
        CopyStoredAttributes(from, targetFd);
        const timespec times[2] = {fromInfo.st_atim, fromInfo.st_mtim};
        futimens(targetFd, times);
        fchmod(targetFd, fromInfo.st_mode & 07777);
        int renamed = replace ? rename(temporary.c_str(), to.c_str())
                              : RenameNoReplace(temporary, to);
        if (renamed == 0)
            return ERROR_SUCCESS;
        error = errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno);
    }
    unlink(temporary.c_str());
    return error;
}

BOOL MoveEntry(LPCWSTR existingName, LPCWSTR newName) {
    std::string from;
    struct stat info{};
    if (!StatExisting(existingName, from, info))
        return FALSE;
    if (!newName)
        return FailWith(ERROR_INVALID_PARAMETER);
    if (IsVolumeFolder(from))
        return FailWith(ERROR_ACCESS_DENIED);
    MappedPath target;
    if (DWORD error = MapDevicePath(newName, target))
        return FailWith(error);
    std::string to = target.hostPath;
    if (target.exists) {
        // The same entry under another case of its name is a rename; anything else is taken.
        if (to != from)
            return FailWith(ERROR_ALREADY_EXISTS);
        std::u16string_view wanted(newName);
        std::size_t slash = wanted.find_last_of(u"\\/");
        std::u16string_view last = slash == std::u16string_view::npos ? wanted
                                                                       : wanted.substr(slash + 1);
        to = ParentOf(from) + "/" + Utf16ToUtf8(last);
        if (to == from)
            return TRUE;
        return rename(from.c_str(), to.c_str()) == 0 ? TRUE : FailWithErrno();
    }
    if (RenameNoReplace(from, to) == 0)
        return TRUE;
    if (errno == EEXIST)
        return FailWith(ERROR_ALREADY_EXISTS);
    if (errno != EXDEV || S_ISDIR(info.st_mode))
        return FailWithErrno();
    // Another volume on the host: a file moves as copy, then delete.
    if (DWORD error = CopyHostFile(from, info, to, false))
        return FailWith(error == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : error);
    return unlink(from.c_str()) == 0 ? TRUE : FailWithErrno();
}

BOOL CopyEntry(LPCWSTR existingName, LPCWSTR newName, BOOL failIfExists) {
    std::string from;
    struct stat info{};
    if (!StatExisting(existingName, from, info))
        return FALSE;
    if (S_ISDIR(info.st_mode))
        return FailWith(ERROR_ACCESS_DENIED);
    if (!newName)
        return FailWith(ERROR_INVALID_PARAMETER);
    MappedPath target;
    if (DWORD error = MapDevicePath(newName, target))
        return FailWith(error);
    if (target.exists) {
        if (failIfExists)
            return FailWith(ERROR_FILE_EXISTS);
        struct stat targetInfo{};
        if (stat(target.hostPath.c_str(), &targetInfo) != 0)
            return FailWithErrno();
        if (S_ISDIR(targetInfo.st_mode) || IsReadOnlyFile(targetInfo))
            return FailWith(ERROR_ACCESS_DENIED);
    }
    if (DWORD error = CopyHostFile(from, info, target.hostPath, !failIfExists))
        return FailWith(error);
    return TRUE;
}

}  // namespace

}  // namespace nemar::kernel

using namespace nemar::kernel;

BOOL DeleteFileW(LPCWSTR fileName) {
    return Guarded(FALSE, [&]() -> BOOL {
        std::string hostPath;
        struct stat info{};
        if (!StatExisting(fileName, hostPath, info))
            return FALSE;
        if (S_ISDIR(info.st_mode) || IsReadOnlyFile(info))
            return FailWith(ERROR_ACCESS_DENIED);
        // A file a media source plays is open without delete sharing on the device.
        if (nemar::IsFileInUse(hostPath))
            return FailWith(ERROR_SHARING_VIOLATION);
        return unlink(hostPath.c_str()) == 0 ? TRUE : FailWithErrno();
    });
}

BOOL MoveFileW(LPCWSTR existingName, LPCWSTR newName) {
    return Guarded(FALSE, [&]() -> BOOL { return MoveEntry(existingName, newName); });
}

BOOL DeleteAndRenameFile(LPCWSTR destFile, LPCWSTR sourceFile) {
    return Guarded(FALSE, [&]() -> BOOL {
        std::string to, from;
        struct stat toInfo{}, fromInfo{};
        if (!StatExisting(destFile, to, toInfo) || !StatExisting(sourceFile, from, fromInfo))
            return FALSE;
        if (S_ISDIR(toInfo.st_mode) || S_ISDIR(fromInfo.st_mode) || IsReadOnlyFile(toInfo))
            return FailWith(ERROR_ACCESS_DENIED);
        if (toInfo.st_dev != fromInfo.st_dev)
            return FailWith(ERROR_NOT_SAME_DEVICE);
        if (rename(from.c_str(), to.c_str()) != 0)
            return FailWithErrno();
        // The rename is only lasting once the folder holding it is written out.
        if (int folder = open(ParentOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
            fsync(folder);
            close(folder);
        }
        return TRUE;
    });
}

BOOL CopyFileW(LPCWSTR existingName, LPCWSTR newName, BOOL failIfExists) {
    return Guarded(FALSE, [&]() -> BOOL { return CopyEntry(existingName, newName, failIfExists); });
}

DWORD GetFileAttributesW(LPCWSTR fileName) {
    return Guarded(INVALID_FILE_ATTRIBUTES, [&]() -> DWORD {
        std::string hostPath;
        struct stat info{};
        if (!StatExisting(fileName, hostPath, info))
            return INVALID_FILE_ATTRIBUTES;
        return AttributesOf(hostPath, info);
    });
}

BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes) {
    return Guarded(FALSE, [&]() -> BOOL {
        std::string hostPath;
        struct stat info{};
        if (!StatExisting(fileName, hostPath, info))
            return FALSE;
        if (DWORD error = StoreAttributes(hostPath, info, attributes))
            return FailWith(error);
        return TRUE;
    });
}
