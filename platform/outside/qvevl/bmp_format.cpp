// Plain BMP files: BITMAPFILEHEADER (14 bytes: "BM", file size, two reserved words, offset of
// the pixels) and BITMAPINFOHEADER (40 bytes: size, width, height (negative: top-down),
// planes 1, bits, compression 0 (BI_RGB) or 3 (BI_BITFIELDS, only at 32 bits), image size,
// resolution, colours), rows padded to 4 bytes.
#include "bmp_format.h"

#include <algorithm>

namespace qvevl {
namespace {

// The two headers together take 54 bytes, which is both the least size DecodeBmp accepts and the
// pixel offset EncodeBmp writes.
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;

// Low byte first, one byte at a time, so p needs no alignment: the info header starts at byte 14.
// Each byte is widened before its shift, which keeps a top byte of 0x80 or more out of a signed
// int's sign bit.
std::uint32_t Read32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

// Checks every header field before the first allocation, then copies the rows top-down into
// tightly packed blue, green, red triples. The alpha plane stays empty for a 24-bit file.
std::optional<PlainPicture> DecodeBmp(const std::uint8_t* bytes, std::size_t size,
                                      bool premultiplied) {
    // The size test comes first, as the fixed header fields below are read with no further check.
    if (!bytes || size < kFileHeaderBytes + kInfoHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const std::uint8_t* info = bytes + kFileHeaderBytes;
    std::uint32_t pixelOffset = Read32(bytes + 10);
    std::uint32_t infoBytes = Read32(info);
    auto width = std::int32_t(Read32(info + 4));
    auto height = std::int32_t(Read32(info + 8));
    unsigned planes = info[12] | info[13] << 8;
    unsigned bits = info[14] | info[15] << 8;
    std::uint32_t compression = Read32(info + 16);
    bool topDown = height < 0;
    // Widened before the sign is turned, since the lowest 32-bit height has no positive 32-bit
    // counterpart.
    std::int64_t rows = topDown ? -std::int64_t(height) : height;
    bool formOk = (bits == 24 && compression == 0) || (bits == 32 && (compression == 0 ||
                                                                     compression == 3));
    // A longer info header is accepted, because the pixels are found through pixelOffset and not
    // by adding up header sizes.
    if (infoBytes < kInfoHeaderBytes || planes != 1 || !formOk || width <= 0 || rows <= 0 ||
        std::uint32_t(width) > kMaxSide || rows > kMaxSide)
        return std::nullopt;
    std::size_t bytesPerPixel = bits / 8;
    // Rounds up to a multiple of 4: five 24-bit pixels take 15 bytes, and (15 + 3) & ~3 gives 16.
    std::size_t stride = (std::size_t(width) * bytesPerPixel + 3) & ~std::size_t(3);
    // The offset is compared first, so that size - pixelOffset cannot wrap below zero.
    if (pixelOffset > size || stride * std::size_t(rows) > size - pixelOffset)
        return std::nullopt;

    PlainPicture picture;
    picture.width = std::uint32_t(width);
    picture.height = std::uint32_t(rows);
    picture.bgr.resize(std::size_t(width) * rows * 3);
    if (bits == 32)
        picture.alpha.resize(std::size_t(width) * rows);
    for (std::int64_t y = 0; y < rows; ++y) {
        // In a bottom-up file of 3 rows, picture row 0 comes from stored row 2.
        const std::uint8_t* row = bytes + pixelOffset + stride * (topDown ? y : rows - 1 - y);
        std::uint8_t* out = picture.bgr.data() + std::size_t(y) * width * 3;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t* in = row + x * bytesPerPixel;
            std::uint8_t alpha = bits == 32 ? in[3] : 255;
            for (int c = 0; c < 3; ++c) {
                unsigned value = in[c];
                // Adding alpha / 2 rounds to the nearest: 64 at alpha 128 gives (16320 + 64) / 128
                // = 128. A colour above its alpha is held to 255, and alpha 0 gives black instead
                // of a division by zero.
                if (premultiplied && bits == 32)
                    value = alpha ? std::min(255u, (value * 255 + alpha / 2) / alpha) : 0;
                out[x * 3 + c] = std::uint8_t(value);
            }
            if (bits == 32)
                picture.alpha[std::size_t(y) * width + x] = alpha;
        }
    }
    return picture;
}

// Expects bgr to hold width * height * 3 bytes. The alpha plane is not written.
std::vector<std::uint8_t> EncodeBmp(const PlainPicture& picture) {
    std::size_t stride = (std::size_t(picture.width) * 3 + 3) & ~std::size_t(3);
    std::size_t pixelBytes = stride * picture.height;
    std::size_t offset = kFileHeaderBytes + kInfoHeaderBytes;
    std::vector<std::uint8_t> out{'B', 'M'};
    Put32(out, std::uint32_t(offset + pixelBytes));
    Put32(out, 0);
    Put32(out, std::uint32_t(offset));
    Put32(out, kInfoHeaderBytes);
    Put32(out, picture.width);
    // A positive height marks the rows as bottom-up, which the copy loop below has to match.
    Put32(out, picture.height);
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, std::uint32_t(pixelBytes));
    Put32(out, 2835);  // 72 dots per inch, in dots per metre
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // Sizes the file at once, so rows can be copied to their places in any order and the padding
    // bytes are already zero.
    out.resize(offset + pixelBytes, 0);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = picture.bgr.data() + std::size_t(y) * picture.width * 3;
        std::copy(row, row + picture.width * 3,
                  out.begin() + offset + stride * (picture.height - 1 - y));
    }
    return out;
}

}  // namespace qvevl
