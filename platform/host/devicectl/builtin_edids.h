// Displays devicectl can attach without an EDID file: their EDIDs, built with valid
// checksums.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace nemar::host {

// "dvi-monitor": one block, a 1280x1024 computer monitor on a DVI link (no extensions).
// "hdmi-tv": a 1920x1080 TV with a CEA-861 extension (video, audio, speaker and HDMI vendor
// blocks). nullopt for another name.
std::optional<std::vector<std::uint8_t>> BuiltinEdid(std::string_view name);

// The names, for usage text.
inline constexpr const char* kBuiltinEdidNames = "dvi-monitor, hdmi-tv";

}  // namespace nemar::host
