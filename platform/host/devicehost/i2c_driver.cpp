// I2C1: the display data channel (channel 3) that serves the attached display's EDID, with
// the E-DDC segment pointer for blocks 2 and 3, and the HDMI PHY's bus (channel 5). Transfers
// arrive in the flat form of nemar/driver_contract.h. A bus address nobody answers, or the DDC
// with no display attached, fails as an unacknowledged transfer (ERROR_GEN_FAILURE).
#include "devicehost/driver_io.h"
#include "devicehost/hardware_state.h"

#include <nemar/driver_contract.h>

#include <cstring>

namespace nemar::host {

namespace {
DWORD Write(HardwareState& state, const I2C_FLAT_HEADER& header, std::span<const BYTE> data) {
    if (header.kind != I2C_KIND_WRITE && header.kind != I2C_KIND_PHY)
        return ERROR_INVALID_PARAMETER;
    if (data.empty())
        return ERROR_INVALID_PARAMETER;
    if (header.channel == I2C_CHANNEL_DDC) {
        if (state.edid.empty())
            return ERROR_GEN_FAILURE;
        if (header.address == I2C_ADDRESS_EDID_SEGMENT)
            state.ddcSegment = data[0];
        else if (header.address == I2C_ADDRESS_EDID_WRITE)
            state.ddcOffset = data[0];
        else
            return ERROR_GEN_FAILURE;
        return 0;
    }
    if (header.channel == I2C_CHANNEL_HDMI_PHY && header.address == I2C_ADDRESS_HDMI_PHY) {
        // The first byte is the register; the rest fill registers from it upward.
        std::size_t reg = data[0];
        for (std::size_t i = 1; i < data.size() && reg < state.phyRegisters.size(); ++i, ++reg)
            state.phyRegisters[reg] = data[i];
        return 0;
    }
    return ERROR_GEN_FAILURE;
}

DWORD Read(HardwareState& state, const I2C_FLAT_HEADER& header, std::vector<BYTE>& out) {
    if (header.kind != I2C_KIND_READ)
        return ERROR_INVALID_PARAMETER;
    if (out.size() < header.readLength)
        return ERROR_INVALID_PARAMETER;
    if (header.channel != I2C_CHANNEL_DDC || header.address != I2C_ADDRESS_EDID_READ ||
        state.edid.empty())
        return ERROR_GEN_FAILURE;
    // The segment's offset wraps inside its 256 bytes; past the EDID the bus reads 0xFF. The
    // segment pointer lasts for one read only, as E-DDC has it.
    std::size_t base = state.ddcSegment * kEdidSegmentSize;
    out.assign(header.readLength, 0xFF);
    for (std::size_t i = 0; i < header.readLength; ++i) {
        std::size_t at = base + (state.ddcOffset + i) % kEdidSegmentSize;
        if (at < state.edid.size())
            out[i] = state.edid[at];
    }
    state.ddcOffset = (state.ddcOffset + header.readLength) % kEdidSegmentSize;
    state.ddcSegment = 0;
    return 0;
}
}  // namespace

DWORD I2cDriver(HardwareState& state, DriverOpen&, DWORD code, std::span<const BYTE> in,
                std::vector<BYTE>& out) {
    if (code != IOCTL_I2C_TRANSFER && code != IOCTL_I2C_READ)
        return ERROR_INVALID_PARAMETER;
    if (in.size() < kI2cFlatHeaderBytes)
        return ERROR_INVALID_PARAMETER;
    I2C_FLAT_HEADER header;
    std::memcpy(&header, in.data(), sizeof header);
    std::span<const BYTE> data = in.subspan(kI2cFlatHeaderBytes);
    if (data.size() < header.writeLength)
        return ERROR_INVALID_PARAMETER;
    if (code == IOCTL_I2C_TRANSFER) {
        DWORD error = Write(state, header, data.first(header.writeLength));
        return error ? error : driver_io::Done(out);
    }
    return Read(state, header, out);
}

}  // namespace nemar::host
