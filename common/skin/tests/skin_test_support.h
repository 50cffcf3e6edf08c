// Helpers of the skin kit's tests: one control line filed in a store, and a memory DC over a
// 32-bit DIB whose pixels the tests read.
#pragma once

#include "skin/skin_parser.h"
#include "skin/skin_store.h"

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
class PixelDc {
public:
    PixelDc(int width, int height, std::uint32_t fill = 0) : m_width(width) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<std::uint32_t*>(bits);
        m_old = SelectObject(m_dc, m_bitmap);
        for (int i = 0; i < width * height; ++i)
            m_bits[i] = fill;
    }
    ~PixelDc() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    PixelDc(const PixelDc&) = delete;
    PixelDc& operator=(const PixelDc&) = delete;

    HDC Dc() const { return m_dc; }
    // 0x00RRGGBB of a pixel.
    std::uint32_t At(int x, int y) const { return m_bits[y * m_width + x] & 0xFFFFFF; }

private:
    int m_width;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    std::uint32_t* m_bits = nullptr;
};

inline constexpr std::uint32_t kRed = 0xFF0000;
inline constexpr std::uint32_t kBlue = 0x0000FF;
inline constexpr std::uint32_t kGreen = 0x00FF00;
inline constexpr std::uint32_t kMagenta = 0xFF00FF;
inline constexpr std::uint32_t kBackdrop = 0x404040;

}  // namespace skin::testing
