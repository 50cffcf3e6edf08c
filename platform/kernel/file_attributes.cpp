// File attributes over host permissions and an extended attribute (see file_attributes.h).
#include "file_attributes.h"

#include "errno_map.h"

#include <fileapi.h>
#include <nemar/device_env.h>
#include <nemar/trace.h>
#include <nemar/utf.h>
#include <winerror.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <optional>

NEMAR_TRACE_CHANNEL(file);

namespace nemar::kernel {

namespace {

constexpr const char* kAttributeName = "user.nemar.attributes";

// The stored bits from the attribute's four little-endian bytes; nullopt when none are stored.
std::optional<DWORD> StoredFromBytes(const unsigned char (&bytes)[4], ssize_t size) {
    if (size != sizeof bytes)
        return std::nullopt;
    DWORD value = bytes[0] | (DWORD{bytes[1]} << 8) | (DWORD{bytes[2]} << 16) |
                  (DWORD{bytes[3]} << 24);
    return value & kStoredAttributes;
}

std::optional<DWORD> ReadStored(const std::string& hostPath) {
    unsigned char bytes[4];
    return StoredFromBytes(bytes, getxattr(hostPath.c_str(), kAttributeName, bytes, sizeof bytes));
}

// getxattrat(2) (Linux 6.13): the attribute of a name relative to an open folder. The C
// library does not wrap it yet; the number is the same on every architecture.
#ifndef __NR_getxattrat
#define __NR_getxattrat 464
#endif

struct XattrArgs {
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
};

std::atomic<bool> g_getxattratMissing{false};

// The attribute's size as getxattr returns it, or -1 with errno.
ssize_t GetXattrAt(int dirFd, const char* name, unsigned char (&bytes)[4]) {
    XattrArgs args{reinterpret_cast<std::uintptr_t>(bytes), sizeof bytes, 0};
    return syscall(__NR_getxattrat, dirFd, name, 0, kAttributeName, &args, sizeof args);
}

bool IsVolumeName(std::u16string_view name) {
    std::u16string folded = FoldCase(name);
    if (folded == u"nand" || folded == u"sd card")
        return true;
    if (folded.size() <= 7 || folded.compare(0, 7, u"sd card") != 0)
        return false;
    for (std::size_t i = 7; i < folded.size(); ++i)
        if (folded[i] < u'0' || folded[i] > u'9')
            return false;
    return true;
}

}  // namespace

bool IsVolumeFolder(std::string_view hostPath) {
    std::string root = DeviceRoot();
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    if (root.empty() || hostPath.size() <= root.size() + 1 ||
        hostPath.compare(0, root.size(), root) != 0 || hostPath[root.size()] != '/')
        return false;
    std::string_view name = hostPath.substr(root.size() + 1);
    if (name.find('/') != std::string_view::npos)
        return false;
    return IsVolumeName(Utf8ToUtf16(name));
}

bool IsReadOnlyFile(const struct stat& info) {
    return !S_ISDIR(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

std::optional<DWORD> StoredAttributesAt(int dirFd, const char* name, const std::string& hostPath) {
    if (dirFd >= 0 && !g_getxattratMissing.load(std::memory_order_relaxed)) {
        unsigned char bytes[4];
        const ssize_t size = GetXattrAt(dirFd, name, bytes);
        if (size >= 0 || errno == ENODATA)
            return StoredFromBytes(bytes, size);
        // An older kernel (or a sandbox refusing the call): read by path from now on. Any other
        // failure is retried by path too, so the answer is the path's answer.
        if (errno == ENOSYS)
            g_getxattratMissing.store(true, std::memory_order_relaxed);
    }
    return ReadStored(hostPath);
}

DWORD AttributesOf(const std::string& hostPath, const struct stat& info) {
    return AttributesFrom(ReadStored(hostPath), hostPath, info);
}

DWORD AttributesFrom(std::optional<DWORD> stored, const std::string& hostPath,
                     const struct stat& info) {
    const bool folder = S_ISDIR(info.st_mode);
    DWORD attributes = stored.value_or(folder ? 0 : FILE_ATTRIBUTE_ARCHIVE);
    if (!folder) {
        attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
        if (IsReadOnlyFile(info))
            attributes |= FILE_ATTRIBUTE_READONLY;
    } else {
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
        if (IsVolumeFolder(hostPath))
            attributes |= FILE_ATTRIBUTE_TEMPORARY;
    }
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

DWORD StoreAttributes(const std::string& hostPath, const struct stat& info, DWORD attributes) {
    attributes &= kStoredAttributes;
    if (!S_ISDIR(info.st_mode)) {
        mode_t mode = info.st_mode & 07777;
        mode_t wanted = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~0222) : (mode | S_IWUSR);
        if (wanted != mode && chmod(hostPath.c_str(), wanted) != 0)
            return ErrorFromErrno(errno);
    }
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(attributes), static_cast<unsigned char>(attributes >> 8),
        static_cast<unsigned char>(attributes >> 16), static_cast<unsigned char>(attributes >> 24)};
    if (setxattr(hostPath.c_str(), kAttributeName, bytes, sizeof bytes, 0) != 0) {
        // A host file system without user attributes keeps only the read-only bit.
        NEMAR_WARN("cannot store attributes 0x%x on %s (errno %d)",
                   static_cast<unsigned>(attributes), hostPath.c_str(), errno);
    }
    return ERROR_SUCCESS;
}

void CopyStoredAttributes(const std::string& fromHostPath, int toFd) {
    unsigned char bytes[4];
    ssize_t size = getxattr(fromHostPath.c_str(), kAttributeName, bytes, sizeof bytes);
    if (size == sizeof bytes)
        fsetxattr(toFd, kAttributeName, bytes, sizeof bytes, 0);
}

void ClearStoredAttributes(int fd) {
    fremovexattr(fd, kAttributeName);
}

}  // namespace nemar::kernel
