// pm.h: the power manager's device power calls (folder: platform/devices).
#pragma once

#include <windef.h>

typedef enum _CEDEVICE_POWER_STATE {
    PwrDeviceUnspecified = -1,
    D0 = 0,
    D1,
    D2,
    D3,
    D4,
    PwrDeviceMaximum
} CEDEVICE_POWER_STATE;

#define POWER_NAME 0x00000001
#define POWER_FORCE 0x00001000

// Sets the power state of a device named (with POWER_NAME) by its class GUID and name, as
// "{98C5250D-C29A-4985-AE5F-AFE5367E5006}\AR6K_SD1". The simulated device records the request.
DWORD SetDevicePower(PVOID device, DWORD deviceFlags, CEDEVICE_POWER_STATE state);
