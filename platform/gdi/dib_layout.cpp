// BITMAPINFO reading (see dib_layout.h).
#include "dib_layout.h"

#include "gdi/dib_extent.h"

#include <nemar/trace.h>

#include <cstdint>
#include <cstring>

// Turns a caller's BITMAPINFO into a checked DibLayout, and a layout plus a pixel pointer into a
// Surface. ReadDibLayout does the validation, and ReadDibExtent reduces its result to sizes.
// WrapDibBits trusts the layout it gets and checks no buffer length, so layouts should come from
// ReadDibLayout, and the caller must supply enough rows for the height.
NEMAR_TRACE_CHANNEL(gdi);

namespace nemar::gdi {

namespace {

// The largest DIB side we accept: beyond any picture the programs draw, small enough that
// width * height * 4 cannot overflow.
constexpr int kMaxDibSide = 16384;

bool ValidBitCount(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Shifts the lowest set bit down to bit 0; a run of ones plus one then shares no bit with itself.
// 0x7E0 becomes 0x3F, and 0x3F & 0x40 is 0; 0x5 & 0x6 is 4 and fails. Zero must leave first, as
// __builtin_ctz is undefined for it.
bool ContiguousMask(DWORD mask) {
    if (mask == 0)
        return false;
    DWORD shifted = mask >> __builtin_ctz(mask);
    return (shifted & (shifted + 1)) == 0;
}

}  // namespace

std::optional<DibLayout> ReadDibLayout(const BITMAPINFO* info, std::size_t infoBytes,
                                       UINT colorUse) {
    // The size field has to be readable before biSize can be tested; the other header fields are
    // read only after biSize has been checked against infoBytes.
    if (!info || infoBytes < sizeof(DWORD))
        return std::nullopt;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // 40 bytes is the classic header; 52, 56, 108 and 124 carry the masks inside it.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 124 || infoBytes < h.biSize) {
        NEMAR_WARN("bitmap header of %u bytes refused", h.biSize);
        return std::nullopt;
    }
    if (colorUse != DIB_RGB_COLORS) {
        NEMAR_FIXME("colour use %u not provided", colorUse);
        return std::nullopt;
    }
    // The lower bound on the height also makes the negation further down valid, since the most
    // negative int never gets there.
    if (h.biWidth <= 0 || h.biWidth > kMaxDibSide || h.biHeight == 0 ||
        h.biHeight < -kMaxDibSide || h.biHeight > kMaxDibSide || !ValidBitCount(h.biBitCount))
        return std::nullopt;
    if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) {
        NEMAR_FIXME("bitmap compression %u not provided", h.biCompression);
        return std::nullopt;
    }

    DibLayout layout;
    layout.width = h.biWidth;
    layout.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    layout.topDown = h.biHeight < 0;
    // Set now for the BI_BITFIELDS branch, which fills in only the masks; the other branches
    // replace the whole format.
    layout.format.bitsPerPixel = h.biBitCount;
    layout.stride = DibStride(layout.width, h.biBitCount);
    // Runs past the header, then past the colour table or separate masks, and ends as headerBytes.
    // A 40-byte header with 256 colours gives 40 + 1024 = 1064.
    std::size_t offset = h.biSize;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(info);

    if (h.biBitCount <= 8) {
        layout.format = PixelFormat::Indexed(h.biBitCount);
        std::size_t entries = std::size_t{1} << h.biBitCount;
        // Zero means a full table, and a count above the maximum is cut to it. A 4-bit DIB with
        // biClrUsed 10 has 10 entries, 40 bytes.
        if (h.biClrUsed != 0 && h.biClrUsed < entries)
            entries = h.biClrUsed;
        if (infoBytes != SIZE_MAX && offset + entries * sizeof(RGBQUAD) > infoBytes)
            return std::nullopt;
        layout.palette.resize(entries);
        std::memcpy(layout.palette.data(), bytes + offset, entries * sizeof(RGBQUAD));
        offset += entries * sizeof(RGBQUAD);
    } else if (h.biCompression == BI_BITFIELDS) {
        if (h.biBitCount != 16 && h.biBitCount != 32)
            return std::nullopt;
        if (infoBytes != SIZE_MAX && h.biSize == 40 && offset + 12 > infoBytes)
            return std::nullopt;
        DWORD masks[3];
        // The masks start at byte 40 either way: right after a classic header, or inside a header
        // of 52 bytes or more. Only in the first case do they add 12 bytes to the offset.
        std::memcpy(masks, bytes + 40, sizeof masks);
        if (h.biSize == 40)
            offset += sizeof masks;
        for (DWORD mask : masks) {
            if (!ContiguousMask(mask))
                return std::nullopt;
        }
        layout.format.redMask = masks[0];
        layout.format.greenMask = masks[1];
        layout.format.blueMask = masks[2];
    } else if (h.biBitCount == 16) {
        layout.format = PixelFormat::Rgb555();
    } else if (h.biBitCount == 24) {
        layout.format = PixelFormat::Rgb24();
    } else {
        layout.format = PixelFormat::Xrgb32();
    }
    layout.headerBytes = offset;
    return layout;
}

std::optional<DibExtent> ReadDibExtent(const BITMAPINFO* info, std::size_t infoBytes) {
    std::optional<DibLayout> layout = ReadDibLayout(info, infoBytes);
    if (!layout)
        return std::nullopt;
    return DibExtent{layout->width, layout->height, layout->headerBytes, layout->ImageBytes()};
}

std::shared_ptr<Surface> WrapDibBits(const DibLayout& layout, const void* bits,
                                     std::shared_ptr<void> keepAlive) {
    auto* base = static_cast<std::uint8_t*>(const_cast<void*>(bits));
    auto stride = static_cast<std::ptrdiff_t>(layout.stride);
    // Bottom-up rows start with the lowest, so the top row is the last in memory and the stride
    // runs backwards. With 3 rows of 8 bytes, top is base + 16 and the stride -8, which puts the
    // third row at base.
    std::uint8_t* top = layout.topDown ? base : base + stride * (layout.height - 1);
    auto surface = Surface::Wrap(layout.width, layout.height, layout.format, top,
                                 layout.topDown ? stride : -stride, std::move(keepAlive));
    if (surface && !layout.palette.empty())
        surface->SetPaletteEntries(0, layout.palette.data(), layout.palette.size());
    return surface;
}

}  // namespace nemar::gdi
