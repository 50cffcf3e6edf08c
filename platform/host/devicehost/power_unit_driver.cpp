// PMU1: the power management unit: boot reason, identity (serial, boot loader version), WiFi
// power, the video decoder's clock, the stereo panel, HDMI detection power and the storage's
// readiness for a USB host.
#include "devicehost/driver_io.h"
#include "devicehost/hardware_state.h"

#include <nemar/driver_contract.h>

#include <algorithm>

namespace nemar::host {

DWORD PowerUnitDriver(HardwareState& state, DriverOpen&, DWORD code, std::span<const BYTE> in,
                      std::vector<BYTE>& out) {
    using namespace driver_io;
    switch (code) {
    case IOCTL_PMU_GET_BOOTMODE:
        if (!Answer(out, 1))
            return ERROR_INVALID_PARAMETER;
        out[0] = state.bootMode;
        return 0;
    case IOCTL_PMU_GET_SYSTEMPARAM: {
        if (!Answer(out, kSystemParamSize))
            return ERROR_INVALID_PARAMETER;
        std::size_t serialBytes = std::min(state.serial.size(), kSystemParamSerialSize);
        std::copy_n(state.serial.begin(), serialBytes, out.begin() + kSystemParamSerialAt);
        PutU32(out, kSystemParamBootMajorAt, state.bootLoaderMajor);
        PutU32(out, kSystemParamBootMinorAt, state.bootLoaderMinor);
        return 0;
    }
    case IOCTL_PMU_GET_WIFI:
        if (!Answer(out, 4))
            return ERROR_INVALID_PARAMETER;
        PutU32(out, 0, state.wifiOn ? 1 : 0);
        return 0;
    case IOCTL_PMU_SET_CLOCKMODE:
    case IOCTL_PMU_SET_WIFI:
    case IOCTL_PMU_SET_STEREO_PANEL:
        if (in.size() < 4)
            return ERROR_INVALID_PARAMETER;
        if (code == IOCTL_PMU_SET_CLOCKMODE)
            state.decoderClockMode = U32(in);
        else if (code == IOCTL_PMU_SET_WIFI)
            state.wifiOn = U32(in) != 0;
        else
            state.stereoPanel = U32(in) != 0;
        return Done(out);
    case IOCTL_PMU_SET_HDMIDETECTPOWER:
        // Callers send a 4-byte word or a single byte; the first byte says it either way.
        if (in.size() < 1)
            return ERROR_INVALID_PARAMETER;
        state.hdmiDetectPower = in[0] != 0;
        return Done(out);
    case IOCTL_PMU_SET_UMSREADY:
        state.storageReady = true;
        return Done(out);
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

}  // namespace nemar::host
