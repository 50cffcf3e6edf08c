// File attributes over host permissions and an extended attribute (see file_attributes.h).
#include "file_attributes.h"

#include "errno_map.h"

#include <fileapi.h>
#include <nemar/device_env.h>
#include <nemar/trace.h>
#include <nemar/utf.h>
#include <winerror.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <optional>

NEMAR_TRACE_CHANNEL(file);

namespace nemar::kernel {

namespace {

constexpr const char* kAttributeName = "user.nemar.attributes";

// The stored bits as four little-endian bytes; nullopt when none are stored.
std::optional<DWORD> ReadStored(const std::string& hostPath) {
    unsigned char bytes[4];
    ssize_t size = getxattr(hostPath.c_str(), kAttributeName, bytes, sizeof bytes);
    if (size != sizeof bytes)
        return std::nullopt;
    DWORD value = bytes[0] | (DWORD{bytes[1]} << 8) | (DWORD{bytes[2]} << 16) |
                  (DWORD{bytes[3]} << 24);
    return value & kStoredAttributes;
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

DWORD AttributesOf(const std::string& hostPath, const struct stat& info) {
    const bool folder = S_ISDIR(info.st_mode);
    DWORD attributes = ReadStored(hostPath).value_or(folder ? 0 : FILE_ATTRIBUTE_ARCHIVE);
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
