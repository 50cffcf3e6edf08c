// pm.h: the power manager: device power calls, the battery's status and the power
// notifications (folder: platform/devices).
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

// Keeps a device (named with POWER_NAME, as u"BKL1:") at `state` or better for the calling
// process until ReleasePowerRequirement or the process ends. On the simulated device a
// requirement of D0..D2 on "BKL1:" keeps the backlight on whatever its time-out; others are
// kept and have no effect. NULL with the last error when refused.
HANDLE SetPowerRequirement(PVOID device, CEDEVICE_POWER_STATE state, ULONG deviceFlags,
                           PVOID systemState, ULONG stateFlags);
// 0, or ERROR_INVALID_PARAMETER for a requirement the process does not hold.
DWORD ReleasePowerRequirement(HANDLE requirement);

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

// Power notifications: written by the power manager into a message queue (msgqueue.h) that a
// program registered with RequestPowerNotifications.
#define PBT_TRANSITION 0x00000001       // the system power state changed
#define PBT_RESUME 0x00000002           // the device woke from suspend
#define PBT_POWERSTATUSCHANGE 0x00000004
#define PBT_POWERINFOCHANGE 0x00000008
#define POWER_NOTIFY_ALL 0xFFFFFFFF

// System power state flags, in POWER_BROADCAST's Flags.
#define POWER_STATE_ON 0x00010000
#define POWER_STATE_OFF 0x00020000
#define POWER_STATE_CRITICAL 0x00040000
#define POWER_STATE_BOOT 0x00080000
#define POWER_STATE_IDLE 0x00100000
#define POWER_STATE_SUSPEND 0x00200000
#define POWER_STATE_UNATTENDED 0x00400000
#define POWER_STATE_RESET 0x00800000
#define POWER_STATE_USERIDLE 0x01000000
#define POWER_STATE_BACKLIGHTON 0x02000000
#define POWER_STATE_PASSWORD 0x10000000

// One notification as read from the queue: Message @0, Flags @4, Length @8 (bytes of the
// state name that follows, with its terminator), SystemPowerState @12 ("on", "useridle",
// "suspend", "off"; empty for PBT_RESUME).
typedef struct _POWER_BROADCAST {
    DWORD Message;
    DWORD Flags;
    DWORD Length;
    WCHAR SystemPowerState[1];
} POWER_BROADCAST, *PPOWER_BROADCAST;

// Asks for the notifications of `flags` (PBT_*) in the queue (a read handle from
// CreateMsgQueue). Returns a handle for StopPowerNotifications, or NULL with
// ERROR_INVALID_HANDLE (not a queue), ERROR_INVALID_PARAMETER (no flags) or
// ERROR_SERVICE_NOT_ACTIVE (no devicehost).
HANDLE RequestPowerNotifications(HANDLE msgQueue, DWORD flags);
// Ends the notifications; the queue stays open.
BOOL StopPowerNotifications(HANDLE notifications);

// Turns the device off as HKLM "Drivers\Builtin\Pio" "OffType" says (read at every call): 1
// (or none) powers off, ending the device's programs; 2 suspends, pausing them, and returns
// once the device wakes (the power key, or an alarm).
void GwesPowerOffSystem(void);
