// The soft input panel, always hidden (see sipapi.h), and the touch calibration, which the
// simulated panel never needs.
#include <errhandlingapi.h>
#include <sipapi.h>
#include <winerror.h>
#include <winuser.h>

namespace {
constexpr DWORD kSipInfoSize = 48;  // the device's record; pointers are wider here
}  // namespace

BOOL SipGetInfo(SIPINFO* info) {
    if (!info || info->cbSize < kSipInfoSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The first 48 bytes, which every caller's record has.
    info->fdwFlags = SIPF_OFF;
    info->rcVisibleDesktop = RECT{0, 0, 800, 480};
    info->rcSipRect = RECT{0, 0, 0, 0};
    info->dwImDataSize = 0;
    return TRUE;
}

BOOL SipSetInfo(SIPINFO* info) {
    if (!info || info->cbSize < kSipInfoSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

BOOL SipShowIM(DWORD) {
    return TRUE;
}

// Touch comes from the host's pointer, already in panel coordinates: nothing to calibrate.
BOOL TouchCalibrate() { return TRUE; }
