// PMU1: the power management unit: boot reason, identity (serial, boot loader version), WiFi
// power, the video decoder's clock, the stereo panel, HDMI detection power and the storage's
// readiness for a USB host.
#include "host/devicehost/driver_io.h"
#include "host/devicehost/hardware_state.h"

#include <algorithm>

namespace nemar::host {

namespace {
constexpr DWORD kGetBootMode = 0x8000300E;
constexpr DWORD kGetSystemParam = 0x80003011;
constexpr DWORD kSetClockMode = 0x80003013;
constexpr DWORD kSetWifi = 0x80003015;
constexpr DWORD kGetWifi = 0x80003016;
constexpr DWORD kStereoPanel = 0x80003017;
constexpr DWORD kSetHdmiDetectPower = 0x80003018;
constexpr DWORD kSetStorageReady = 0x8000301A;

constexpr std::size_t kSystemParamBytes = 128;
constexpr std::size_t kSerialAt = 80;
constexpr std::size_t kSerialBytes = 16;
constexpr std::size_t kBootLoaderMajorAt = 108;
constexpr std::size_t kBootLoaderMinorAt = 112;
}  // namespace

DWORD PowerUnitDriver(HardwareState& state, DriverOpen&, DWORD code, std::span<const BYTE> in,
                      std::vector<BYTE>& out) {
    using namespace driver_io;
    switch (code) {
    case kGetBootMode:
        if (!Answer(out, 1))
            return ERROR_INVALID_PARAMETER;
        out[0] = state.bootMode;
        return 0;
    case kGetSystemParam: {
        if (!Answer(out, kSystemParamBytes))
            return ERROR_INVALID_PARAMETER;
        std::size_t serialBytes = std::min(state.serial.size(), kSerialBytes);
        std::copy_n(state.serial.begin(), serialBytes, out.begin() + kSerialAt);
        PutU32(out, kBootLoaderMajorAt, state.bootLoaderMajor);
        PutU32(out, kBootLoaderMinorAt, state.bootLoaderMinor);
        return 0;
    }
    case kGetWifi:
        if (!Answer(out, 4))
            return ERROR_INVALID_PARAMETER;
        PutU32(out, 0, state.wifiOn ? 1 : 0);
        return 0;
    case kSetClockMode:
    case kSetWifi:
    case kStereoPanel:
        if (in.size() < 4)
            return ERROR_INVALID_PARAMETER;
        if (code == kSetClockMode)
            state.decoderClockMode = U32(in);
        else if (code == kSetWifi)
            state.wifiOn = U32(in) != 0;
        else
            state.stereoPanel = U32(in) != 0;
        return Done(out);
    case kSetHdmiDetectPower:
        // Callers send a 4-byte word or a single byte; the first byte says it either way.
        if (in.size() < 1)
            return ERROR_INVALID_PARAMETER;
        state.hdmiDetectPower = in[0] != 0;
        return Done(out);
    case kSetStorageReady:
        state.storageReady = true;
        return Done(out);
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

}  // namespace nemar::host
