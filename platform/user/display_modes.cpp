// EnumDisplaySettings and ChangeDisplaySettingsEx over the device's three display modes. The
// current mode is the device's: devicehost keeps it, so the mode the shell sets for TV-out is
// the one every program reads. A process without devicehost (a unit test) keeps its own.
#include "host_windows.h"

#include "host/display_modes.h"
#include "host/host_connection.h"

#include <errhandlingapi.h>
#include <winerror.h>
#include <winuser.h>

#include <atomic>
#include <cstring>
#include <optional>

namespace {

using nemar::host::kDisplayModeCount;
using nemar::host::kDisplayModes;

constexpr DWORD kBitsPerPixel = 16;

std::atomic<DWORD> g_processMode{0};

// The device's current mode, or the process's own without devicehost; nullopt when devicehost
// is there but does not answer.
std::optional<DWORD> CurrentMode() {
    if (!nemar::user::UseHost())
        return g_processMode.load();
    nemar::host::DisplayModeReply reply{};
    if (nemar::host::Call<nemar::host::Request::DisplayMode>({0, 0}, &reply) != 0)
        return std::nullopt;
    return reply.mode;
}

bool SetCurrentMode(DWORD mode) {
    if (!nemar::user::UseHost()) {
        g_processMode.store(mode);
        return true;
    }
    nemar::host::DisplayModeReply reply{};
    return nemar::host::Call<nemar::host::Request::DisplayMode>({1, mode}, &reply) == 0;
}

void Fill(DEVMODEW* record, const nemar::host::DisplayModeSize& mode) {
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
    if (modeNumber == ENUM_CURRENT_SETTINGS || modeNumber == ENUM_REGISTRY_SETTINGS) {
        std::optional<DWORD> current = CurrentMode();
        if (!current) {
            SetLastError(ERROR_SERVICE_NOT_ACTIVE);
            return FALSE;
        }
        modeNumber = *current;
    }
    if (modeNumber >= kDisplayModeCount) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    Fill(mode, kDisplayModes[modeNumber]);
    return TRUE;
}

LONG ChangeDisplaySettingsExW(LPCWSTR deviceName, LPDEVMODEW mode, HWND, DWORD flags, LPVOID) {
    if (deviceName)
        return DISP_CHANGE_BADPARAM;
    if (!mode)  // back to the registry's mode: the panel's
        return SetCurrentMode(0) ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
    if ((flags & CDS_TEST) && (mode->dmFields & DM_DISPLAYORIENTATION)) {
        mode->dmDisplayOrientation = DMDO_0;
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (flags & ~(CDS_RESET | CDS_UPDATEREGISTRY | CDS_TEST))
        return DISP_CHANGE_BADFLAGS;
    for (DWORD i = 0; i < kDisplayModeCount; ++i) {
        if (kDisplayModes[i].width != mode->dmPelsWidth ||
            kDisplayModes[i].height != mode->dmPelsHeight)
            continue;
        if ((mode->dmFields & DM_BITSPERPEL) && mode->dmBitsPerPel != kBitsPerPixel)
            break;
        if (flags & CDS_TEST)
            return DISP_CHANGE_SUCCESSFUL;
        return SetCurrentMode(i) ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
    }
    return DISP_CHANGE_BADMODE;
}
