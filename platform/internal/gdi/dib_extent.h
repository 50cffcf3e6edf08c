// What the bitmap resources read of a packed DIB before they hand it to GDI: its size, and where
// its bits start and end, once GDI has checked the header as CreateDIBSection does. Defined by
// GDI (dib_layout.cpp).
#pragma once

#include <wingdi.h>

#include <cstddef>
#include <optional>

namespace nemar::gdi {

struct DibExtent {
    int width = 0;
    int height = 0;               // always positive, whichever way the rows run
    std::size_t headerBytes = 0;  // the header, masks and colour table before the bits
    std::size_t imageBytes = 0;   // the bits, rows padded to 32 bits
};

// `infoBytes` is how many bytes of `info` may be read (the colour table included). Null when
// GDI refuses the header (as ReadDibLayout does).
std::optional<DibExtent> ReadDibExtent(const BITMAPINFO* info, std::size_t infoBytes);

}  // namespace nemar::gdi
