// The device's display modes, numbered as EnumDisplaySettings lists them: the panel's, then
// the two composite TV rasters the shell switches to for TV-out. The platform's display calls
// and devicehost, which keeps the current mode for the whole device, share this table.
#pragma once

#include <cstdint>

namespace nemar::host {

struct DisplayModeSize {
    std::uint32_t width;
    std::uint32_t height;
};

inline constexpr DisplayModeSize kDisplayModes[] = {{800, 480}, {720, 480}, {720, 576}};
inline constexpr std::uint32_t kDisplayModeCount =
    sizeof kDisplayModes / sizeof kDisplayModes[0];

}  // namespace nemar::host
