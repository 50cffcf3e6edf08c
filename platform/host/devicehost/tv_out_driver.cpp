// TVO1: the composite TV output: mode, start and stop, picture brightness and contrast.
#include "host/devicehost/driver_io.h"
#include "host/devicehost/hardware_state.h"

namespace nemar::host {

namespace {
constexpr DWORD kSetMode = 0x00223AC0;
constexpr DWORD kStart = 0x00223AC4;
constexpr DWORD kStop = 0x00223AC8;
constexpr DWORD kSetBrightness = 0x00223AD0;
constexpr DWORD kSetContrast = 0x00223AD4;
}  // namespace

DWORD TvOutDriver(HardwareState& state, DriverOpen&, DWORD code, std::span<const BYTE> in,
                  std::vector<BYTE>& out) {
    using namespace driver_io;
    switch (code) {
    case kSetMode:
        if (in.size() < 4)
            return ERROR_INVALID_PARAMETER;
        state.tvMode = U32(in);
        return Done(out);
    case kStart:
    case kStop:
        state.tvStarted = code == kStart;
        return Done(out);
    case kSetBrightness:
    case kSetContrast:
        if (in.size() < 1)
            return ERROR_INVALID_PARAMETER;
        (code == kSetBrightness ? state.tvBrightness : state.tvContrast) =
            static_cast<std::int8_t>(in[0]);
        return Done(out);
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

}  // namespace nemar::host
