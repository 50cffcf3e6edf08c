// GwesPowerOffSystem: turns the device off as HKLM "Drivers\Builtin\Pio" "OffType" says,
// read at every call: devicehost ends the device's programs (power off), or pauses them until
// a wake and then returns (suspend).
#include "devices/power_settings.h"
#include "host/host_connection.h"

#include <nemar/trace.h>
#include <pm.h>

NEMAR_TRACE_CHANNEL(devices);

void GwesPowerOffSystem(void) {
    bool suspend = nemar::devices::ReadOffType() == nemar::devices::OffType::Suspend;
    nemar::host::EmptyReply reply{};
    DWORD error =
        nemar::host::Call<nemar::host::Request::PowerOff>({suspend ? 1u : 0u}, &reply);
    if (error != 0)
        NEMAR_ERR("GwesPowerOffSystem: devicehost refused (%u)", static_cast<unsigned>(error));
}
