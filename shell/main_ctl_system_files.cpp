// CMainCtl's two duties toward files outside the shell: handing a firmware package found in
// "\NAND\" to the updater, and writing the device information file.
#include "main_ctl.h"

#include "device_info.h"
#include "shell_state.h"

#include "device/device_drivers.h"
#include "device/file_helpers.h"
#include "device/process_helpers.h"
#include "device/registry_helpers.h"
#include "device/updater_unpack.h"

#include <string>

namespace {

// Starts the updater on a firmware package that matches the model, and separately rebuilds the
// device information file from the boot version, registry strings and serial number. The small
// helpers turn registry text and serial bytes into the narrow strings that DeviceInfoText joins.
// Without a state record the update check gives up, while the information file asks the device for
// its model id.
constexpr WCHAR kUpdaterPath[] = u"\\Program Files\\NemarApp\\updater.exe";
constexpr WCHAR kInfoFolder[] = u"\\NAND\\SYSTEM\\";
constexpr WCHAR kInfoFile[] = u"\\NAND\\SYSTEM\\nmsys.inf";

std::string ToAnsi(const std::u16string& text) {
    if (text.empty())
        return {};
    // The first call only measures. Passing the length explicitly keeps the terminator out of both
    // the count and the output.
    int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                   nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::u16string ReadString(const WCHAR* key, const WCHAR* name, const WCHAR* defaultText) {
    return RegReadString(HKEY_LOCAL_MACHINE, key, name, defaultText);
}

std::string SerialNumberText() {
    // Zeroed beforehand, so a call that fills in nothing yields an empty text.
    BYTE serial[16] = {};
    NM_GetSerialNumber(serial);
    std::string text;
    for (BYTE byte : serial) {
        // A shorter number ends at its first zero byte; a full one uses all 16 bytes and needs no
        // terminator.
        if (!byte)
            break;
        text += static_cast<char>(byte);
    }
    return text;
}

}  // namespace

bool CMainCtl::CheckFirmwareUpdate() {
    if (!g_shellState)
        return false;
    FirmwarePackageName package = FirmwarePackageFor(g_shellState->modelId);
    std::u16string path = std::u16string(u"\\NAND\\") + package.fileName;
    // No package is the ordinary case at start-up, so it returns without the error print below.
    if (!FileExists(path.c_str()))
        return false;
    // The unpack checks the whole package (model, length, updater size and the payload
    // checksum) before it writes the updater, so only a sound package is ever run.
    int result = UnpackExcutableModule(path.c_str(), kUpdaterPath, package.modelName);
    // Only a positive result counts as unpacked. True then still depends on the updater starting,
    // as the caller abandons the rest of start-up on it.
    if (result > 0)
        return StartProcess(kUpdaterPath, path.c_str(), TRUE) != FALSE;
    NKDbgPrintfW(
        u"\r\n[CheckFirmwareUpdate] - Error!!! Failed to UnpackExcutableModule => nRet = %d\r\n\r\n",
        result);
    return false;
}

void CMainCtl::WriteDeviceInfo() {
    // CreateFileW creates the file but not its folder.
    if (!CreateFolderPath(kInfoFolder))
        return;
    DeviceInfoValues values{};
    values.modelId = g_shellState ? g_shellState->modelId : GetModelID();
    NM_GetBootVersion(&values.bootMajor, &values.bootMinor);
    values.firmwareVersion =
        ToAnsi(ReadString(u"NEMAR\\OEMSTRINGS", u"OEMBuildVersion", u"0.00"));
    values.firmwareDate =
        FormatBuildDate(ReadString(u"NEMAR\\OEMSTRINGS", u"OEMBuildDate", u"00000000").c_str());
    values.appVersion = ToAnsi(ReadString(u"NEMAR\\CONFIG\\INFO", u"ProgramVersion", u"0.00"));
    values.appDate = FormatBuildDate(
        ReadString(u"NEMAR\\CONFIG\\INFO", u"ProgramBuildDate", u"00000000").c_str());
    values.serialNumber = SerialNumberText();
    // The low ten bits hold the primary language, so regional variants share one tag: 0x0409 &
    // 0x3FF = 9, which becomes "ENG".
    values.primaryLanguage = GetSystemDefaultLangID() & 0x3FF;
    std::string text = DeviceInfoText(values);

    // CREATE_ALWAYS empties an existing file, so the text is complete before the old contents go.
    HANDLE file = CreateFileW(kInfoFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}
