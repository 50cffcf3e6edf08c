// EnumDisplaySettings and ChangeDisplaySettingsEx over the device's three display modes.
#include <errhandlingapi.h>
#include <winerror.h>
#include <winuser.h>

#include <atomic>
#include <cstring>
#include <iterator>

namespace {

struct Mode {
    DWORD width;
    DWORD height;
};

constexpr Mode kModes[] = {{800, 480}, {720, 480}, {720, 576}};
constexpr DWORD kBitsPerPixel = 16;

std::atomic<DWORD> g_currentMode{0};

void Fill(DEVMODEW* record, const Mode& mode) {
    std::memset(record, 0, sizeof *record);
    record->dmSize = sizeof *record;
    record->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYORIENTATION;
    record->dmBitsPerPel = kBitsPerPixel;
    record->dmPelsWidth = mode.width;
    record->dmPelsHeight = mode.height;
    record->dmDisplayFrequency = 60;
    record->dmDisplayOrientation = DMDO_0;
}

}  // namespace

BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD modeNumber, LPDEVMODEW mode) {
    if (deviceName || !mode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (modeNumber == ENUM_CURRENT_SETTINGS || modeNumber == ENUM_REGISTRY_SETTINGS)
        modeNumber = g_currentMode.load();
    if (modeNumber >= std::size(kModes)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    Fill(mode, kModes[modeNumber]);
    return TRUE;
}

LONG ChangeDisplaySettingsExW(LPCWSTR deviceName, LPDEVMODEW mode, HWND, DWORD flags, LPVOID) {
    if (deviceName)
        return DISP_CHANGE_BADPARAM;
    if (!mode)  // back to the registry's mode: the panel's
        return g_currentMode.store(0), DISP_CHANGE_SUCCESSFUL;
    if ((flags & CDS_TEST) && (mode->dmFields & DM_DISPLAYORIENTATION)) {
        mode->dmDisplayOrientation = DMDO_0;
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (flags & ~(CDS_RESET | CDS_UPDATEREGISTRY | CDS_TEST))
        return DISP_CHANGE_BADFLAGS;
    for (DWORD i = 0; i < std::size(kModes); ++i) {
        if (kModes[i].width != mode->dmPelsWidth || kModes[i].height != mode->dmPelsHeight)
            continue;
        if ((mode->dmFields & DM_BITSPERPEL) && mode->dmBitsPerPel != kBitsPerPixel)
            break;
        if (!(flags & CDS_TEST))
            g_currentMode.store(i);
        return DISP_CHANGE_SUCCESSFUL;
    }
    return DISP_CHANGE_BADMODE;
}
