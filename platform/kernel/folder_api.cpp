// Folders and volumes: CreateDirectoryW, RemoveDirectoryW and GetDiskFreeSpaceExW.
#include "errno_map.h"
#include "file_attributes.h"

#include "kernel/device_path.h"
#include "kernel/guarded_call.h"

#include <errhandlingapi.h>
#include <fileapi.h>
#include <nemar/device_env.h>
#include <winerror.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

using namespace nemar;
using namespace nemar::kernel;

// Makes one level only: mkdir fails when the parent folder is missing. The security argument is
// not used, and the process umask narrows the 0777 mode.
BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES security) {
    return Guarded(FALSE, [&]() -> BOOL {
        if (!pathName)
            return FailWith(ERROR_INVALID_PARAMETER);
        MappedPath mapped;
        if (DWORD error = MapDevicePath(pathName, mapped))
            return FailWith(error);
        // Another thread or process can still create the name after this check; mkdir then fails
        // and errno supplies the error.
        if (mapped.exists)
            return FailWith(ERROR_ALREADY_EXISTS);
        if (mkdir(mapped.hostPath.c_str(), 0777) != 0)
            return FailWithErrno();
        return TRUE;
    });
}

BOOL RemoveDirectoryW(LPCWSTR pathName) {
    return Guarded(FALSE, [&]() -> BOOL {
        if (!pathName)
            return FailWith(ERROR_INVALID_PARAMETER);
        std::string hostPath;
        if (DWORD error = MapExistingDevicePath(pathName, hostPath))
            return FailWith(error);
        struct stat info{};
        if (stat(hostPath.c_str(), &info) != 0)
            return FailWithErrno();
        if (!S_ISDIR(info.st_mode))
            return FailWith(ERROR_DIRECTORY);
        // The root and the volume folders are the device's own; a card folder goes away only
        // when the card is taken out.
        MappedPath root;
        // Compares mapped host paths rather than pathName, so every spelling that maps to the
        // root's host path is refused.
        if (MapDevicePath(u"\\", root) == ERROR_SUCCESS && root.hostPath == hostPath)
            return FailWith(ERROR_ACCESS_DENIED);
        if (IsVolumeFolder(hostPath))
            return FailWith(ERROR_ACCESS_DENIED);
        // rmdir removes only an empty folder. POSIX lets it report a non-empty one as EEXIST,
        // which from mkdir means the name is taken, so that case is translated here.
        if (rmdir(hostPath.c_str()) != 0)
            return FailWith(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : ErrorFromErrno(errno));
        return TRUE;
    });
}

BOOL GetDiskFreeSpaceExW(LPCWSTR directoryName, PULARGE_INTEGER freeBytesAvailableToCaller,
                         PULARGE_INTEGER totalNumberOfBytes,
                         PULARGE_INTEGER totalNumberOfFreeBytes) {
    return Guarded(FALSE, [&]() -> BOOL {
        std::string hostPath;
        // A null name asks about the root.
        if (DWORD error = MapExistingDevicePath(directoryName ? directoryName : u"\\", hostPath))
            return FailWith(error);
        struct statvfs volume{};
        if (statvfs(hostPath.c_str(), &volume) != 0)
            return FailWithErrno();
        // statvfs counts blocks in f_frsize units; f_bsize stands in when that is zero. With a
        // unit of 4096, 1000 blocks give 4096000 bytes.
        const ULONGLONG unit = volume.f_frsize ? volume.f_frsize : volume.f_bsize;
        // Each output is optional. f_bavail leaves out blocks reserved for privileged users, so it
        // can be below f_bfree. Widening before the multiplication keeps large volumes from
        // overflowing 32 bits.
        if (freeBytesAvailableToCaller)
            freeBytesAvailableToCaller->QuadPart = ULONGLONG{volume.f_bavail} * unit;
        if (totalNumberOfBytes)
            totalNumberOfBytes->QuadPart = ULONGLONG{volume.f_blocks} * unit;
        if (totalNumberOfFreeBytes)
            totalNumberOfFreeBytes->QuadPart = ULONGLONG{volume.f_bfree} * unit;
        return TRUE;
    });
}
