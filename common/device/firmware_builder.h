// Writes firmware packages: the header, the updater program and the section records, laid out
// so that the full check ("device/firmware_verify.h") passes. fwpack builds packages with it,
// and tests of the shell, the launcher and the updater make their packages with it rather than
// keeping binary files. The device itself never writes packages.
#pragma once

#include "device/firmware_package.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct FirmwareSectionInput {
    DWORD type;
    std::vector<BYTE> data;
};

struct FirmwarePackageSpec {
    std::u16string modelName;    // a model of the table, e.g. u"NEMAR K1"
    std::u16string versionText;  // at most 19 characters
    std::vector<BYTE> updater;   // the updater program file
    // In run order. A kernel image is padded with zeros to a whole number of 64 KiB pieces; an
    // application zip must come last, since it is read in place from the end of the file.
    std::vector<FirmwareSectionInput> sections;
    // Bits 8-31 of the section word (0, 0x100 or with bit 31); bits 0-7 are the section count.
    DWORD sectionWordFlags = 0x100;
};

struct FirmwareBuildResult {
    std::vector<BYTE> bytes;  // the package, empty on failure
    std::string error;        // why the package cannot be built, empty on success
};

// Builds the package. Without an application zip the sections are followed by an end record
// (after the counted sections, so a run never reads it; it keeps a walk without a count whole).
FirmwareBuildResult BuildFirmwarePackage(const FirmwarePackageSpec& spec);

// The header of an already built package, for tests that change a field: the changed header
// is written back and, when asked, the checksum is made to fit the payload again.
void RewriteFirmwareHeader(std::vector<BYTE>& package, const FirmwarePackageHeader& header,
                           bool fixChecksum);
