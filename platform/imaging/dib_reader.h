// Device-independent bitmaps as BMP files and icons store them: the info header, the palette
// and uncompressed rows of 1 to 32 bits (16 and 32 bits also with bit-field masks). Every
// offset and size is checked against the bytes at hand.
#pragma once

#include "codec.h"

namespace nemar::imaging {

struct DibHeader {
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows top-down
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;  // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t masks[4] = {};  // red, green, blue, alpha

    UINT Width() const { return UINT(width < 0 ? -std::int64_t(width) : width); }
    UINT Height() const { return UINT(height < 0 ? -std::int64_t(height) : height); }
    bool TopDown() const { return height < 0; }
    // Palette entries that follow the header (those the depth can index when none are named).
    std::uint32_t PaletteCount() const;
};

// The header at the start of `dib`; nullopt when it is cut short, has no size, or names more
// than kMaxSide pixels a side.
std::optional<DibHeader> ParseDibHeader(Bytes dib);

// The pixel format that goes with a header's depth.
PixelFormat DibPixelFormat(const DibHeader& header);

// Decodes the rows of an uncompressed or bit-field DIB: `dib` starts at the header, the rows
// start `pixelOffset` bytes into it and are `rows` high (an icon's XOR mask is half its header
// height). False when the depth or compression is not one of these or the rows run past the end.
bool DecodeDibRows(Bytes dib, const DibHeader& header, std::size_t pixelOffset, UINT rows,
                   Picture& out);

}  // namespace nemar::imaging
