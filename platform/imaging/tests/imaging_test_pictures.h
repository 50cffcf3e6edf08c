// Pictures the component's tests share: an 8 x 6 picture of four coloured quarters written by
// ImageMagick in each format, and helpers to read a bitmap's pixels.
#pragma once

#include <nemar/com_ptr.h>
#include <nemar/testing/picture_fixtures.h>

#include <imagingapi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace imaging_test {

using nemar::ComPtr;

// Quarters of the 8 x 6 picture: red top-left, lime top-right, blue bottom-left, white
// bottom-right (0x00RRGGBB).
inline constexpr std::uint32_t kQuarters[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// ImageMagick's arguments for the quarters picture before the output file name.
inline std::vector<std::string> QuartersArguments() {
    return {"-size", "4x3", "xc:red", "-size", "4x3", "xc:lime", "+append", "(", "-size", "4x3",
            "xc:blue", "-size", "4x3", "xc:white", "+append", ")", "-append"};
}

// The pixels of a bitmap as 0x00RRGGBB, row by row.
inline std::vector<std::uint32_t> PixelsOf(IBitmapImage* bitmap) {
    SIZE size{};
    EXPECT_EQ(bitmap->GetSize(&size), S_OK);
    BitmapData data{};
    std::vector<std::uint32_t> pixels;
    if (bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppRGB, &data) != S_OK)
        return pixels;
    for (LONG y = 0; y < size.cy; ++y)
        for (LONG x = 0; x < size.cx; ++x) {
            std::uint32_t v;
            std::memcpy(&v, static_cast<std::uint8_t*>(data.Scan0) + y * data.Stride + x * 4, 4);
            pixels.push_back(v & 0xFFFFFF);
        }
    bitmap->UnlockBits(&data);
    return pixels;
}

// Whether two colours are within `tolerance` in each channel.
inline bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

}  // namespace imaging_test
