// The own BMP reader. Where the device's reader went wrong on valid or hostile files this one
// differs, each noted at its place: it reads pixels from the header's pixel offset, pads an
// absolute run by the run's own length, fails compressions other than 0 and 1, checks the size
// against the file and bounds the palette by the depth.
#include "bmp_reader.h"

#include "device/imaging_factory.h"

#include <nemar/com_ptr.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <vector>

namespace pictora {

namespace {

std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// The most pixels the reader allocates, whatever a header claims: a 64-megapixel picture.
constexpr std::uint64_t kMaxPixels = 64u << 20;

struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};

}  // namespace

void CBitmap::Clear() {
    std::free(m_pixels);
    std::free(m_palette);
    std::memset(m_fileHeader, 0, sizeof m_fileHeader);
    std::memset(m_infoHeader, 0, sizeof m_infoHeader);
    m_pixels = nullptr;
    m_palette = nullptr;
    m_pixelCount = m_paletteCount = 0;
    m_width = m_height = 0;
    m_topDown = false;
}

BOOL CBitmap::Load(const WCHAR* path) {
    Clear();
    std::unique_ptr<FILE, FileCloser> file(_wfopen(path, u"rb"));
    if (!file)
        return FALSE;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (std::size_t got; (got = fread(chunk, 1, sizeof chunk, file.get())) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    file.reset();
    if (bytes.size() < 14 + 40 || Le16(&bytes[0]) != 0x4D42)
        return FALSE;
    std::memcpy(m_fileHeader, bytes.data(), 14);
    std::memcpy(m_infoHeader, bytes.data() + 14, std::min<std::size_t>(108, bytes.size() - 14));
    const std::uint32_t headerSize = Le32(&m_infoHeader[0]);
    const std::int32_t width = std::int32_t(Le32(&m_infoHeader[4]));
    const std::int32_t height = std::int32_t(Le32(&m_infoHeader[8]));
    const unsigned bits = Le16(&m_infoHeader[14]);
    const std::uint32_t compression = Le32(&m_infoHeader[16]);
    const std::uint32_t coloursUsed = Le32(&m_infoHeader[32]);
    const std::uint32_t pixelOffset = Le32(&m_fileHeader[10]);
    if (bits != 1 && bits != 4 && bits != 8) {
        NKDbgPrintfW(u"BitCount is over 8\r\n");
        return FALSE;
    }
    // Differs from the device: compressions other than 0 and 1 fail here; the device reported
    // success over pixels it never filled.
    if (compression > 1 || (compression == 1 && bits != 8))
        return FALSE;
    if (width <= 0 || height == 0 || headerSize < 12 || height == INT32_MIN)
        return FALSE;
    m_width = UINT(width);
    m_height = UINT(height < 0 ? -height : height);
    m_topDown = height < 0;
    const std::uint64_t pixels = std::uint64_t(m_width) * m_height;
    const std::size_t rowBytes = ((std::size_t(bits) * m_width + 31) / 32) * 4;
    if (pixels > kMaxPixels || pixelOffset >= bytes.size())
        return FALSE;
    const std::size_t dataBytes = bytes.size() - pixelOffset;
    // The size must agree with the file: every row of plain pixels present; a run-length
    // picture at most 255 pixels per code pair.
    if ((compression == 0 && m_height > dataBytes / rowBytes) ||
        (compression == 1 && pixels > std::uint64_t(dataBytes) * 255))
        return FALSE;
    // The palette is bounded by the depth: a larger colour count names entries no index
    // reaches.
    const UINT full = 1u << bits;
    m_paletteCount = coloursUsed && coloursUsed < full ? coloursUsed : full;
    const std::size_t paletteAt = 14 + std::size_t(headerSize);
    const std::size_t paletteAvailable = paletteAt < bytes.size() ? (bytes.size() - paletteAt) / 4 : 0;
    if (paletteAvailable < m_paletteCount)
        m_paletteCount = UINT(paletteAvailable);  // a cut palette: the rest is black
    m_palette = static_cast<std::uint8_t*>(std::calloc(full, 4));
    m_pixels = static_cast<std::uint8_t*>(std::calloc(std::size_t(pixels), 4));
    if (!m_palette || !m_pixels) {
        Clear();
        return FALSE;
    }
    std::memcpy(m_palette, bytes.data() + paletteAt, std::size_t(m_paletteCount) * 4);
    m_pixelCount = UINT(pixels);
    // An index beyond the palette is black: its entry stays zero.
    auto put = [&](std::size_t position, unsigned index) {
        if (index >= m_paletteCount)
            return;  // black, as allocated
        const std::uint8_t* entry = m_palette + std::size_t(index) * 4;
        std::uint8_t* out = m_pixels + position * 4;
        out[0] = entry[2];
        out[1] = entry[1];
        out[2] = entry[0];
        out[3] = entry[3];
    };
    // Differs from the device: pixels are read from the header's pixel offset; the device read
    // them right after the palette (or from the end of the file when compressed), which showed
    // garbage for valid files with a gap before their pixels.
    const std::uint8_t* data = bytes.data() + pixelOffset;
    if (compression == 0) {
        const unsigned perByte = 8 / bits;
        for (UINT r = 0; r < m_height; ++r) {
            const std::uint8_t* row = data + r * rowBytes;
            for (UINT x = 0; x < m_width; ++x) {
                unsigned index = (row[x / perByte] >> (8 - bits - (x % perByte) * bits)) &
                                 (full - 1);
                put(std::size_t(r) * m_width + x, index);
            }
        }
        return TRUE;
    }
    std::size_t at = 0, column = 0, row = 0;
    auto position = [&] { return column + row * m_width; };
    while (at + 2 <= dataBytes) {
        const unsigned count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            bool overrun = false;
            for (unsigned i = 0; i < count; ++i, ++column) {
                if (position() >= m_pixelCount) {
                    overrun = true;
                    break;
                }
                put(position(), value);
            }
            if (overrun) {
                NKDbgPrintfW(u"CBitmap - Attention!!\r\n");
                break;
            }
        } else if (value == 0) {
            ++row, column = 0;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (at + 2 > dataBytes)
                break;
            column += data[at], row += data[at + 1];
            at += 2;
        } else {
            bool overrun = false;
            for (unsigned i = 0; i < value && at < dataBytes; ++i, ++at, ++column) {
                if (position() >= m_pixelCount) {
                    overrun = true;
                    break;
                }
                put(position(), data[at]);
            }
            if (overrun) {
                NKDbgPrintfW(u"CBitmap - Attention!!\r\n");
                break;
            }
            // Differs from the device: the run is padded to an even length by its own length;
            // the device padded by the file position, which is off by one in valid files.
            if (value & 1)
                ++at;
        }
    }
    return TRUE;
}

