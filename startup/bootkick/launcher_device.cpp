// The launcher's dealings with the device (see launcher_device.h).
#include "launcher_device.h"

#include "device/file_helpers.h"
#include "device/firmware_verify.h"
#include "device/package_source.h"
#include "device/process_helpers.h"
#include "device/updater_unpack.h"
#include "device/usb_function.h"
#include "device/usb_host.h"

#include <nemar/driver_contract.h>
#include <nemar/unique_handle.h>
#include <pm.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace bootkick {

namespace {

constexpr WCHAR kTag[] = u"[LAUNCHER APP] ";

// Switches the USB function to the named client, as the driver lists it.
void ChangeUsbClient(const std::u16string& name) {
    UFN_CLIENT_NAME record = {};
    // The copy is cut to one character less than the field holds, so the zeroed record keeps its
    // terminator even for an overlong name.
    std::memcpy(record.szName, name.c_str(),
                std::min<size_t>(name.size(), std::size(record.szName) - 1) * sizeof(WCHAR));
    // Stays FALSE when the driver cannot be opened, so one trace below covers both a failed open
    // and a refused request.
    BOOL changed = FALSE;
    if (nemar::FileHandle ufn(CreateFileW(u"UFN1:", kUsbFunctionAccess, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        ufn) {
        DWORD returned = 0;
        changed = DeviceIoControl(ufn.get(), IOCTL_UFN_CHANGE_CURRENT_CLIENT, &record,
                                  sizeof record, nullptr, 0, &returned, nullptr);
    }
    NKDbgPrintfW(changed ? u"[LAUNCHER APP] Change usb mode to %s.\r\n"
                         : u"[LAUNCHER APP] Fail to change usb mode to %s.\r\n",
                 record.szName);
}

void SwitchUsbToFirstClient() {
    std::vector<std::u16string> clients;
    // Leaving on a count of zero or less keeps clients.front() below from being called on an empty
    // list.
    if (NM_ListUSBClients(clients) <= 0) {
        NKDbgPrintfW(
            u"[LAUNCHER APP] Fail DeviceIoControl(IOCTL_UFN_ENUMERATE_AVAILABLE_CLIENTS)\r\n");
        return;
    }
    // The names are compared without regard to case, and nothing is sent to the driver when mass
    // storage is already the current client.
    if (_wcsicmp(NM_GetUSBClientName().c_str(), kUfnMassStorageClient) != 0)
        ChangeUsbClient(clients.front());
}

// CreateDirectoryW makes only the last folder of a path, so a parent has to be created by an
// earlier call.
void CreateFolder(const WCHAR* path) {
    if (PathExists(path, TRUE))
        return;
    CreateDirectoryW(path, nullptr);
    NKDbgPrintfW(u"[LAUNCHER APP] Create '%s' directory.\n", path);
}

}  // namespace

bool OnExternalPower() {
    SYSTEM_POWER_STATUS_EX status{};
    // TRUE asks for the present state instead of a cached one. A failed query counts as battery
    // power, as does a line status other than 1, such as unknown.
    if (!GetSystemPowerStatusEx(&status, TRUE))
        return false;
    return status.ACLineStatus == 1;
}

// None means that the driver could not be opened or read, which is kept apart from a key code of
// 0. The caller decides what a missing code stands for.
std::optional<BYTE> ReadKeyCode() {
    nemar::FileHandle buttons(
        CreateFileW(u"BTN1:", 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!buttons)
        return std::nullopt;
    BYTE status[kKeyStatusSize] = {};
    DWORD returned = 0;
    BOOL read = DeviceIoControl(buttons.get(), IOCTL_BUTTON_READ, nullptr, 0, status, sizeof status,
                                &returned, nullptr);
    if (!read)
        return std::nullopt;
    return status[kKeyStatusKeyAt];
}

// The file is opened only to see that it can be, and the handle is closed again on return, before
// Start goes on to launch the program.
bool ProgramPresent(const WCHAR* path) {
    nemar::FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file);
}

bool LauncherDevice::HostAttached() {
    return NM_IsUsbHostConnected(kTag, false) != FALSE;
}

void LauncherDevice::Pause(DWORD ms) {
    Sleep(ms);
}

bool LauncherDevice::Start(const WCHAR* path, const WCHAR* commandLine) {
    // A program that is not there returns false without a trace, since the road expects absent
    // programs and moves on to its next choice. Only a program that is present and fails to start
    // is traced as a failure.
    if (!ProgramPresent(path))
        return false;
    if (!StartProcess(path, commandLine, FALSE)) {
        NKDbgPrintfW(u"[LAUNCHER APP] Fail to run '%s'.\n", path);
        return false;
    }
    NKDbgPrintfW(u"[LAUNCHER APP] Success to run '%s'.\n", path);
    return true;
}

void LauncherDevice::PrepareRecovery() {
    SwitchUsbToFirstClient();
    // The parent goes first: the second folder cannot be created while the first is absent.
    CreateFolder(u"\\Program Files");
    CreateFolder(u"\\Program Files\\NemarApp");
}

PackageState LauncherDevice::CheckPackage(const BootPackage& package) {
    nemar::FileHandle file(CreateFileW(package.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // A file that cannot be opened for whatever reason is reported as Missing, so the road passes
    // it over without its unpack trace.
    if (!file)
        return PackageState::Missing;
    FilePackageSource source(file.get());
    FirmwareVerification verified = VerifyFirmwarePackage(source, m_productId);
    // The source works on this raw handle, so the file may be closed only once the verdict is in.
    // After this line the source must not be read. UnpackUpdater later gets the package by path,
    // not by this handle.
    file.reset();
    if (verified.verdict != FirmwareVerdict::kTrusted) {
        std::u16string reason;
        // The verdict text is narrow while the trace takes wide strings, so it is widened one
        // character at a time, which holds for plain ASCII text.
        for (const char* c = FirmwareVerdictText(verified.verdict); *c; ++c)
            reason += static_cast<WCHAR>(*c);
        NKDbgPrintfW(u"[LAUNCHER APP] '%s': %s\n", package.path.c_str(), reason.c_str());
        return PackageState::Bad;
    }
    return PackageState::Good;
}

bool LauncherDevice::UnpackUpdater(const BootPackage& package) {
    // Exactly 1 counts as written; other results make the road go on without the updater.
    return UnpackExcutableModule(package.path.c_str(), kUpdaterPath, package.modelName) == 1;
}

}  // namespace bootkick
