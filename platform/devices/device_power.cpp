// Device power requests. The simulated device has no adapters to power: a request is handed
// to the power manager's recorder ("PM"), when one listens, as the state word followed by the
// device's name in UTF-16, and succeeds.
#include "devices/stream_driver.h"
#include "host/hardware_control.h"

#include <nemar/crt_wide.h>
#include <pm.h>
#include <winerror.h>

#include <cstring>
#include <vector>

DWORD SetDevicePower(PVOID device, DWORD deviceFlags, CEDEVICE_POWER_STATE state) {
    if (!device || !(deviceFlags & POWER_NAME)) return ERROR_INVALID_PARAMETER;
    const WCHAR* name = static_cast<const WCHAR*>(device);
    std::vector<BYTE> record(4 + wcslen(name) * sizeof(WCHAR));
    std::int32_t word = state;
    std::memcpy(record.data(), &word, 4);
    std::memcpy(record.data() + 4, name, record.size() - 4);

    DWORD error = 0;
    auto recorder = nemar::devices::OpenNamedConnection(u"PM", &error);
    if (recorder) {
        DWORD returned = 0;
        recorder->IoControl(nemar::host::PowerManagerCode::SetDevicePower, record.data(),
                            static_cast<DWORD>(record.size()), nullptr, 0, &returned);
    }
    return ERROR_SUCCESS;
}
