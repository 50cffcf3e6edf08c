// What the panel (or the TV or HDMI output) shows at a few points (folder: platform/testing), as a GoogleTest assertion
// over the device's screenshots.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nemar::testing {

struct Probe {
    int x;
    int y;
    std::uint32_t color;  // 0x00RRGGBB
};

// Takes screenshots of the panel of the device of `root` until every probe matches (programs
// paint and report damage on their own time), for kLongWaitMs at the most; the last screenshot's
// mismatches otherwise.
::testing::AssertionResult PanelShows(const std::string& root, const std::vector<Probe>& probes);

// The same for one output ("lcd", "tv", "hdmi"), whose screenshot must also be width x height.
::testing::AssertionResult OutputShows(const std::string& root, const std::string& output,
                                       int width, int height, const std::vector<Probe>& probes);

}  // namespace nemar::testing
