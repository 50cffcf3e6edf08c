// Pixel memory in the layouts of DIBs and DDBs, with row conversion to 32-bit ARGB and pixman
// images over the layouts pixman knows (see surface.h).
#include "surface.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace nemar::gdi {

namespace {

// The largest pixel memory one surface may take: far above the 1920x1080x4 output buffers,
// low enough that sizes computed from hostile headers cannot overflow.
constexpr std::size_t kMaxSurfaceBytes = std::size_t{1} << 30;

// Position and width of one colour channel inside a raw pixel. Zero bits means the channel is
// absent, and Widen and Narrow both turn it into 0.
struct Channel {
    int shift = 0;
    int bits = 0;
};

// Assumes the mask's set bits are contiguous: 0x07E0 gives shift 5 and 6 bits. A zero mask returns
// early because its trailing-zero count is 32, and shifting a 32-bit pixel by that much is
// undefined.
Channel ChannelOf(DWORD mask) {
    if (mask == 0)
        return {};
    return {std::countr_zero(mask), std::popcount(mask)};
}

// A channel value of `bits` bits widened to 8 by repeating its bits, so full scale stays full
// scale (31 in five bits becomes 255).
std::uint32_t Widen(std::uint32_t value, int bits) {
    if (bits <= 0)
        return 0;
    // Channels wider than 8 bits keep their top 8; a 10-bit value is shifted right by 2.
    if (bits >= 8)
        return (value >> (bits - 8)) & 0xFF;
    std::uint32_t result = 0;
    // Copies are laid down from the top bit until they run off the bottom. For 31 in five bits,
    // pos 3 gives 248, pos -2 gives 7, and together they make 255.
    for (int pos = 8 - bits; pos > -bits; pos -= bits)
        result |= pos >= 0 ? value << pos : value >> -pos;
    return result & 0xFF;
}

// The reverse of Widen: short channels keep the high bits without rounding, so 0x84 in five bits
// is 16. Longer ones repeat the high bits below, so 255 in ten bits is 1020 | 3 = 1023 and full
// scale is kept.
std::uint32_t Narrow(std::uint32_t value8, int bits) {
    if (bits <= 0)
        return 0;
    if (bits <= 8)
        return value8 >> (8 - bits);
    return Widen(value8, 8) << (bits - 8) | value8 >> (16 - bits);
}

// Compares the masks only, so callers check the pixel size themselves; the same masks also
// describe the 24-bit layout.
bool IsStandard32(const PixelFormat& f) {
    return f.redMask == 0xFF0000 && f.greenMask == 0xFF00 && f.blueMask == 0xFF;
}

}  // namespace

// Bit count and all three masks must match an entry exactly. Indexed formats built with zero masks
// therefore match nothing, and the 0 returned for them is what callers test as false.
pixman_format_code_t PixelFormat::Native() const {
    struct Entry {
        int bits;
        DWORD red, green, blue;
        pixman_format_code_t format;
    };
    static const Entry kNative[] = {
        {32, 0xFF0000, 0xFF00, 0xFF, PIXMAN_a8r8g8b8},
        {32, 0xFF, 0xFF00, 0xFF0000, PIXMAN_a8b8g8r8},
        {24, 0xFF0000, 0xFF00, 0xFF, PIXMAN_r8g8b8},
        {16, 0xF800, 0x07E0, 0x001F, PIXMAN_r5g6b5},
        {16, 0x7C00, 0x03E0, 0x001F, PIXMAN_x1r5g5b5},
        {16, 0x0F00, 0x00F0, 0x000F, PIXMAN_x4r4g4b4},
    };
    for (const Entry& e : kNative) {
        if (e.bits == bitsPerPixel && e.red == redMask && e.green == greenMask &&
            e.blue == blueMask)
            return e.format;
    }
    return static_cast<pixman_format_code_t>(0);
}

