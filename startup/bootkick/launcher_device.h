// The launcher's dealings with the device: the USB product id, the power source, the key code,
// and the BootActions the decision road runs on (host tests, program starts, the USB function
// switch, the program folder, the firmware package check and the updater unpack). Every
// failure is traced with the launcher's tag and taken as "absent".
#pragma once

#include "boot_road.h"

#include <windows.h>

#include <optional>

namespace bootkick {

// True when the device runs on external power.
bool OnExternalPower();

// Byte 0 of the key status; none when the key driver does not answer.
std::optional<BYTE> ReadKeyCode();

// A program is present when it can be opened for reading.
bool ProgramPresent(const WCHAR* path);

class LauncherDevice : public BootActions {
public:
    explicit LauncherDevice(DWORD productId) : m_productId(productId) {}

    bool HostAttached() override;
    void Pause(DWORD ms) override;
    bool Start(const WCHAR* path, const WCHAR* commandLine) override;
    void PrepareRecovery() override;
    PackageState CheckPackage(const BootPackage& package) override;
    bool UnpackUpdater(const BootPackage& package) override;

private:
    DWORD m_productId;
};

}  // namespace bootkick
