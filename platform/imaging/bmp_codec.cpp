// BMP files. Pictures of 16, 24 and 32 bits (plain or with bit-field masks) are decoded here.
// Palette pictures of 1, 4 and 8 bits, plain or run-length encoded, give their facts but no
// pixels, as on the device: the viewer reads those with its own reader.
#include "dib_reader.h"

namespace nemar::imaging {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;

bool Matches(Bytes file) {
    return file.size() >= 2 && file[0] == 'B' && file[1] == 'M';
}

std::optional<DibHeader> Header(Bytes file) {
    if (file.size() < kFileHeaderBytes)
        return std::nullopt;
    return ParseDibHeader(file.subspan(kFileHeaderBytes));
}

std::optional<SourceFacts> ReadFacts(Bytes file) {
    auto header = Header(file);
    if (!header)
        return std::nullopt;
    SourceFacts facts;
    facts.format = ImageFormatBMP;
    facts.width = header->Width();
    facts.height = header->Height();
    facts.pixelFormat = DibPixelFormat(*header);
    if (facts.pixelFormat == PixelFormatDontCare)
        return std::nullopt;
    facts.flags = ImageFlagsHasRealPixelSize | ImageFlagsColorSpaceRGB;
    if (header->xPelsPerMeter > 0 && header->yPelsPerMeter > 0) {
        facts.xdpi = header->xPelsPerMeter * 0.0254;
        facts.ydpi = header->yPelsPerMeter * 0.0254;
        facts.flags |= ImageFlagsHasRealDPI;
    }
    facts.decodable = header->bitCount > 8 &&
                      (header->compression == 0 || header->compression == 3);
    return facts;
}

std::optional<Picture> Decode(Bytes file, UINT, UINT) {
    auto header = Header(file);
    if (!header || header->bitCount <= 8)
        return std::nullopt;
    const std::size_t pixelOffset = std::size_t(file[10]) | std::size_t(file[11]) << 8 |
                                    std::size_t(file[12]) << 16 | std::size_t(file[13]) << 24;
    if (pixelOffset < kFileHeaderBytes)
        return std::nullopt;
    Picture picture;
    if (!DecodeDibRows(file.subspan(kFileHeaderBytes), *header, pixelOffset - kFileHeaderBytes,
                       header->Height(), picture))
        return std::nullopt;
    return picture;
}

}  // namespace

const Codec kBmpCodec{"BMP", Matches, ReadFacts, Decode};

}  // namespace nemar::imaging
