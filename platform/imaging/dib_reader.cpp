// Reading the rows of a device-independent bitmap into 32-bit pixels.
#include "dib_reader.h"

#include <bit>

namespace nemar::imaging {

namespace {

// Reads a bitmap header, then unpacks its rows into four-byte pixels in blue, green, red, alpha
// order. ParseDibHeader comes first; its result goes with the same bytes to DecodeDibRows, which
// settles the masks and palette, checks that the data holds every row, and lets RowDecoder write
// each pixel. The little-endian readers check no bounds, so lengths have to be tested before they
// are called.
std::uint16_t Le16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// A field that mask selects, scaled to 8 bits.
std::uint8_t Field(std::uint32_t value, std::uint32_t mask) {
    if (!mask)
        return 0;
    int shift = std::countr_zero(mask);
    std::uint32_t top = mask >> shift;
    int width = 32 - std::countl_zero(top);
    std::uint32_t v = (value & mask) >> shift;
    // Wide fields keep their top 8 bits: 1023 in a 10-bit field becomes 255.
    if (width >= 8)
        return std::uint8_t(v >> (width - 8));
    // Narrow fields are stretched so that their maximum reaches 255. With mask 0x7C00 top is 31,
    // so 16 becomes 16 * 255 / 31 = 131.
    return std::uint8_t(v * 255 / top);
}

// Borrows the header and palette, so both must outlive it. The masks run red, green, blue, alpha,
// the reverse of the colour order Pixel writes.
struct RowDecoder {
    const DibHeader& header;
    const std::uint8_t* palette;
    std::uint32_t paletteCount;
    std::uint32_t masks[4];

