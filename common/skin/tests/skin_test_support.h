// Helpers of the skin kit's tests: one control line filed in a store, and a memory DC over a
// 32-bit DIB whose pixels the tests read.
#pragma once

#include "skin/skin_parser.h"
#include "skin/skin_store.h"

#include <nemar/testing/dib_dc.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace skin::testing {

// Parses the line and files it in the all list (first pass off) or with the page test.
inline bool AddLine(CSkinStore& store, std::u16string_view line, bool firstPass = false) {
    SkinControlInfo control;
    std::u16string source;
    EXPECT_TRUE(ParseSkinLine(control, line, source)) << "line does not parse";
    return firstPass ? store.AddControlFirstPass(control, source, nullptr)
                     : store.AddControl(control, source, nullptr);
}

// A top-down 32-bit DIB selected into a memory DC, filled with a colour (0x00RRGGBB).
using PixelDc = nemar::testing::DibDc;

inline constexpr std::uint32_t kRed = 0xFF0000;
inline constexpr std::uint32_t kBlue = 0x0000FF;
inline constexpr std::uint32_t kGreen = 0x00FF00;
inline constexpr std::uint32_t kMagenta = 0xFF00FF;
inline constexpr std::uint32_t kBackdrop = 0x404040;

}  // namespace skin::testing
