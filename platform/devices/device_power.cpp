// Device power requests. The simulated device has no adapters to power: a request is handed
// to the power manager's recorder ("PM"), when one listens, as the state word followed by the
// device's name in UTF-16, and succeeds. Power requirements go to the same place; devicehost
// keeps them for the process that made them (the backlight stays on while one holds BKL1:).
#include "stream_driver.h"

#include <errhandlingapi.h>
#include <nemar/crt_wide.h>
#include <nemar/driver_contract.h>
#include <pm.h>
#include <winerror.h>

#include <cstring>
#include <vector>

namespace {

// What the power manager is given: the state word, then the device's name in UTF-16.
std::vector<BYTE> StateAndName(CEDEVICE_POWER_STATE state, const WCHAR* name) {
    std::vector<BYTE> record(4 + wcslen(name) * sizeof(WCHAR));
    std::int32_t word = state;
    std::memcpy(record.data(), &word, 4);
    std::memcpy(record.data() + 4, name, record.size() - 4);
    return record;
}

}  // namespace

DWORD SetDevicePower(PVOID device, DWORD deviceFlags, CEDEVICE_POWER_STATE state) {
    if (!device || !(deviceFlags & POWER_NAME)) return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> record = StateAndName(state, static_cast<const WCHAR*>(device));

    DWORD error = 0;
    auto recorder = nemar::devices::OpenNamedConnection(u"PM", &error);
    if (recorder) {
        DWORD returned = 0;
        recorder->IoControl(nemar::PowerManagerCode::SetDevicePower, record.data(),
                            static_cast<DWORD>(record.size()), nullptr, 0, &returned);
    }
    return ERROR_SUCCESS;
}

HANDLE SetPowerRequirement(PVOID device, CEDEVICE_POWER_STATE state, ULONG deviceFlags,
                           PVOID systemState, ULONG stateFlags) {
    (void)systemState;  // the requirement holds in every system state
    (void)stateFlags;
    if (!device || !(deviceFlags & POWER_NAME) || state < D0 || state > D4) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<BYTE> record = StateAndName(state, static_cast<const WCHAR*>(device));
    DWORD error = 0;
    auto manager = nemar::devices::OpenNamedConnection(u"PM", &error);
    std::uint32_t id = 0;
    DWORD returned = 0;
    if (manager)
        error = manager->IoControl(nemar::PowerManagerCode::SetPowerRequirement,
                                   record.data(), static_cast<DWORD>(record.size()),
                                   reinterpret_cast<BYTE*>(&id), sizeof id, &returned);
    if (!manager || error || returned != sizeof id || !id) {
        SetLastError(error ? error : ERROR_SERVICE_NOT_ACTIVE);
        return nullptr;
    }
    // The requirement's number is its handle: only ReleasePowerRequirement takes it.
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(id));
}

DWORD ReleasePowerRequirement(HANDLE requirement) {
    auto id = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(requirement));
    if (!id)
        return ERROR_INVALID_PARAMETER;
    DWORD error = 0;
    auto manager = nemar::devices::OpenNamedConnection(u"PM", &error);
    if (!manager)
        return error ? error : ERROR_SERVICE_NOT_ACTIVE;
    DWORD returned = 0;
    return manager->IoControl(nemar::PowerManagerCode::ReleasePowerRequirement,
                              reinterpret_cast<const BYTE*>(&id), sizeof id, nullptr, 0,
                              &returned);
}