UINT CBitmap::ScaleChannel(UINT value, UINT mask, UINT bits) {
    if (mask == 0)
        return 0;
    unsigned shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    unsigned width = 0;
    for (UINT rest = mask >> shift; rest; rest >>= 1)
        ++width;
    UINT v = (value & mask) >> shift;
    if (bits > width)
        v <<= bits - width;
    else if (bits < width)
        v >>= width - bits;
    return v;
}

BOOL CBitmap::GetPixels(void* out, UINT* size, UINT bitsPerPixel, BOOL straight) const {
    if (!size)
        return FALSE;
    if (!out || *size == 0) {
        *size = UINT(std::uint64_t(m_pixelCount) * bitsPerPixel / 8);
        return TRUE;
    }
    if (bitsPerPixel > 32)
        return FALSE;
    const std::size_t needed = std::size_t(m_pixelCount) * bitsPerPixel / 8;
    if (*size < needed)
        return FALSE;
    auto* target = static_cast<std::uint8_t*>(out);
    const std::size_t bytesPerPixel = bitsPerPixel / 8;
    for (UINT r = 0; r < m_height; ++r) {
        const UINT outRow = (straight || m_topDown) ? r : m_height - 1 - r;
        for (UINT x = 0; x < m_width; ++x) {
            const std::uint8_t* p = PixelAt(x, r);
            std::uint8_t* o = target + (std::size_t(outRow) * m_width + x) * bytesPerPixel;
            if (bitsPerPixel == 16) {
                std::uint16_t word = std::uint16_t(o[0] | o[1] << 8);
                word = std::uint16_t((word & 0x8000) | ScaleChannel(p[2], 0xFF, 5) |
                                     ScaleChannel(p[1], 0xFF, 5) << 5 |
                                     ScaleChannel(p[0], 0xFF, 5) << 10);
                o[0] = std::uint8_t(word), o[1] = std::uint8_t(word >> 8);
            } else if (bitsPerPixel == 24 || bitsPerPixel == 32) {
                o[0] = p[2], o[1] = p[1], o[2] = p[0];
                if (bitsPerPixel == 32)
                    o[3] = p[3];
            }
        }
    }
    return TRUE;
}

IBitmapImage* SetImageForspBMP(const WCHAR* path) {
    if (!path)
        return nullptr;
    CBitmap reader;
    if (!reader.Load(path)) {
        NKDbgPrintfW(u"SetImageForspBMP - Load Image Fail\r\n");
        return nullptr;
    }
    nemar::ComPtr<IBitmapImage> bitmap;
    if (!GetImagingFactory() ||
        FAILED(GetImagingFactory()->CreateNewBitmap(reader.Width(), reader.Height(),
                                                    PixelFormat32bppRGB, bitmap.Out()))) {
        NKDbgPrintfW(u"SetImageForspBMP - Create new bitmap fail\r\n");
        return nullptr;
    }
    BitmapData data{};
    if (FAILED(bitmap->LockBits(nullptr, ImageLockModeWrite, PixelFormat32bppRGB, &data)))
        return nullptr;
    // The reader's rows are packed W x 4 bytes apart, the bitmap's Stride apart: the same for
    // the component's 32-bit bitmaps.
    UINT size = reader.Width() * reader.Height() * 4;
    BOOL ok = UINT(data.Stride) == reader.Width() * 4 &&
              reader.GetPixels(data.Scan0, &size, 32, FALSE);
    bitmap->UnlockBits(&data);
    return ok ? bitmap.Detach() : nullptr;
}

}  // namespace pictora
