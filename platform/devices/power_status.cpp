// GetSystemPowerStatusEx: the simulated battery, asked of the power manager ("PM").
#include "stream_driver.h"

#include <errhandlingapi.h>
#include <nemar/driver_contract.h>
#include <pm.h>
#include <winerror.h>

#include <cstring>

namespace {

// Low and critical as the shell reads them; the charger does not change the flag, so callers
// that compare it with BATTERY_FLAG_LOW still see a low battery while charging.
BYTE BatteryFlagFor(std::uint32_t percent) {
    if (percent <= nemar::kBatteryCriticalPercent) return BATTERY_FLAG_CRITICAL;
    if (percent <= nemar::kBatteryLowPercent) return BATTERY_FLAG_LOW;
    return BATTERY_FLAG_HIGH;
}

}  // namespace

BOOL GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX status, BOOL /*update*/) {
    if (!status) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD error = 0;
    auto pm = nemar::devices::OpenNamedConnection(u"PM", &error);
    BYTE answer[nemar::kPowerStatusBytes] = {};
    DWORD returned = 0;
    if (pm) {
        error = pm->IoControl(nemar::PowerManagerCode::PowerStatus, nullptr, 0, answer,
                              sizeof answer, &returned);
    }
    if (!pm || error || returned < sizeof answer) {
        SetLastError(error == ERROR_FILE_NOT_FOUND || !error ? ERROR_SERVICE_NOT_ACTIVE : error);
        return FALSE;
    }
    std::uint32_t percent = 0;
    std::uint32_t acLine = 0;
    std::memcpy(&percent, answer, 4);
    std::memcpy(&acLine, answer + 4, 4);
    if (percent > 100) percent = 100;

    std::memset(status, 0, sizeof *status);
    status->ACLineStatus = acLine ? AC_LINE_ONLINE : AC_LINE_OFFLINE;
    status->BatteryFlag = BatteryFlagFor(percent);
    status->BatteryLifePercent = static_cast<BYTE>(percent);
    status->BatteryLifeTime = BATTERY_LIFE_UNKNOWN;
    status->BatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
    status->BackupBatteryFlag = BATTERY_FLAG_NO_BATTERY;
    status->BackupBatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
    status->BackupBatteryLifeTime = BATTERY_LIFE_UNKNOWN;
    status->BackupBatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
    return TRUE;
}