// Widening to size_t comes before the multiplication, so the bit count is not computed in int.
// Five pixels of 24 bits are 120 bits, which round up to four 32-bit words, or 16 bytes.
std::size_t DibStride(int width, int bitsPerPixel) {
    return ((static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32) * 4;
}

std::shared_ptr<Surface> Surface::Allocate(int width, int height, const PixelFormat& format) {
    if (width <= 0 || height <= 0)
        return nullptr;
    std::size_t stride = DibStride(width, format.bitsPerPixel);
    // Dividing the limit by the height tests the total size without forming a product that could
    // overflow.
    if (stride > kMaxSurfaceBytes / static_cast<std::size_t>(height))
        return nullptr;
    // Rows start on cache lines, so pixman's wide stores never straddle two.
    constexpr std::size_t kAlignment = 64;
    // aligned_alloc needs a size that is a multiple of the alignment, so 48 bytes become 64. The
    // limit is itself a multiple of 64, so rounding cannot pass it.
    std::size_t bytes = (stride * static_cast<std::size_t>(height) + kAlignment - 1) & ~(kAlignment - 1);
    void* memory = std::aligned_alloc(kAlignment, bytes);
    if (!memory)
        return nullptr;
    std::memset(memory, 0, bytes);
    // From here the memory is freed with its last owner; Wrap stores that owner in the surface.
    std::shared_ptr<void> owner(memory, std::free);
    return Wrap(width, height, format, static_cast<std::uint8_t*>(memory),
                static_cast<std::ptrdiff_t>(stride), std::move(owner));
}

// Does not check the size, pointer or stride, so the caller must pass values that describe real
// memory. The constructor is private, which is why the surface is made with `new` and not
// make_shared.
std::shared_ptr<Surface> Surface::Wrap(int width, int height, const PixelFormat& format,
                                       std::uint8_t* topRow, std::ptrdiff_t stride,
                                       std::shared_ptr<void> keepAlive) {
    std::shared_ptr<Surface> surface(new Surface);
    surface->m_width = width;
    surface->m_height = height;
    surface->m_format = format;
    surface->m_topRow = topRow;
    surface->m_stride = stride;
    surface->m_memory = std::move(keepAlive);
    if (format.Indexed()) {
        surface->m_palette.assign(std::size_t{1} << format.bitsPerPixel, RGBQUAD{0, 0, 0, 0});
        // A fresh monochrome bitmap is black and white, as the device's are.
        if (format.bitsPerPixel == 1)
            surface->m_palette[1] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
    }
    return surface;
}

// A surface without a colour table has an empty palette, so it returns 0 at once. Clamping by what
// remains after `start` avoids adding start and count: start 250 with count 10 on 256 entries
// replaces 6.
std::size_t Surface::SetPaletteEntries(std::size_t start, const RGBQUAD* colors,
                                       std::size_t count) {
    if (start >= m_palette.size())
        return 0;
    count = std::min(count, m_palette.size() - start);
    std::copy(colors, colors + count, m_palette.begin() + static_cast<std::ptrdiff_t>(start));
    // Forgets the cached match, which may no longer be the nearest entry. PixelFromArgb looks up
    // 24-bit values, so one with a non-zero top byte can never hit.
    m_lastMatchArgb = 0xFFFFFFFF;
    return count;
}

// The images point into the pixel memory, so they are released here, before the members and with
// them m_memory are destroyed.
Surface::~Surface() {
    if (m_image)
        pixman_image_unref(m_image);
    if (m_opaqueImage)
        pixman_image_unref(m_opaqueImage);
}

// Images are created on first use and then shared by later callers, which is why a clip left on
// one would affect the next drawing.
pixman_image_t* Surface::Image(bool withAlpha) {
    pixman_format_code_t format = m_format.Native();
    if (!format)
        return nullptr;
    // Only 32-bit pixels have an alpha byte to ignore; other native layouts use the same image for
    // both values of `withAlpha`. The two 32-bit entries in Native are the only formats that reach
    // the choice below.
    if (!withAlpha && m_format.bitsPerPixel == 32) {
        if (!m_opaqueImage) {
            pixman_format_code_t opaque =
                format == PIXMAN_a8r8g8b8 ? PIXMAN_x8r8g8b8 : PIXMAN_x8b8g8r8;
            m_opaqueImage = pixman_image_create_bits(opaque, m_width, m_height,
                                                     reinterpret_cast<std::uint32_t*>(m_topRow),
                                                     static_cast<int>(m_stride));
        }
        return m_opaqueImage;
    }
    if (!m_image) {
        m_image = pixman_image_create_bits(format, m_width, m_height,
                                           reinterpret_cast<std::uint32_t*>(m_topRow),
                                           static_cast<int>(m_stride));
    }
    return m_image;
}

// No bounds are checked here. The leftmost pixel is in the highest bits of a byte: at 1 bit,
// column 10 is byte 1 shifted right by 5; at 4 bits, column 5 is the low half of byte 2.
void Surface::ReadRawRow(int x, int y, int count, std::uint32_t* out) const {
    const std::uint8_t* row = Row(y);
    switch (m_format.bitsPerPixel) {
    case 1:
        for (int i = 0; i < count; ++i, ++x)
            out[i] = (row[x >> 3] >> (7 - (x & 7))) & 1;
        break;
    case 4:
        for (int i = 0; i < count; ++i, ++x)
            out[i] = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
        break;
    case 8:
        for (int i = 0; i < count; ++i)
            out[i] = row[x + i];
        break;
    case 16:
        for (int i = 0; i < count; ++i) {
            std::uint16_t v;
            // memcpy reads the value without assuming that the row is aligned for 16-bit access.
            std::memcpy(&v, row + 2 * (x + i), 2);
            out[i] = v;
        }
        break;
    case 24:
        for (int i = 0; i < count; ++i) {
            const std::uint8_t* p = row + 3 * (x + i);
            out[i] = p[0] | (p[1] << 8) | (p[2] << 16);
        }
        break;
    default:
        std::memcpy(out, row + 4 * x, 4 * static_cast<std::size_t>(count));
        break;
    }
}

// Values are cut to the pixel size. Damage is not reported here, so the caller does that.
void Surface::WriteRawRow(int x, int y, int count, const std::uint32_t* in) {
    std::uint8_t* row = Row(y);
    switch (m_format.bitsPerPixel) {
    case 1:
        for (int i = 0; i < count; ++i, ++x) {
            // Pixels sharing a byte must survive, so only this column's bit is changed; the 4-bit
            // case likewise keeps the other half.
            std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
            row[x >> 3] = (in[i] & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
        }
        break;
    case 4:
        for (int i = 0; i < count; ++i, ++x) {
            std::uint8_t& b = row[x >> 1];
            b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | (in[i] & 0xF))
                        : static_cast<std::uint8_t>((b & 0x0F) | ((in[i] & 0xF) << 4));
        }
        break;
    case 8:
        for (int i = 0; i < count; ++i)
            row[x + i] = static_cast<std::uint8_t>(in[i]);
        break;
    case 16:
        for (int i = 0; i < count; ++i) {
            std::uint16_t v = static_cast<std::uint16_t>(in[i]);
            std::memcpy(row + 2 * (x + i), &v, 2);
        }
        break;
    case 24:
        for (int i = 0; i < count; ++i) {
            std::uint8_t* p = row + 3 * (x + i);
            p[0] = static_cast<std::uint8_t>(in[i]);
            p[1] = static_cast<std::uint8_t>(in[i] >> 8);
            p[2] = static_cast<std::uint8_t>(in[i] >> 16);
        }
        break;
    default:
        std::memcpy(row + 4 * x, in, 4 * static_cast<std::size_t>(count));
        break;
    }
}

std::uint32_t Surface::ArgbFromPixel(std::uint32_t pixel) const {
    const PixelFormat& f = m_format;
    if (f.Indexed()) {
        // An index past the table reads as opaque black.
        if (pixel >= m_palette.size())
            return 0xFF000000;
        const RGBQUAD& q = m_palette[pixel];
        return 0xFF000000u | (q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue;
    }
    if (f.bitsPerPixel == 32 && IsStandard32(f))
        return pixel;
    if (f.bitsPerPixel == 24 && IsStandard32(f))
        return 0xFF000000u | pixel;
    // Each channel is isolated, moved down and widened: 0xF800 in 565 gives red 31, then 255, so
    // 0xFFFF0000. Alpha is set to 0xFF for 32-bit layouts with other masks too.
    Channel r = ChannelOf(f.redMask), g = ChannelOf(f.greenMask), b = ChannelOf(f.blueMask);
    return 0xFF000000u | Widen((pixel & f.redMask) >> r.shift, r.bits) << 16 |
           Widen((pixel & f.greenMask) >> g.shift, g.bits) << 8 |
           Widen((pixel & f.blueMask) >> b.shift, b.bits);
}

std::uint32_t Surface::PixelFromArgb(std::uint32_t argb) const {
    const PixelFormat& f = m_format;
    if (f.Indexed()) {
        std::uint32_t rgb = argb & 0xFFFFFF;
        // Alpha plays no part in the match, so colours differing only in alpha share the cached
        // result.
        if (rgb == m_lastMatchArgb)
            return m_lastMatchIndex;
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < m_palette.size(); ++i) {
            const RGBQUAD& q = m_palette[i];
            int dr = q.rgbRed - static_cast<int>((rgb >> 16) & 0xFF);
            int dg = q.rgbGreen - static_cast<int>((rgb >> 8) & 0xFF);
            int db = q.rgbBlue - static_cast<int>(rgb & 0xFF);
            int distance = dr * dr + dg * dg + db * db;
            // The strict comparison makes the lowest index win a tie. The largest distance, 3 *
            // 255 * 255 = 195075, fits easily in an int.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<int>(i);
                if (distance == 0)
                    break;
            }
        }
        m_lastMatchArgb = rgb;
        m_lastMatchIndex = static_cast<std::uint32_t>(best);
        return m_lastMatchIndex;
    }
    if (f.bitsPerPixel == 32 && IsStandard32(f))
        return argb;
    if (f.bitsPerPixel == 24 && IsStandard32(f))
        return argb & 0xFFFFFF;
    // Alpha has no place in these layouts and is dropped. Grey 0x808080 in 565 becomes 16, 32 and
    // 16, packed as 0x8410.
    Channel r = ChannelOf(f.redMask), g = ChannelOf(f.greenMask), b = ChannelOf(f.blueMask);
    return (Narrow((argb >> 16) & 0xFF, r.bits) << r.shift) |
           (Narrow((argb >> 8) & 0xFF, g.bits) << g.shift) | (Narrow(argb & 0xFF, b.bits) << b.shift);
}

