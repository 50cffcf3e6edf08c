/*
 * Gathers the strip's state from the local clock, the system power status and the key driver into
 * a record the caller owns. The battery fields are reset before each reading, while the hold and
 * USB fields keep their earlier values if the driver cannot be opened or read.
 */
#include "strip_status.h"

#include <nemar/driver_contract.h>
#include <pm.h>

namespace nm_taskbar {
namespace {

void ReadBattery(StripStatus* status) {
    SYSTEM_POWER_STATUS_EX power{};
    status->batteryPercent = -1;
    status->charging = false;
    status->externalPower = false;
    if (!GetSystemPowerStatusEx(&power, TRUE)) return;
    status->externalPower = power.ACLineStatus == AC_LINE_ONLINE;
    // The unknown flag has all its bits set, so it must be ruled out before the charging bit is
    // tested.
    if (power.BatteryFlag == BATTERY_FLAG_UNKNOWN ||
        (power.BatteryFlag & BATTERY_FLAG_NO_BATTERY) != 0)
        return;
    // With a battery present, external power alone counts as charging.
    status->charging = (power.BatteryFlag & BATTERY_FLAG_CHARGING) != 0 ||
                       power.ACLineStatus == AC_LINE_ONLINE;
    // The system reports an unknown charge as 255, which fails this test and leaves -1.
    if (power.BatteryLifePercent <= 100) status->batteryPercent = power.BatteryLifePercent;
}

// The hold switch and the USB cable come from the key driver's status bytes.
void ReadKeyStatus(StripStatus* status) {
    HANDLE buttons = CreateFileW(u"BTN1:", 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
    if (buttons == INVALID_HANDLE_VALUE) return;
    BYTE keys[kKeyStatusSize] = {};
    DWORD returned = 0;
    BOOL read = DeviceIoControl(buttons, IOCTL_BUTTON_READ, keys, sizeof keys, keys, sizeof keys,
                                &returned, nullptr);
    CloseHandle(buttons);
    if (!read) return;
    status->usb = (keys[kKeyStatusBitsAt] & KEYSTATUS_USB) != 0;
    status->hold = (keys[kKeyStatusBitsAt] & KEYSTATUS_HOLD) != 0;
}

}  // namespace

void ReadStripStatus(StripStatus* status) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    status->hour = now.wHour;
    status->minute = now.wMinute;
    ReadBattery(status);
    ReadKeyStatus(status);
}

}  // namespace nm_taskbar
