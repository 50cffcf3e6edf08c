// DSS1: the display sub-system's overlay channel 1. Each request arrives in its flat form
// (channel, sub, count, then the argument words); the channel keeps its planes, place, line
// offsets, format, enable and information, and the HDMI output shows what it names.
#include "devicehost/display_outputs.h"
#include "devicehost/driver_io.h"
#include "devicehost/hardware_state.h"

#include <nemar/driver_contract.h>

#include <algorithm>
#include <iterator>

namespace nemar::host {

namespace {

constexpr DWORD kChannel = 1;

using Channel = HardwareState::DssChannel;

// A request's argument words and where the channel keeps them (null: only its count is
// checked; the blend, group, depth, path and clear settings change nothing shown here).
struct Request {
    DWORD code;
    DWORD count;
    std::uint32_t* (*kept)(Channel&);
};
constexpr Request kRequests[] = {
    {IOCTL_DSS_SOURCE_PLANES, 3, [](Channel& c) { return c.planes.data(); }},
    {IOCTL_DSS_PLACE, 4, [](Channel& c) { return c.place.data(); }},
    {IOCTL_DSS_LINE_OFFSETS, 2, [](Channel& c) { return c.lineOffsets.data(); }},
    {IOCTL_DSS_PIXEL_FORMAT, 1, [](Channel& c) { return &c.format; }},
    {IOCTL_DSS_CHANNEL_INFO, kDssMaxArguments, [](Channel& c) { return c.info.data(); }},
    {IOCTL_DSS_BLEND_MODE, 1, nullptr},
    {IOCTL_DSS_GROUP_ENABLE, 1, nullptr},
    {IOCTL_DSS_GROUP_COLOUR, 3, nullptr},
    {IOCTL_DSS_GROUP_RANGE, 3, nullptr},
    {IOCTL_DSS_DEPTH, 1, nullptr},
    {IOCTL_DSS_BLEND_LEVEL, 1, nullptr},
    {IOCTL_DSS_ENABLE, 1, nullptr},
    {IOCTL_DSS_PATH_SELECT, 1, nullptr},
    {IOCTL_DSS_PATH_CONFIG, 4, nullptr},
    {IOCTL_DSS_CLEAR, 3, nullptr},
};

const Request* FindRequest(DWORD code) {
    auto it = std::find_if(std::begin(kRequests), std::end(kRequests),
                           [code](const Request& r) { return r.code == code; });
    return it == std::end(kRequests) ? nullptr : it;
}

// The information's first word says how the channel's output runs: bit 7 while HDMI runs,
// bit 8 unless the raster is interlaced (the set's 1080-line HDMI format is 1080i).
std::uint32_t ConfigWord(const HardwareState& state) {
    std::uint32_t word = state.dss.info[0] & ~(kDssConfigTvMode | kDssConfigProgressive);
    const bool interlaced = HdmiInterlaced(state);
    if (state.hdmiStarted)
        word |= kDssConfigTvMode;
    if (!interlaced)
        word |= kDssConfigProgressive;
    return word;
}

DWORD ReadInfo(const HardwareState& state, std::vector<BYTE>& out) {
    using namespace driver_io;
    if (!Answer(out, kDssChannelInfoBytes))
        return ERROR_INVALID_PARAMETER;
    std::memcpy(out.data(), state.dss.info.data(), kDssChannelInfoBytes);
    PutU32(out, 0, ConfigWord(state));
    return 0;
}

}  // namespace

DWORD DssDriver(HardwareState& state, DriverOpen&, DWORD code, std::span<const BYTE> in,
                std::vector<BYTE>& out) {
    using namespace driver_io;
    const Request* request = FindRequest(code);
    if (!request)
        return ERROR_INVALID_PARAMETER;
    if (code == IOCTL_DSS_CHANNEL_INFO && in.empty())
        return ReadInfo(state, out);
    if (in.size() < kDssFlatHeaderBytes || U32(in, 0) != kChannel)
        return ERROR_INVALID_PARAMETER;
    const DWORD count = U32(in, 8);
    if (count < request->count || in.size() < kDssFlatHeaderBytes + std::size_t{count} * 4)
        return ERROR_INVALID_PARAMETER;
    if (request->kept)
        std::memcpy(request->kept(state.dss), in.data() + kDssFlatHeaderBytes, request->count * 4);
    const bool enabled = code == IOCTL_DSS_ENABLE ? U32(in, kDssFlatHeaderBytes) != 0
                                                  : state.dss.enabled;
    if (code == IOCTL_DSS_CHANNEL_INFO || enabled != state.dss.enabled)
        ++state.dss.updates;
    state.dss.enabled = enabled;
    return Done(out);
}

}  // namespace nemar::host
