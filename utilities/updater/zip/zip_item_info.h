// What the zip reader derives from an item's directory entry and local extra field: file
// attributes by the host system that made the zip, and the item's times as UTC FILETIMEs from
// the DOS date and time and from an extended-timestamp ("UT") extra block.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>

// The attribute bits an item can carry; the same values as the FILE_ATTRIBUTE_* bits.
inline constexpr DWORD kZipAttributeReadOnly = 0x01;
inline constexpr DWORD kZipAttributeHidden = 0x02;
inline constexpr DWORD kZipAttributeSystem = 0x04;
inline constexpr DWORD kZipAttributeDirectory = 0x10;
inline constexpr DWORD kZipAttributeArchive = 0x20;

// Host systems (upper byte of "version made by") whose external attributes are MS-DOS file
// attributes in their low byte.
bool ZipHostUsesDosAttributes(DWORD versionMadeBy);

// FILE_ATTRIBUTE_* bits of an item. DOS-like hosts (0, 7, 11, 14): the directory, archive,
// hidden, read-only and system bits of the external attributes as they are. Other hosts (Unix
// and the rest keep the mode in the upper 16 bits): a directory when bit 30 is set, always
// archive, read-only when the owner-write bit (23) is clear, never hidden or system.
DWORD ZipItemAttributes(DWORD versionMadeBy, DWORD externalAttributes);

// The DOS date (high word) and time (low word) taken as the device's local time, in UTC.
// None for a date or time outside the calendar (month 0 or 13, hour 24, ...).
std::optional<FILETIME> ZipDosTimeToUtc(DWORD dosDateTime);

// A Unix time (seconds since 1970-01-01 UTC, unsigned, so until 2106) as a FILETIME.
FILETIME ZipUnixTimeToFileTime(std::uint32_t seconds);

// The times an extended-timestamp block ("UT", id 0x5455) of a local extra field holds. The
// flags byte says which follow, in this order: bit 0 modification, bit 1 access, bit 2
// creation. Blocks are walked while a whole block fits; a time is taken only when its four
// bytes lie inside its block.
struct ZipUnixTimes {
    std::optional<FILETIME> modification;
    std::optional<FILETIME> access;
    std::optional<FILETIME> creation;
};
ZipUnixTimes ReadZipUnixTimes(std::span<const BYTE> localExtraField);
