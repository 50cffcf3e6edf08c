// File handles: CreateFileW and the calls on an open file (read, write, position, size, flush,
// end of file, times). Names are mapped by device_path, attributes by file_attributes; stream
// device names ("BTN1:") go to the devices area's drivers.
#include "errno_map.h"
#include "file_attributes.h"
#include "file_object.h"
#include "file_times.h"

#include "devices/stream_driver_open.h"
#include "kernel/device_path.h"
#include "kernel/guarded_call.h"

#include <errhandlingapi.h>
#include <fileapi.h>
#include <nemar/trace.h>
#include <winerror.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>

// Opens files in two stages: OpenFile maps the device name and picks OpenExisting or CreateNew,
// then wraps the resulting descriptor in a FileObject behind a handle. The calls on an open file
// turn the handle back into that object, check the access it was opened with where they need it,
// and work on the host descriptor. The file position lives in the descriptor, so reads, writes,
// SetFilePointer and SetEndOfFile all share it. Host failures pass through errno_map to become the
// last error.
NEMAR_TRACE_CHANNEL(file);

namespace nemar::kernel {

// The object owns the descriptor, which stays open until the last shared reference is gone.
FileObject::~FileObject() {
    close(m_fd);
}

namespace {

struct OpenRequest {
    bool canRead;
    bool canWrite;
    DWORD shareMode;
    DWORD disposition;
    DWORD flagsAndAttributes;
};

HANDLE FailHandle(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

int HostOpenFlags(const OpenRequest& request) {
    int flags = O_CLOEXEC;
    if (request.canWrite)
        flags |= request.canRead ? O_RDWR : O_WRONLY;
    else
        flags |= O_RDONLY;  // also for access 0: the handle then only tells size and times
    // O_DSYNC makes each write wait until its data has reached the storage.
    if (request.flagsAndAttributes & FILE_FLAG_WRITE_THROUGH)
        flags |= O_DSYNC;
    return flags;
}

// The attribute bits a new file keeps from flagsAndAttributes: ARCHIVE always, as the device's
// FAT sets it on every file it creates.
DWORD NewFileAttributes(DWORD flagsAndAttributes) {
    return (flagsAndAttributes & kStoredAttributes) | FILE_ATTRIBUTE_ARCHIVE;
}

// Gives a file created or replaced by CreateFileW its attributes; the default (ARCHIVE only)
// needs nothing stored.
void ApplyNewFileAttributes(const std::string& hostPath, int fd, DWORD flagsAndAttributes) {
    DWORD attributes = NewFileAttributes(flagsAndAttributes);
    if (attributes == FILE_ATTRIBUTE_ARCHIVE)
        return;
    // The mode read here lets StoreAttributes work out the new permission bits. If fstat fails,
    // the file stays open with the default attributes.
    struct stat info{};
    if (fstat(fd, &info) == 0)
        StoreAttributes(hostPath, info, attributes);
}

// Opens an entry that exists. Sets the last error the device leaves on success.
int OpenExisting(const std::string& hostPath, const OpenRequest& request) {
    struct stat info{};
    // The entry can vanish after the name was mapped; ENOENT then becomes ERROR_FILE_NOT_FOUND.
    // The comma expressions set the last error and yield -1.
    if (stat(hostPath.c_str(), &info) != 0)
        return FailWithErrno(), -1;
    if (S_ISDIR(info.st_mode))
        return FailWith(ERROR_ACCESS_DENIED), -1;
    if (request.disposition == CREATE_NEW)
        return FailWith(ERROR_FILE_EXISTS), -1;
    const bool truncate =
        request.disposition == CREATE_ALWAYS || request.disposition == TRUNCATE_EXISTING;
    // Tested before anything is truncated, so a refused call leaves the contents intact. The host
    // alone would not do: a privileged process may write whatever the mode bits say.
    if ((request.canWrite || truncate) && IsReadOnlyFile(info))
        return FailWith(ERROR_ACCESS_DENIED), -1;
    // A handle opened without write access still truncates: do it by name first.
    if (truncate && !request.canWrite && ::truncate(hostPath.c_str(), 0) != 0)
        return FailWithErrno(), -1;
    // The result of O_TRUNC together with O_RDONLY is unspecified, so the flag is used only when
    // the descriptor can write.
    const int truncateFlag = truncate && request.canWrite ? O_TRUNC : 0;
    int fd = open(hostPath.c_str(), HostOpenFlags(request) | truncateFlag);
    if (fd < 0)
        return FailWithErrno(), -1;
    if (request.disposition == CREATE_ALWAYS) {
        // ApplyNewFileAttributes stores nothing for the default, so without this step a replaced
        // file would keep its old attributes.
        ClearStoredAttributes(fd);
        ApplyNewFileAttributes(hostPath, fd, request.flagsAndAttributes);
    }
    const bool reportExisting =
        request.disposition == CREATE_ALWAYS || request.disposition == OPEN_ALWAYS;
    SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return fd;
}

// Creates a file that did not exist. -1 with errno EEXIST when it appeared meanwhile.
int CreateNew(const std::string& hostPath, const OpenRequest& request) {
    // O_EXCL makes the existence check and the creation one step, so a file made by another
    // process is never taken for a new one.
    int fd = open(hostPath.c_str(), HostOpenFlags(request) | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
        if (errno != EEXIST)
            FailWithErrno();
        return -1;
    }
    // Done after the open on purpose: READONLY removes the write bits from the file, but this
    // descriptor keeps the access it was opened with.
    ApplyNewFileAttributes(hostPath, fd, request.flagsAndAttributes);
    SetLastError(ERROR_SUCCESS);
    return fd;
}

HANDLE OpenFile(std::u16string_view name, const OpenRequest& request) {
    if (request.disposition < CREATE_NEW || request.disposition > TRUNCATE_EXISTING)
        return FailHandle(ERROR_INVALID_PARAMETER);
    // Because of this check, the truncation by name in OpenExisting is reached only for
    // CREATE_ALWAYS without write access.
    if (request.disposition == TRUNCATE_EXISTING && !request.canWrite)
        return FailHandle(ERROR_INVALID_PARAMETER);
    // Two rounds: a file that another process creates between the lookup and the create is
    // then opened as an existing one.
    for (int round = 0; round < 2; ++round) {
        MappedPath mapped;
        if (DWORD error = MapDevicePath(name, mapped))
            return FailHandle(error);
        int fd;
        if (mapped.exists) {
            fd = OpenExisting(mapped.hostPath, request);
        } else {
            if (request.disposition == OPEN_EXISTING || request.disposition == TRUNCATE_EXISTING)
                return FailHandle(ERROR_FILE_NOT_FOUND);
            fd = CreateNew(mapped.hostPath, request);
            // errno is still the one from open here, since CreateNew makes no further call for
            // EEXIST. In the next round CREATE_NEW then fails with ERROR_FILE_EXISTS, while
            // OPEN_ALWAYS opens the file.
            if (fd < 0 && errno == EEXIST)
                continue;
        }
        if (fd < 0)
            return INVALID_HANDLE_VALUE;
        // Saved because inserting the handle may change the last error, which tells the caller
        // whether the file already existed.
        DWORD lastError = GetLastError();
        HANDLE handle = InsertHandle(std::make_shared<FileObject>(
            fd, request.canRead, request.canWrite, request.shareMode, mapped.hostPath));
        if (!handle)
            return INVALID_HANDLE_VALUE;  // the object closed the descriptor
        SetLastError(lastError);
        return handle;
    }
    // Reached when both rounds end in EEXIST. A dangling link does this: the mapping reports no
    // existing file, yet O_EXCL refuses the name.
    return FailHandle(ERROR_SHARING_VIOLATION);
}

// The returned reference keeps the descriptor open for the whole call, even if another thread
// closes the handle meanwhile.
std::shared_ptr<FileObject> ReferenceFile(HANDLE file) {
    return ReferenceHandleAs<FileObject>(file, ObjectKind::File);
}

BOOL RefuseOverlapped() {
    NEMAR_FIXME("overlapped I/O is not provided");
    return FailWith(ERROR_NOT_SUPPORTED);
}

}  // namespace

}  // namespace nemar::kernel

using namespace nemar::kernel;

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES security, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile) {
    return Guarded(INVALID_HANDLE_VALUE, [&]() -> HANDLE {
        if (!fileName)
            return FailHandle(ERROR_INVALID_PARAMETER);
        std::u16string_view name(fileName);
        const bool all = (desiredAccess & GENERIC_ALL) != 0;
        // Must come before the path mapping, which rejects ':' in a name with ERROR_INVALID_NAME.
        if (nemar::devices::IsStreamDriverName(name))
            return nemar::devices::OpenStreamDriver(name, desiredAccess, shareMode,
                                                    creationDisposition);
        // Without a generic read or write bit both flags are false: ReadFile and WriteFile then
        // refuse the handle, while size and time queries still work.
        OpenRequest request{all || (desiredAccess & GENERIC_READ) != 0,
                            all || (desiredAccess & GENERIC_WRITE) != 0, shareMode,
                            creationDisposition, flagsAndAttributes};
        return OpenFile(name, request);
    });
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
    // Cleared first so that every early failure reports zero bytes.
    if (read)
        *read = 0;
    if (overlapped)
        return RefuseOverlapped();
    auto object = ReferenceFile(file);
    if (!object)
        return FALSE;
    if (!object->CanRead())
        return FailWith(ERROR_ACCESS_DENIED);
    if (!buffer && toRead != 0)
        return FailWith(ERROR_INVALID_PARAMETER);
    auto* bytes = static_cast<unsigned char*>(buffer);
    DWORD done = 0;
    // The host may return fewer bytes than asked, so the loop goes on until the request is filled
    // or the file ends. With 60 bytes left and 100 requested, it reads 60, then gets 0, and the
    // call succeeds with a count of 60. At the end of the file it succeeds with 0.
    while (done < toRead) {
        ssize_t n = ::read(object->Fd(), bytes + done, toRead - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Bytes read before the error are still reported, as the file position has moved past
            // them.
            if (read)
                *read = done;
            return FailWithErrno();
        }
        if (n == 0)
            break;  // end of file
        done += static_cast<DWORD>(n);
    }
    if (read)
        *read = done;
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
               LPOVERLAPPED overlapped) {
    if (written)
        *written = 0;
    if (overlapped)
        return RefuseOverlapped();
    auto object = ReferenceFile(file);
    if (!object)
        return FALSE;
    if (!object->CanWrite())
        return FailWith(ERROR_ACCESS_DENIED);
    if (!buffer && toWrite != 0)
        return FailWith(ERROR_INVALID_PARAMETER);
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    DWORD done = 0;
    while (done < toWrite) {
        ssize_t n = ::write(object->Fd(), bytes + done, toWrite - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a full disk; retrying it could loop forever.
        if (n <= 0) {
            if (written)
                *written = done;
            return n == 0 ? FailWith(ERROR_DISK_FULL) : FailWithErrno();
        }
        done += static_cast<DWORD>(n);
    }
    if (written)
        *written = done;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
    static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    auto object = ReferenceFile(file);
    if (!object)
        return INVALID_SET_FILE_POINTER;
    // Keeps the index into kWhence in range; the table follows the order FILE_BEGIN, FILE_CURRENT,
    // FILE_END.
    if (moveMethod > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // A distance of -1 without a high part moves one byte back. With a high part of 0 the same
    // bits are the unsigned low half, so the offset is 4294967295.
    std::int64_t offset = distance;  // sign-extended without a high part
    if (distanceHigh)
        offset = static_cast<std::int64_t>((static_cast<std::uint64_t>(
                                                static_cast<std::uint32_t>(*distanceHigh))
                                            << 32) |
                                           static_cast<std::uint32_t>(distance));
    const int fd = object->Fd();
    const off_t before = lseek(fd, 0, SEEK_CUR);
    const off_t after = lseek(fd, static_cast<off_t>(offset), kWhence[moveMethod]);
    if (after < 0) {
        // The host refuses a position before the start (EINVAL) and leaves the old one.
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    // A position such as 4294967296 does not fit the 32-bit result. The old position is restored
    // so that the failed call moves nothing.
    if (!distanceHigh && after > std::numeric_limits<std::uint32_t>::max()) {
        lseek(fd, before, SEEK_SET);
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(after) >> 32);
    // A low half of 0xFFFFFFFF equals INVALID_SET_FILE_POINTER, so only the last error tells
    // success from failure.
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(after);
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    auto object = ReferenceFile(file);
    if (!object)
        return INVALID_FILE_SIZE;
    struct stat info{};
    if (fstat(object->Fd(), &info) != 0) {
        FailWithErrno();
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // A size of 4294967301 gives a high part of 1 and returns 5. As with SetFilePointer, NO_ERROR
    // marks a returned 0xFFFFFFFF as a real size.
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(size);
}

BOOL FlushFileBuffers(HANDLE file) {
    auto object = ReferenceFile(file);
    if (!object)
        return FALSE;
    if (!object->CanWrite())
        return FailWith(ERROR_ACCESS_DENIED);
    return fsync(object->Fd()) == 0 ? TRUE : FailWithErrno();
}

BOOL SetEndOfFile(HANDLE file) {
    auto object = ReferenceFile(file);
    if (!object)
        return FALSE;
    if (!object->CanWrite())
        return FailWith(ERROR_ACCESS_DENIED);
    // The current position becomes the size, in either direction: at position 10 in a 4-byte file,
    // the file grows to 10 bytes and the added ones read as zero.
    off_t position = lseek(object->Fd(), 0, SEEK_CUR);
    if (position < 0 || ftruncate(object->Fd(), position) != 0)
        return FailWithErrno();
    return TRUE;
}

BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
    auto object = ReferenceFile(file);
    if (!object)
        return FALSE;
    // Times come from the descriptor, so they belong to the open file even if its name has since
    // changed.
    struct stat info{};
    if (fstat(object->Fd(), &info) != 0)
        return FailWithErrno();
    if (creation)
        *creation = DeviceFileTime(HostCreationTime(object->Fd(), "", AT_EMPTY_PATH, info));
    if (lastAccess)
        *lastAccess = DeviceFileTime(info.st_atim);
    if (lastWrite)
        *lastWrite = DeviceFileTime(info.st_mtim);
    return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                 const FILETIME* lastWrite) {
    auto object = ReferenceFile(file);
    if (!object)
        return FALSE;
    if (!object->CanWrite())
        return FailWith(ERROR_ACCESS_DENIED);
    timespec times[2];
    // UTIME_OMIT leaves a time untouched, so a null pointer keeps the current value. Index 0 is
    // the access time and index 1 the write time, as futimens expects.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_nsec = UTIME_OMIT;
    if (lastAccess)
        times[0] = HostFileTime(*lastAccess);
    if (lastWrite)
        times[1] = HostFileTime(*lastWrite);
    return futimens(object->Fd(), times) == 0 ? TRUE : FailWithErrno();
}
