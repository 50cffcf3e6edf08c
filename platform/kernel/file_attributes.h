// File attributes on a host file system. READONLY of a file is its owner-write permission, so
// host tools see it too; HIDDEN, SYSTEM, ARCHIVE (and READONLY of a folder) live in the extended
// attribute "user.nemar.attributes". An entry that never had attributes set reads as the device
// shows a file copied onto its FAT volume: ARCHIVE for a file, nothing for a folder.
#pragma once

#include <windef.h>

#include <optional>
#include <string>
#include <string_view>

struct stat;

namespace nemar::kernel {

// The bits SetFileAttributesW and a new file keep; the rest are computed.
inline constexpr DWORD kStoredAttributes = 0x01 | 0x02 | 0x04 | 0x20;  // RO, hidden, system, archive

// The attributes of an existing entry, given its stat; hostPath decides whether it is a
// volume folder (FILE_ATTRIBUTE_TEMPORARY).
DWORD AttributesOf(const std::string& hostPath, const struct stat& info);

// The same from bits already read with StoredAttributesAt (nullopt: none stored).
DWORD AttributesFrom(std::optional<DWORD> stored, const std::string& hostPath,
                     const struct stat& info);

// The stored bits of the entry name in the open folder dirFd, read without walking the host
// path again where the host kernel can (getxattrat); hostPath names the same entry for hosts
// that cannot, and alone when dirFd is -1. nullopt when none are stored.
std::optional<DWORD> StoredAttributesAt(int dirFd, const char* name, const std::string& hostPath);

// Whether the entry is a volume folder: a folder right under the device root named "NAND",
// "SD Card" or "SD Card<digits>", without regard to case.
bool IsVolumeFolder(std::string_view hostPath);

// True when writes to the file must be refused (ERROR_ACCESS_DENIED), also for a process that
// the host would let write.
bool IsReadOnlyFile(const struct stat& info);

// Stores the kStoredAttributes bits of attributes on the entry. Returns 0 or an ERROR_* code.
DWORD StoreAttributes(const std::string& hostPath, const struct stat& info, DWORD attributes);

// Copies the stored attributes from one entry to another (CopyFileW); failures are ignored.
void CopyStoredAttributes(const std::string& fromHostPath, int toFd);

// Forgets stored attributes (a file created anew over an old one), keeping the descriptor's
// permission as it is.
void ClearStoredAttributes(int fd);

}  // namespace nemar::kernel
