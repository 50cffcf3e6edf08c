// The firmware package file: its 76-byte header, the model table that ties a package to the
// devices it fits, the section word, the payload checksum and the open-time check. One
// definition serves the shell and the launcher (which unpack the updater from a package) and
// the updater (which checks the package and writes its sections). Section records and their
// walk are in "device/firmware_sections.h"; the full check that makes a package trusted is in
// "device/firmware_verify.h".
//
// File layout (all integers little-endian, texts UTF-16LE):
//   offset 0    FirmwarePackageHeader (76 bytes)
//   offset 76   the updater program file (header.updaterLength bytes)
//   then        section records, one after the other, up to the end of the file
// The payload is everything after the header; the file is exactly 76 + payloadLength bytes.
#pragma once

#include <windows.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class PackageSource;

static_assert(std::endian::native == std::endian::little,
              "the package header is read by copying its little-endian bytes");

struct FirmwarePackageHeader {
    WCHAR modelName[10];    //  0, 20 bytes: NUL-padded, at most 9 characters and the terminator
    WCHAR versionText[20];  // 20, 40 bytes: NUL-padded, shown to the user as the new version
    DWORD payloadLength;    // 60: bytes after the header
    DWORD checksum;         // 64: sum of the payload bytes as unsigned values, modulo 2^32
    DWORD sectionWord;      // 68: bits 0-7 section count (0 = up to the end record); see below
    DWORD updaterLength;    // 72: length of the updater program that follows the header
};
static_assert(sizeof(FirmwarePackageHeader) == 76);
static_assert(offsetof(FirmwarePackageHeader, versionText) == 20);
static_assert(offsetof(FirmwarePackageHeader, payloadLength) == 60);
static_assert(offsetof(FirmwarePackageHeader, checksum) == 64);
static_assert(offsetof(FirmwarePackageHeader, sectionWord) == 68);
static_assert(offsetof(FirmwarePackageHeader, updaterLength) == 72);

inline constexpr DWORD kFirmwareHeaderBytes = 76;

// The header from its 76 bytes, and back.
FirmwarePackageHeader ParseFirmwareHeader(std::span<const BYTE, kFirmwareHeaderBytes> bytes);
void StoreFirmwareHeader(const FirmwarePackageHeader& header,
                         std::span<BYTE, kFirmwareHeaderBytes> bytes);

// ---- Models --------------------------------------------------------------------------------

// A model the packages are made for: the name in the header, the USB product ids of the
// devices it fits (HKLM "Drivers\USB\FunctionDrivers\Mass_Storage_Class" "idProduct"; the
// second is 0 for models with one id) and the name of its package file.
struct FirmwareModel {
    const WCHAR* name;
    DWORD productIds[2];
    const WCHAR* packageFileName;
};

extern const FirmwareModel kFirmwareModels[8];

// The model whose name the header's model field holds. The comparison ends at the field's
// terminator, so characters after it do not count. A field of ten characters without a
// terminator matches no model (the device's compare would run on into the version text).
const FirmwareModel* FindFirmwareModel(const FirmwarePackageHeader& header);
const FirmwareModel* FindFirmwareModelByName(const WCHAR* name);
const FirmwareModel* FindFirmwareModelByProductId(DWORD productId);
bool FirmwareModelFits(const FirmwareModel& model, DWORD productId);

// ---- Section word --------------------------------------------------------------------------

// The number of sections a run processes; 0 means "up to the end record".
inline unsigned FirmwareSectionCount(DWORD sectionWord) {
    return sectionWord & 0xFF;
}

// Bits 8-31 must be 0, exactly 0x100, or have bit 31 set; any other value makes the package
// "Incorrect firmware." and its version text is not shown.
bool FirmwareSectionWordValid(DWORD sectionWord);

// ---- Checksum ------------------------------------------------------------------------------

// Adds every byte as an unsigned value to a 32-bit running sum.
DWORD AddToFirmwareChecksum(DWORD sum, std::span<const BYTE> bytes);

// The pieces in which the payload is read to sum it.
inline constexpr DWORD kFirmwareChecksumPieceBytes = 1024 * 1024;

// Sums payloadLength bytes from offset 76 in 1 MiB pieces. None when a read fails or the
// bytes end before the payload does.
std::optional<DWORD> SumFirmwarePayload(PackageSource& source, DWORD payloadLength);

// ---- Open check ----------------------------------------------------------------------------

// Results of the package check; the updater shows the message of the same number.
enum FirmwareCheckResult : DWORD {
    kFirmwareIncorrect = 4,   // length, model or product id do not fit
    kFirmwareCannotOpen = 5,  // the file cannot be opened
    kFirmwareTooShort = 8,    // shorter than 77 bytes, or the header cannot be read whole
    kFirmwareAccepted = 20,
};

// The check every reader applies at open: a file of at least 77 bytes whose header reads whole,
// whose length is exactly 76 + payload length, whose model is in the table and fits the
// device's product id. Fills *header whenever the header was read.
FirmwareCheckResult CheckFirmwarePackage(PackageSource& source, DWORD productId,
                                         FirmwarePackageHeader* header);

// The updater's open of a package file of the device: opened for reading (share read,
// OPEN_EXISTING), then the check above. kFirmwareCannotOpen when it does not open: GetLastError
// says why, and the debug line "[    FWUP APP] Fail to open '<path>' file. Error code is
// 0x<error>." names both. On kFirmwareAccepted *file holds the open handle, which the caller
// closes; on every other result the file is closed and *file is INVALID_HANDLE_VALUE.
FirmwareCheckResult OpenFirmwarePackage(LPCWSTR path, DWORD productId,
                                        FirmwarePackageHeader* header, HANDLE* file);
