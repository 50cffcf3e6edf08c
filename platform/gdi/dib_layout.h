// Reading a BITMAPINFO: the size, orientation, pixel layout and colour table a DIB describes,
// checked against what the caller says it holds. Shared by CreateDIBSection, SetDIBitsToDevice,
// StretchDIBits and, through ReadDibExtent (internal/gdi/dib_extent.h), the bitmap resources.
#pragma once

#include "surface.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace nemar::gdi {

struct DibLayout {
    int width = 0;
    int height = 0;  // always positive; see topDown
    bool topDown = false;
    PixelFormat format;
    std::vector<RGBQUAD> palette;  // indexed layouts only
    std::size_t stride = 0;        // bytes per row, padded to 32 bits
    std::size_t headerBytes = 0;   // the header, masks and colour table before the bits
    std::size_t ImageBytes() const { return stride * static_cast<std::size_t>(height); }
};

// `infoBytes` is how many bytes of `info` may be read (the colour table included); pass
// SIZE_MAX when the caller cannot tell. Null when the header is malformed, the compression
// is not BI_RGB/BI_BITFIELDS, or colourUse is not DIB_RGB_COLORS.
std::optional<DibLayout> ReadDibLayout(const BITMAPINFO* info, std::size_t infoBytes,
                                       UINT colorUse = DIB_RGB_COLORS);

// A surface over DIB bits laid out as `layout` says (no copy; `bits` must outlive it).
std::shared_ptr<Surface> WrapDibBits(const DibLayout& layout, const void* bits,
                                     std::shared_ptr<void> keepAlive = nullptr);

}  // namespace nemar::gdi
