// The device information file "\NAND\SYSTEM\nmsys.inf" that tools outside the device read, and
// the firmware package that belongs to each model. Pure pieces here; CMainCtl writes the file.
#pragma once

#include <windows.h>

#include <string>

// The model's tag in the file's section header ("K1" for a model the table lacks).
const char* DeviceModelTag(DWORD modelId);
// Three letters by primary language; three blanks for one the table lacks.
const char* DeviceLanguageTag(DWORD primaryLanguage);
// A build date stored as the number yyyymmdd, as "yyyy.mm.dd".
std::string FormatBuildDate(const WCHAR* storedDate);

struct DeviceInfoValues {
    DWORD modelId;
    DWORD bootMajor, bootMinor;
    std::string firmwareVersion, firmwareDate;  // ANSI
    std::string appVersion, appDate;            // ANSI
    std::string serialNumber;                   // 16 characters
    DWORD primaryLanguage;
};
// The file's text: a section with one "NAME = value" line each, lines ending in CR LF as the
// device's text-mode writes leave them.
std::string DeviceInfoText(const DeviceInfoValues& values);

// The firmware package of a model: the model name the package must carry and its file name in
// "\NAND\".
struct FirmwarePackageName {
    const WCHAR* modelName;
    const WCHAR* fileName;
};
FirmwarePackageName FirmwarePackageFor(DWORD modelId);
