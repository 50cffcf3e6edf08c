// pm.h: the power manager: device power calls and the battery's status (folder:
// platform/devices).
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

// The battery and charger as GetSystemPowerStatusEx reports them.
typedef struct _SYSTEM_POWER_STATUS_EX {
    BYTE ACLineStatus;        // AC_LINE_*
    BYTE BatteryFlag;         // BATTERY_FLAG_*
    BYTE BatteryLifePercent;  // 0..100, or BATTERY_PERCENTAGE_UNKNOWN
    BYTE Reserved1;
    DWORD BatteryLifeTime;      // seconds, or BATTERY_LIFE_UNKNOWN
    DWORD BatteryFullLifeTime;  // seconds, or BATTERY_LIFE_UNKNOWN
    BYTE Reserved2;
    BYTE BackupBatteryFlag;
    BYTE BackupBatteryLifePercent;
    BYTE Reserved3;
    DWORD BackupBatteryLifeTime;
    DWORD BackupBatteryFullLifeTime;
} SYSTEM_POWER_STATUS_EX, *PSYSTEM_POWER_STATUS_EX;

#define AC_LINE_OFFLINE 0x00
#define AC_LINE_ONLINE 0x01
#define AC_LINE_UNKNOWN 0xFF

#define BATTERY_FLAG_HIGH 0x01
#define BATTERY_FLAG_LOW 0x02
#define BATTERY_FLAG_CRITICAL 0x04
#define BATTERY_FLAG_CHARGING 0x08
#define BATTERY_FLAG_NO_BATTERY 0x80
#define BATTERY_FLAG_UNKNOWN 0xFF
#define BATTERY_PERCENTAGE_UNKNOWN 0xFF
#define BATTERY_LIFE_UNKNOWN 0xFFFFFFFF

// The simulated battery (set with devicectl battery): FALSE with ERROR_SERVICE_NOT_ACTIVE
// when the device has no devicehost. `update` is accepted and has no effect: the status is
// always current.
BOOL GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX status, BOOL update);
