// PNG decoding over libpng's simplified reader; the facts come from the IHDR and pHYs chunks.
#include "codec.h"

#include <png.h>

#include <cstring>

namespace nemar::imaging {

namespace {

// Recognises a PNG by its signature, reads its facts straight from the chunk bytes, and leaves the
// pixels to libpng. ReadFacts takes size and colour from the fixed place of the first chunk, then
// lets ReadResolution walk the chunks after the signature. Decode works from the file bytes alone
// and needs nothing from ReadFacts. The functions share no state and are handed out through the
// codec object at the end.
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool Matches(Bytes file) {
    return file.size() >= 8 && std::memcmp(file.data(), kSignature, 8) == 0;
}

// The pixel format by colour type and bit depth, as the IHDR gives them.
PixelFormat FormatOf(std::uint8_t colourType, std::uint8_t depth) {
    const bool alpha = colourType == 4 || colourType == 6;
    // Palette pictures and grey ones below 8 bits come first. A depth of 2 is reported as 4 bits
    // per pixel, the next larger indexed format in use here.
    if (colourType == 3 || (colourType == 0 && depth < 8))
        return depth == 1 ? PixelFormat1bppIndexed
               : depth <= 4 ? PixelFormat4bppIndexed : PixelFormat8bppIndexed;
    // This must precede the grey test below: 16-bit grey is reported as 48-bit RGB, not as 8-bit
    // indexed.
    if (depth == 16)
        return alpha ? PixelFormat64bppARGB : PixelFormat48bppRGB;
    if (colourType == 0)
        return PixelFormat8bppIndexed;
    return alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
}

// The pHYs chunk's resolution in dots per inch (unit 1 = per metre), when the file has one
// before its pixel data.
void ReadResolution(Bytes file, SourceFacts& facts) {
    std::size_t at = 8;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so 12 bytes is
    // the smallest one.
    while (at + 12 <= file.size()) {
        std::uint32_t length = BigEndian32(&file[at]);
        const std::uint8_t* type = &file[at + 4];
        // Comparing with what remains, instead of adding to the position, cannot overflow, and the
        // loop condition keeps the subtraction from going below zero.
        if (length > file.size() - at - 12)
            return;
        if (std::memcmp(type, "IDAT", 4) == 0)
            return;
        // The unit is the ninth data byte, at + 16. A stored 2835 per metre becomes 2835 * 0.0254,
        // about 72 dpi.
        if (std::memcmp(type, "pHYs", 4) == 0 && length == 9 && file[at + 16] == 1) {
            facts.xdpi = BigEndian32(&file[at + 8]) * 0.0254;
            facts.ydpi = BigEndian32(&file[at + 12]) * 0.0254;
            facts.flags |= ImageFlagsHasRealDPI;
            return;
        }
        at += 12 + length;
    }
}

std::optional<SourceFacts> ReadFacts(Bytes file) {
    // 33 bytes are the 8-byte signature plus a whole IHDR chunk (12 + 13), so the fixed offsets
    // below are all inside the file.
    if (file.size() < 33 || std::memcmp(&file[12], "IHDR", 4) != 0)
        return std::nullopt;
    SourceFacts facts;
    facts.format = ImageFormatPNG;
    facts.width = BigEndian32(&file[16]);
    facts.height = BigEndian32(&file[20]);
    if (facts.width == 0 || facts.height == 0 || facts.width > kMaxSide || facts.height > kMaxSide)
        return std::nullopt;
    const std::uint8_t depth = file[24], colourType = file[25];
    facts.pixelFormat = FormatOf(colourType, depth);
    facts.flags = ImageFlagsHasRealPixelSize |
                  (colourType == 0 || colourType == 4 ? ImageFlagsColorSpaceGRAY
                                                      : ImageFlagsColorSpaceRGB);
    if (colourType == 4 || colourType == 6)
        facts.flags |= ImageFlagsHasAlpha;
    ReadResolution(file, facts);
    return facts;
}

// The requested box is ignored: the picture always comes out at its full size.
std::optional<Picture> Decode(Bytes file, UINT, UINT) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return std::nullopt;
    // Set between begin and finish, this makes libpng convert every colour type and depth to 8-bit
    // blue, green, red, alpha, the layout Picture holds.
    image.format = PNG_FORMAT_BGRA;
    Picture picture;
    if (!picture.Allocate(image.width, image.height)) {
        // After a successful begin libpng holds its own state, which has to be freed when
        // finish_read is not reached.
        png_image_free(&image);
        return std::nullopt;
    }
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(),
                               static_cast<png_int_32>(picture.Stride()), nullptr))
        return std::nullopt;  // finish_read frees the image on failure too
    return picture;
}

}  // namespace

const Codec kPngCodec{"PNG", Matches, ReadFacts, Decode};

}  // namespace nemar::imaging
