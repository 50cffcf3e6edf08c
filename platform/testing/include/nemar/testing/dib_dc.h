// GDI pixel helpers for tests (folder: platform/testing): memory DCs over DIB sections whose
// bits the test reads and writes directly, as a program of the device would.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace nemar::testing {

// A BITMAPINFO with room for bit-field masks or a 256-entry colour table.
struct DibInfo {
    BITMAPINFOHEADER header{};
    RGBQUAD colors[256]{};
    BITMAPINFO* Get() { return reinterpret_cast<BITMAPINFO*>(this); }
};

inline DibInfo MakeInfo(int width, int height, int bits, DWORD r = 0, DWORD g = 0, DWORD b = 0) {
    DibInfo info;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bits);
    info.header.biCompression = r ? BI_BITFIELDS : BI_RGB;
    if (r) {
        DWORD masks[3] = {r, g, b};
        std::memcpy(info.colors, masks, sizeof masks);
    }
    return info;
}

// A memory DC with a DIB section selected; deletes both at the end.
class DibDc {
public:
    DibDc(DibInfo info) : m_info(info) {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, m_info.Get(), DIB_RGB_COLORS, &m_bits, nullptr, 0);
        EXPECT_NE(m_bitmap, nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
    }
    // A top-down 32-bit DIB of the given size, filled with `fill` (0x00RRGGBB).
    DibDc(int width, int height, std::uint32_t fill = 0) : DibDc(MakeInfo(width, -height, 32)) {
        for (int i = 0; i < width * height; ++i)
            Pixels32()[i] = fill;
    }
    ~DibDc() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    DibDc(const DibDc&) = delete;
    DibDc& operator=(const DibDc&) = delete;

    HDC Dc() const { return m_dc; }
    HBITMAP Bitmap() const { return m_bitmap; }
    int Width() const { return m_info.header.biWidth; }
    int Height() const {
        return m_info.header.biHeight < 0 ? -m_info.header.biHeight : m_info.header.biHeight;
    }
    std::uint8_t* Bits() const { return static_cast<std::uint8_t*>(m_bits); }
    std::uint32_t* Pixels32() const { return static_cast<std::uint32_t*>(m_bits); }
    // The 32-bit pixel at (x, y) of a top-down 32-bit DIB, without its alpha byte.
    std::uint32_t At(int x, int y) const { return Pixels32()[y * Width() + x] & 0xFFFFFF; }
    std::uint32_t Raw(int x, int y) const { return Pixels32()[y * Width() + x]; }
    void Set(int x, int y, std::uint32_t value) { Pixels32()[y * Width() + x] = value; }
    std::uint16_t At16(int x, int y) const {
        std::size_t stride = ((Width() * 16 + 31) / 32) * 4;
        std::uint16_t v;
        std::memcpy(&v, Bits() + y * stride + 2 * x, 2);
        return v;
    }
    void Set16(int x, int y, std::uint16_t value) {
        std::size_t stride = ((Width() * 16 + 31) / 32) * 4;
        std::memcpy(Bits() + y * stride + 2 * x, &value, 2);
    }
    // Rows as text, one character per pixel, from a map of colour to character ('?' other).
    std::string Picture(const std::vector<std::pair<std::uint32_t, char>>& legend) const {
        std::string out;
        for (int y = 0; y < Height(); ++y) {
            for (int x = 0; x < Width(); ++x) {
                char c = '?';
                for (const auto& [color, ch] : legend) {
                    if (At(x, y) == color)
                        c = ch;
                }
                out += c;
            }
            out += '\n';
        }
        return out;
    }

private:
    DibInfo m_info;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    void* m_bits = nullptr;
};

}  // namespace nemar::testing
