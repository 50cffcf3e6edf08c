#include "device/taskbar.h"

#include "device/registry_helpers.h"

namespace {

constexpr WCHAR kTaskBarClass[] = u"HHTaskBar";
constexpr WCHAR kSystemArea[] = u"NEMAR\\CONFIG\\SYSTEM";
constexpr WCHAR kShellOnTop[] = u"\\Software\\Microsoft\\Shell\\OnTop";
constexpr WCHAR kShellAutoHide[] = u"\\Software\\Microsoft\\Shell\\AutoHide";
// Marks that the user's values are parked in the settings tree while the bar is hidden.
constexpr WCHAR kParkedFlag[] = u"TaskBarSettingsSaved";

DWORD ReadDword(LPCWSTR key, LPCWSTR name, DWORD defaultValue) {
    DWORD value = defaultValue;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, key, name, &value, defaultValue);
    return value;
}

// Hiding saves the shell's current values into the settings tree. A second hide in a row
// would save the hidden state (AutoHide 0) over the user's own choice, so the values are
// saved only when none are parked yet; showing releases them.
void ParkUserSettings() {
    if (ReadDword(kSystemArea, kParkedFlag, 0) != 0) return;
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kSystemArea, u"OnTop",
                        ReadDword(kShellOnTop, u"Default", 1));
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kSystemArea, u"AutoHide",
                        ReadDword(kShellAutoHide, u"Default", 0));
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kSystemArea, kParkedFlag, 1);
}

}  // namespace

void SetTaskBarVisible(BOOL show, int tvMode) {
    HWND bar = FindWindowW(kTaskBarClass, nullptr);
    if (!bar || !IsWindow(bar)) return;

    DWORD onTop = 0;
    DWORD autoHide = 0;
    if (show) {
        onTop = ReadDword(kSystemArea, u"OnTop", 0);
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kShellOnTop, u"Default", onTop);
        autoHide = ReadDword(kSystemArea, u"AutoHide", 1);
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kSystemArea, kParkedFlag, 0);
    } else {
        ParkUserSettings();
    }
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kShellAutoHide, u"Default", show ? autoHide : 0);
    RegFlushKey(HKEY_LOCAL_MACHINE);

    SendMessageW(bar, WM_SETTINGCHANGE, 0, 5000);

    LONG bottom;
    if (show) {
        int height = autoHide == 1 ? 10 : 26;
        int y = 480 - height;
        MoveWindow(bar, 0, y, 800, height, TRUE);
        ShowWindow(bar, SW_SHOW);
        SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        bottom = onTop == 0 ? 480 : y;
    } else {
        MoveWindow(bar, 0, tvMode == 2 ? 576 : 480, 1, 1, TRUE);
        bottom = tvMode == 2 ? 576 : 480;
    }
    if (tvMode == 0) Sleep(50);
    RECT workArea{0, 0, tvMode == 0 ? 800 : 720, bottom};
    SystemParametersInfoW(SPI_SETWORKAREA, 0, &workArea, 0);
}

void ShowTaskBar() { SetTaskBarVisible(TRUE, 0); }
bool HasSystemTaskBar() { return FindWindowW(kTaskBarClass, nullptr) != nullptr; }
void HideTaskBar(int tvMode) { SetTaskBarVisible(FALSE, tvMode); }
