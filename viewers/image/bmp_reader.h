// The viewer's own reader of palette BMPs (1, 4 and 8 bits, plain or run-length encoded with
// 8 bits), which the imaging component decodes but does not turn into bitmaps. Files are
// outside input: the size is checked against the file, the palette is bounded by the depth (an
// index beyond it is black), and any compression but 0 and 1 fails.
#pragma once

#include <imagingapi.h>
#include <windef.h>

#include <cstdint>

namespace pictora {

class CBitmap {
public:
    CBitmap() = default;
    ~CBitmap() { Clear(); }
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    void Clear();
    BOOL Load(const WCHAR* path);
    // The pixels at 16, 24 or 32 bits into out; with out null or *size 0 the size needed goes
    // to *size. straight 0 turns a bottom-up file top-down.
    BOOL GetPixels(void* out, UINT* size, UINT bitsPerPixel, BOOL straight) const;
    static UINT ScaleChannel(UINT value, UINT mask, UINT bits);

    UINT Width() const { return m_width; }
    UINT Height() const { return m_height; }
    // Pixel (x, y) of the file's row order as red, green, blue, palette fourth byte.
    const std::uint8_t* PixelAt(UINT x, UINT y) const { return m_pixels + (y * m_width + x) * 4; }

private:
    std::uint8_t m_fileHeader[14] = {};
    std::uint8_t m_infoHeader[108] = {};
    std::uint8_t* m_pixels = nullptr;  // W x H pixels: red, green, blue, fourth byte
    UINT m_pixelCount = 0;
    std::uint8_t* m_palette = nullptr;  // entries as stored: blue, green, red, fourth byte
    UINT m_paletteCount = 0;
    UINT m_width = 0, m_height = 0;
    bool m_topDown = false;
};

// The whole file as a 32-bit bitmap of the component (PixelFormat32bppRGB) that the caller
// owns; null when it cannot be read.
IBitmapImage* SetImageForspBMP(const WCHAR* path);

}  // namespace pictora
