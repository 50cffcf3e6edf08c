// The full check after which a firmware package is trusted: the open check (length, model,
// product id), the section word, the updater length, the payload checksum and a walk over every
// section. The updater runs a package only when all of them pass; fwpack verifies what it
// writes and reports the first step that fails.
#pragma once

#include "device/firmware_package.h"
#include "device/firmware_sections.h"

#include <windows.h>

#include <vector>

class PackageSource;

enum class FirmwareVerdict {
    kTrusted,
    kTooShort,          // shorter than 77 bytes, or the header cannot be read
    kIncorrect,         // length, model or product id do not fit
    kBadSectionWord,    // bits 8-31 of the section word are not allowed
    kBadUpdaterLength,  // the updater program runs past the payload
    kBadChecksum,       // the payload cannot be read whole, or its sum differs
    kBadSections,       // a section head or record cannot be read, or a record is misplaced
};

struct FirmwareVerification {
    FirmwareVerdict verdict = FirmwareVerdict::kTooShort;
    bool headerRead = false;
    FirmwarePackageHeader header{};
    DWORD payloadSum = 0;                   // valid once the checksum step ran
    std::vector<FirmwareSection> sections;  // the sections the walk gave, in order
};

FirmwareVerification VerifyFirmwarePackage(PackageSource& source, DWORD productId);

// A short English description of a verdict, for tools and test messages.
const char* FirmwareVerdictText(FirmwareVerdict verdict);
