// Bitmaps from packed DIBs and .bmp files (see dib_loading.h).
#include "dib_loading.h"

#include "gdi/dib_extent.h"
#include "kernel/guarded_call.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace nemar::resources {

namespace {

// Checks a DIB's bytes and builds a bitmap from them. The packed and .bmp entry points only work
// out where the header and the bits lie; both end in BitmapFromDib, which copies the header, has
// ReadDibExtent measure it, compares the picture's size with the bytes given, and creates the
// bitmap. Data that fails a check ends here, giving null with ERROR_INVALID_DATA.
HBITMAP Fail() {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
}

// A copy of the header and colour table, aligned for reading as a BITMAPINFO.
std::vector<std::uint32_t> AlignedInfo(const std::uint8_t* info, std::size_t bytes) {
    // Whole 32-bit words give the alignment that the source may lack: in a .bmp the info starts at
    // byte 14. For 40 bytes this makes (43 / 4) + 1 = 11 words.
    std::vector<std::uint32_t> copy((bytes + 3) / 4 + 1, 0);
    std::memcpy(copy.data(), info, bytes);
    return copy;
}

}  // namespace

HBITMAP BitmapFromDib(const std::uint8_t* info, std::size_t infoBytes, const std::uint8_t* bits,
                      std::size_t bitsBytes, bool dibSection) {
    std::vector<std::uint32_t> header = AlignedInfo(info, infoBytes);
    auto* bitmapInfo = reinterpret_cast<const BITMAPINFO*>(header.data());
    std::optional<gdi::DibExtent> extent = gdi::ReadDibExtent(bitmapInfo, infoBytes);
    if (!extent)
        return Fail();
    // Packed form: whatever follows the header and colour table counts as bits.
    if (!bits) {
        bits = info + extent->headerBytes;
        bitsBytes = infoBytes - extent->headerBytes;
    }
    if (bitsBytes < extent->imageBytes)
        return Fail();
    if (dibSection) {
        void* pixels = nullptr;
        // The section is made from the same header, so the bits can be copied as they are, with no
        // conversion.
        HBITMAP bitmap = CreateDIBSection(nullptr, bitmapInfo, DIB_RGB_COLORS, &pixels, nullptr, 0);
        if (bitmap)
            std::memcpy(pixels, bits, extent->imageBytes);
        return bitmap;
    }
    // The DDB is 32-bit whatever the source depth; SetDIBitsToDevice does the conversion.
    HBITMAP bitmap = CreateBitmap(extent->width, extent->height, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!bitmap || !dc) {
        if (bitmap)
            DeleteObject(bitmap);
        if (dc)
            DeleteDC(dc);
        return nullptr;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(extent->width),
                      static_cast<DWORD>(extent->height), 0, 0, 0,
                      static_cast<UINT>(extent->height), bits, bitmapInfo, DIB_RGB_COLORS);
    // The bitmap must leave the DC before the DC goes, so that the caller can select it elsewhere.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

HBITMAP BitmapFromPackedDib(const std::uint8_t* data, std::size_t size, bool dibSection) {
    return BitmapFromDib(data, size, nullptr, 0, dibSection);
}

HBITMAP BitmapFromBmpFile(const std::uint8_t* data, std::size_t size, bool dibSection) {
    if (size < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) || data[0] != 'B' ||
        data[1] != 'M')
        return Fail();
    BITMAPFILEHEADER file;
    std::memcpy(&file, data, sizeof file);
    // The offset must leave room for both headers, 14 + 40 = 54 bytes, and must not pass the end,
    // or the subtractions below would wrap.
    if (file.bfOffBits < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) ||
        file.bfOffBits > size)
        return Fail();
    const std::uint8_t* info = data + sizeof(BITMAPFILEHEADER);
    // With bfOffBits 1078 the info part is 1064 bytes: a 40-byte header and 256 colours of 4
    // bytes.
    return BitmapFromDib(info, file.bfOffBits - sizeof(BITMAPFILEHEADER), data + file.bfOffBits,
                         size - file.bfOffBits, dibSection);
}

}  // namespace nemar::resources
