// Attributes and times of zip items.
#include "zip/zip_item_info.h"

// Works on numbers and bytes already read from the zip. The host byte of versionMadeBy decides how
// ZipItemAttributes reads the external attributes. Both time conversions end in a UTC FILETIME,
// the DOS one through the system's local time and the Unix one by arithmetic alone.
// ReadZipUnixTimes finds the block and ReadUtBlock decodes it; a time that is not there stays
// empty.
bool ZipHostUsesDosAttributes(DWORD versionMadeBy) {
    switch (versionMadeBy >> 8 & 0xFF) {
        case 0:   // MS-DOS and FAT file systems
        case 7:   // Macintosh, as the DOS-era tools wrote it
        case 11:  // NTFS
        case 14:  // VFAT
            return true;
        default:
            return false;
    }
}

DWORD ZipItemAttributes(DWORD versionMadeBy, DWORD externalAttributes) {
    if (ZipHostUsesDosAttributes(versionMadeBy)) {
        return externalAttributes &
               (kZipAttributeDirectory | kZipAttributeArchive | kZipAttributeHidden |
                kZipAttributeReadOnly | kZipAttributeSystem);
    }
    // 0x41ED0000 (directory, mode 0755) gives 0x30; 0x81240000 (file, mode 0444) gives 0x21.
    DWORD attributes = kZipAttributeArchive;
    if (externalAttributes & 0x40000000u)  // S_IFDIR in the mode's upper half
        attributes |= kZipAttributeDirectory;
    if (!(externalAttributes & 0x00800000u))  // S_IWUSR
        attributes |= kZipAttributeReadOnly;
    return attributes;
}

// 0x5A216C2F unpacks to 2025-01-01 13:33:30; seconds are stored halved, so odd ones cannot occur.
std::optional<FILETIME> ZipDosTimeToUtc(DWORD dosDateTime) {
    WORD date = static_cast<WORD>(dosDateTime >> 16);
    WORD time = static_cast<WORD>(dosDateTime);
    SYSTEMTIME local{};
    local.wYear = static_cast<WORD>(1980 + (date >> 9));
    local.wMonth = date >> 5 & 0x0F;
    local.wDay = date & 0x1F;
    local.wHour = time >> 11;
    local.wMinute = time >> 5 & 0x3F;
    local.wSecond = static_cast<WORD>(2 * (time & 0x1F));
    FILETIME localTime, utc;
    // SystemTimeToFileTime does the range check, so an all-zero date fails here on month 0.
    if (!SystemTimeToFileTime(&local, &localTime) || !LocalFileTimeToFileTime(&localTime, &utc))
        return std::nullopt;
    return utc;
}

FILETIME ZipUnixTimeToFileTime(std::uint32_t seconds) {
    // 116444736000000000: 1970-01-01 in 100 ns steps since 1601-01-01.
    std::uint64_t ticks = std::uint64_t{seconds} * 10000000u + 116444736000000000u;
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

namespace {

// Little-endian read without a bounds check; callers make sure that at + width fits.
std::uint32_t Le(std::span<const BYTE> bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= std::uint32_t{bytes[at + i]} << (8 * i);
    return value;
}

ZipUnixTimes ReadUtBlock(std::span<const BYTE> data) {
    ZipUnixTimes times;
    if (data.empty())
        return times;
    BYTE flags = data[0];
    std::size_t at = 1;
    std::optional<FILETIME>* slots[] = {&times.modification, &times.access, &times.creation};
    for (int bit = 0; bit < 3; ++bit) {
        if (!(flags & (1 << bit)))
            continue;
        // Absent times take no space: with flags 5, modification is at offset 1 and creation at 5.
        // Times read before a cut-off stay set.
        if (at + 4 > data.size())
            break;
        *slots[bit] = ZipUnixTimeToFileTime(Le(data, at, 4));
        at += 4;
    }
    return times;
}

}  // namespace

ZipUnixTimes ReadZipUnixTimes(std::span<const BYTE> extra) {
    if (extra.size() <= 4)
        return {};
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        std::uint32_t id = Le(extra, at, 2);
        std::size_t size = Le(extra, at + 2, 2);
        if (at + 4 + size > extra.size())
            break;
        if (id == 0x5455)  // "UT"
            return ReadUtBlock(extra.subspan(at + 4, size));
        // Counting the 4 header bytes moves the walk on even past an empty block.
        at += 4 + size;
    }
    return {};
}