    void Pixel(const std::uint8_t* row, UINT x, std::uint8_t* out) const {
        switch (header.bitCount) {
        case 1: case 4: case 8: {
            const unsigned bits = header.bitCount;
            const unsigned perByte = 8 / bits;
            unsigned byte = row[x / perByte];
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 for the
            // high half of the byte and x = 1 shifts by 0 for the low half.
            unsigned index = (byte >> (8 - bits - (x % perByte) * bits)) & ((1u << bits) - 1);
            if (index < paletteCount) {
                out[0] = palette[index * 4];
                out[1] = palette[index * 4 + 1];
                out[2] = palette[index * 4 + 2];
            }  // an index beyond the palette stays black
            out[3] = 255;
            return;
        }
        case 16: {
            std::uint32_t v = Le16(row + x * 2);
            out[0] = Field(v, masks[2]);
            out[1] = Field(v, masks[1]);
            out[2] = Field(v, masks[0]);
            out[3] = masks[3] ? Field(v, masks[3]) : 255;
            return;
        }
        case 24:
            out[0] = row[x * 3];
            out[1] = row[x * 3 + 1];
            out[2] = row[x * 3 + 2];
            out[3] = 255;
            return;
        default: {  // 32
            std::uint32_t v = Le32(row + x * 4);
            out[0] = Field(v, masks[2]);
            out[1] = Field(v, masks[1]);
            out[2] = Field(v, masks[0]);
            out[3] = masks[3] ? Field(v, masks[3]) : 255;
        }
        }
    }
};

}  // namespace

// For indexed depths zero means a full palette and larger counts are capped: at 4 bits both 0 and
// 20 give 16.
std::uint32_t DibHeader::PaletteCount() const {
    if (bitCount > 8)
        return coloursUsed;  // an optional palette before the rows
    std::uint32_t full = 1u << bitCount;
    return coloursUsed && coloursUsed < full ? coloursUsed : full;
}

std::optional<DibHeader> ParseDibHeader(Bytes dib) {
    if (dib.size() < 12)
        return std::nullopt;
    DibHeader h;
    h.headerSize = Le32(&dib[0]);
    if (h.headerSize == 12) {  // the old core header: 16-bit sizes, no compression
        h.width = Le16(&dib[4]);
        h.height = std::int16_t(Le16(&dib[6]));
        h.bitCount = Le16(&dib[10]);
    } else {
        if (h.headerSize < 40 || dib.size() < 40)
            return std::nullopt;
        h.width = std::int32_t(Le32(&dib[4]));
        h.height = std::int32_t(Le32(&dib[8]));
        h.bitCount = Le16(&dib[14]);
        h.compression = Le32(&dib[16]);
        h.xPelsPerMeter = std::int32_t(Le32(&dib[24]));
        h.yPelsPerMeter = std::int32_t(Le32(&dib[28]));
        h.coloursUsed = Le32(&dib[32]);
        // Headers of 52 bytes or more include three colour masks, and from 56 an alpha mask too.
        // The loop also stops at the end of the data.
        const std::size_t maskCount = h.headerSize >= 56 ? 4 : h.headerSize >= 52 ? 3 : 0;
        for (std::size_t i = 0; i < maskCount && 40 + i * 4 + 4 <= dib.size(); ++i)
            h.masks[i] = Le32(&dib[40 + i * 4]);
    }
    // A negative height passes, since it marks rows stored top down; a negative width has no
    // meaning.
    if (h.width <= 0 || h.height == 0 || h.Width() > kMaxSide || h.Height() > kMaxSide)
        return std::nullopt;
    if (h.coloursUsed > 256 && h.bitCount <= 8)
        return std::nullopt;
    return h;
}

PixelFormat DibPixelFormat(const DibHeader& header) {
    switch (header.bitCount) {
    case 1: return PixelFormat1bppIndexed;
    case 4: return PixelFormat4bppIndexed;
    case 8: return PixelFormat8bppIndexed;
    // Green tells the 16-bit layouts apart: 0x7E0 is the six-bit field of 565, and any other mask
    // is reported as 555.
    case 16: return header.masks[1] == 0x7E0 ? PixelFormat16bppRGB565 : PixelFormat16bppRGB555;
    case 24: return PixelFormat24bppRGB;
    case 32: return header.masks[3] ? PixelFormat32bppARGB : PixelFormat32bppRGB;
    default: return PixelFormatDontCare;
    }
}

// pixelOffset counts from the start of the DIB, not of a file around it, and rows is the caller's
// choice instead of the header's height.
bool DecodeDibRows(Bytes dib, const DibHeader& header, std::size_t pixelOffset, UINT rows,
                   Picture& out) {
    const unsigned bits = header.bitCount;
    // RowDecoder treats any depth it does not name as 32 bits, so others must be stopped here.
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    std::uint32_t masks[4] = {};
    if (header.compression == 3 && (bits == 16 || bits == 32)) {
        std::copy(header.masks, header.masks + 4, masks);
        if (header.headerSize == 40 && !masks[0] && dib.size() >= 52) {  // the masks follow a short header
            for (int i = 0; i < 3; ++i)
                masks[i] = Le32(&dib[40 + i * 4]);
        }
    } else if (header.compression != 0) {
        return false;
    } else if (bits == 16) {
        masks[0] = 0x7C00, masks[1] = 0x3E0, masks[2] = 0x1F;
    } else if (bits == 32) {
        // The alpha mask stays zero, which makes Pixel write 255.
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    }
    const std::size_t paletteAt = header.headerSize;  // only depths up to 8 use it
    const std::uint32_t paletteCount = bits <= 8 ? header.PaletteCount() : 0;
    if (paletteAt + std::size_t(paletteCount) * 4 > dib.size())
        return false;
    const UINT width = header.Width();
    // Rows are padded to four bytes: three 24-bit pixels take 9 bytes and are stored in 12.
    const std::size_t rowBytes = ((std::size_t(bits) * width + 31) / 32) * 4;
    // The offset is tested first so the subtraction cannot wrap, and dividing avoids overflow in
    // rows * rowBytes. Passing this keeps every row read below inside the data.
    if (pixelOffset > dib.size() || rows > (dib.size() - pixelOffset) / rowBytes)
        return false;
    if (!out.Allocate(width, rows))
        return false;
    RowDecoder decoder{header, dib.data() + paletteAt, paletteCount,
                       {masks[0], masks[1], masks[2], masks[3]}};
    for (UINT r = 0; r < rows; ++r) {
        const std::uint8_t* row = dib.data() + pixelOffset + r * rowBytes;
        // Bottom-up data stores the last row first, so row 0 of the data goes to rows - 1.
        std::uint8_t* target = out.Row(header.TopDown() ? r : rows - 1 - r);
        for (UINT x = 0; x < width; ++x)
            decoder.Pixel(row, x, target + x * 4);
    }
    return true;
}

}  // namespace nemar::imaging
