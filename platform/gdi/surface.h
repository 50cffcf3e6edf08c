// Pixel memory that GDI draws on: a bitmap's bits or a window's surface, in any of the layouts
// a DIB can have. A Surface knows its pixel layout, converts rows to and from 32-bit ARGB
// (0xAARRGGBB), and gives a pixman image over the same memory for the layouts pixman reads
// natively (565, 555, 444, 24-bit, 32-bit). The other layouts (1, 4 and 8 bits per pixel with
// a colour table, unusual bit fields) are drawn through a 32-bit copy of the touched area; see
// staging.h.
#pragma once

#include <wingdi.h>

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace nemar::gdi {

// How pixels are laid out in memory: bits per pixel, and for 16 and 32 bits the channel masks.
struct PixelFormat {
    int bitsPerPixel = 32;
    DWORD redMask = 0x00FF0000;
    DWORD greenMask = 0x0000FF00;
    DWORD blueMask = 0x000000FF;

    bool Indexed() const { return bitsPerPixel <= 8; }
    // The pixman format over the same memory, or 0 when the layout has none.
    pixman_format_code_t Native() const;
    bool operator==(const PixelFormat&) const = default;

    static PixelFormat Xrgb32() { return {}; }
    static PixelFormat Rgb565() { return {16, 0xF800, 0x07E0, 0x001F}; }
    static PixelFormat Rgb555() { return {16, 0x7C00, 0x03E0, 0x001F}; }
    static PixelFormat Rgb24() { return {24, 0xFF0000, 0xFF00, 0xFF}; }
    static PixelFormat Indexed(int bits) { return {bits, 0, 0, 0}; }
};

// Bytes in one row of a DIB: rows are padded to 32 bits.
std::size_t DibStride(int width, int bitsPerPixel);

class Surface {
public:
    // A surface over memory of its own, zero-filled (rows padded to 32 bits, top row first).
    // Null when the size is not positive or the memory cannot be had.
    static std::shared_ptr<Surface> Allocate(int width, int height, const PixelFormat& format);
    // A surface over memory someone else owns: `topRow` is the first row shown on screen and
    // `stride` the signed byte distance to the row below (negative for bottom-up DIBs).
    // `keepAlive` holds the owner of the memory for as long as the surface lives.
    static std::shared_ptr<Surface> Wrap(int width, int height, const PixelFormat& format,
                                         std::uint8_t* topRow, std::ptrdiff_t stride,
                                         std::shared_ptr<void> keepAlive);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const PixelFormat& Format() const { return m_format; }
    std::ptrdiff_t Stride() const { return m_stride; }
    std::uint8_t* Row(int y) const { return m_topRow + y * m_stride; }

    // The colour table of an indexed surface (2, 16 or 256 entries, padded with black).
    const std::vector<RGBQUAD>& Palette() const { return m_palette; }
    // Replaces entries [start, start + count) that exist; returns how many were replaced.
    std::size_t SetPaletteEntries(std::size_t start, const RGBQUAD* colors, std::size_t count);

    // Rows as 0xAARRGGBB. Alpha is the stored alpha of 32-bit pixels (its top byte) and 0xFF
    // for every other layout. The span [x, x + count) must lie inside the surface.
    void ReadRow(int x, int y, int count, std::uint32_t* out) const;
    void WriteRow(int x, int y, int count, const std::uint32_t* in);
    // The raw pixel values of a row (palette indices for indexed layouts).
    void ReadRawRow(int x, int y, int count, std::uint32_t* out) const;
    void WriteRawRow(int x, int y, int count, const std::uint32_t* in);

    // One colour as a raw pixel value (nearest palette entry for indexed layouts), and back.
    std::uint32_t PixelFromColor(COLORREF color) const;
    COLORREF ColorFromPixel(std::uint32_t pixel) const;
    // The same between raw pixel values and 0xAARRGGBB (see ReadRow for alpha).
    std::uint32_t ArgbFromPixel(std::uint32_t pixel) const;
    std::uint32_t PixelFromArgb(std::uint32_t argb) const;

    // Who hears of the areas drawing changed (a window's surface tells the panel); every
    // writer of pixels reports through NoteDamage.
    void SetDamageSink(std::function<void(const RECT&)> sink) { m_damageSink = std::move(sink); }
    void NoteDamage(const RECT& rect) const {
        if (m_damageSink && rect.right > rect.left && rect.bottom > rect.top)
            m_damageSink(rect);
    }

    // The pixman image over this memory, or null when the layout is not native to pixman.
    // `withAlpha` false gives the 32-bit layout as x8r8g8b8, so a blend treats it as opaque.
    // The images live as long as the surface; callers reset any clip they set.
    pixman_image_t* Image(bool withAlpha = true);

private:
    Surface() = default;

    int m_width = 0;
    int m_height = 0;
    PixelFormat m_format;
    std::uint8_t* m_topRow = nullptr;
    std::ptrdiff_t m_stride = 0;
    std::vector<RGBQUAD> m_palette;
    std::shared_ptr<void> m_memory;
    std::function<void(const RECT&)> m_damageSink;
    pixman_image_t* m_image = nullptr;
    pixman_image_t* m_opaqueImage = nullptr;
    // The last colour matched against the palette, since fills repeat one colour many times.
    mutable std::uint32_t m_lastMatchArgb = 0xFFFFFFFF;
    mutable std::uint32_t m_lastMatchIndex = 0;
};

// 0x00BBGGRR COLORREF <-> 0xAARRGGBB, dropping the COLORREF's palette-flag byte.
inline std::uint32_t ArgbFromColor(COLORREF color) {
    return 0xFF000000u | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
inline COLORREF ColorFromArgb(std::uint32_t argb) {
    return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

}  // namespace nemar::gdi
