// The text fwpack prints about a package: its header, model, section word, checksum and
// sections, and the verdict of the full check.
#pragma once

#include "device/firmware_verify.h"

#include <iosfwd>

void PrintPackageReport(const FirmwareVerification& verification, std::ostream& out);

// A section type's name ("delete list", "kernel", ...; "unused" for 1, 4 and 5).
const char* FirmwareSectionTypeName(DWORD type);