// Raw values are read into `out` and converted in place, so no second buffer is needed. Standard
// 32-bit pixels already have the result's form.
void Surface::ReadRow(int x, int y, int count, std::uint32_t* out) const {
    ReadRawRow(x, y, count, out);
    if (m_format.bitsPerPixel == 32 && IsStandard32(m_format))
        return;
    for (int i = 0; i < count; ++i)
        out[i] = ArgbFromPixel(out[i]);
}

void Surface::WriteRow(int x, int y, int count, const std::uint32_t* in) {
    if (m_format.bitsPerPixel == 32 && IsStandard32(m_format)) {
        WriteRawRow(x, y, count, in);
        return;
    }
    // The input is const, so conversion goes through a fixed buffer in pieces; 600 pixels are
    // written as 256, 256 and 88.
    std::uint32_t buffer[256];
    while (count > 0) {
        int n = count < 256 ? count : 256;
        for (int i = 0; i < n; ++i)
            buffer[i] = PixelFromArgb(in[i]);
        WriteRawRow(x, y, n, buffer);
        x += n;
        in += n;
        count -= n;
    }
}

std::uint32_t Surface::PixelFromColor(COLORREF color) const {
    // GDI writes colours with a zero alpha byte into 32-bit pixels.
    return PixelFromArgb(ArgbFromColor(color) & 0x00FFFFFF);
}

// Does not always return the colour given to PixelFromColor: grey 0x808080 stored in 565 comes
// back as 0x848284, because the lost low bits are filled by repetition. SetPixel relies on this to
// report the colour really stored.
COLORREF Surface::ColorFromPixel(std::uint32_t pixel) const {
    return ColorFromArgb(ArgbFromPixel(pixel));
}

}  // namespace nemar::gdi
