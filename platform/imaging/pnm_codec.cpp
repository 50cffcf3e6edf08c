// Binary portable pixmaps (P6) and greymaps (P5) of 8 or 16 bits a sample: the previews the
// viewer extracts from raw camera files. The header follows the format exactly: tokens apart by
// white space and comments, and one white-space byte between the maximum and the samples.
#include "codec.h"

#include <algorithm>
#include <cctype>

namespace nemar::imaging {

namespace {

// Parses the text header of a binary greymap or pixmap and turns its samples into 32-bit pixels.
// ParseHeader does the checking for both ReadFacts and Decode, each of which parses the file
// afresh, so no state is kept between them. The header it returns has sides and a maximum that are
// not zero, and a data offset no larger than the file, which Decode's arithmetic relies on. Decode
// then checks that enough samples are present before it allocates the picture.
struct Header {
    bool colour;
    UINT width, height, maximum;
    std::size_t dataOffset;
};

bool Matches(Bytes file) {
    return file.size() >= 3 && file[0] == 'P' && (file[1] == '5' || file[1] == '6') &&
           std::isspace(file[2]);
}

std::optional<Header> ParseHeader(Bytes file) {
    if (!Matches(file))
        return std::nullopt;
    Header header{file[1] == '6', 0, 0, 0, 0};
    std::size_t at = 2;
    UINT* fields[] = {&header.width, &header.height, &header.maximum};
    for (UINT* field : fields) {
        while (at < file.size() && (std::isspace(file[at]) || file[at] == '#')) {
            // A comment is skipped up to its newline, which the outer loop then takes as white
            // space, so several comments may follow each other.
            if (file[at] == '#')
                while (at < file.size() && file[at] != '\n') ++at;
            else
                ++at;
        }
        std::uint64_t value = 0;
        std::size_t digits = 0;
        // Ten digits at most keep the value far below the 64-bit limit, so the range test after
        // the loop sees the true number.
        for (; at < file.size() && std::isdigit(file[at]) && digits < 10; ++at, ++digits)
            value = value * 10 + (file[at] - '0');
        if (digits == 0 || value > 0xFFFFFFFF)
            return std::nullopt;
        *field = UINT(value);
    }
    // Exactly one byte is skipped after the maximum. Skipping more could swallow samples that
    // happen to have the value of a space or newline.
    if (at >= file.size() || !std::isspace(file[at]))
        return std::nullopt;
    header.dataOffset = at + 1;
    if (header.width == 0 || header.height == 0 || header.width > kMaxSide ||
        header.height > kMaxSide || header.maximum == 0 || header.maximum > 65535)
        return std::nullopt;
    return header;
}

std::optional<SourceFacts> ReadFacts(Bytes file) {
    auto header = ParseHeader(file);
    if (!header)
        return std::nullopt;
    SourceFacts facts;
    facts.format = ImageFormatPPM;
    facts.width = header->width;
    facts.height = header->height;
    const bool wide = header->maximum > 255;
    facts.pixelFormat = header->colour ? (wide ? PixelFormat48bppRGB : PixelFormat24bppRGB)
                                       : PixelFormat8bppIndexed;
    facts.flags = ImageFlagsHasRealPixelSize |
                  (header->colour ? ImageFlagsColorSpaceRGB : ImageFlagsColorSpaceGRAY);
    return facts;
}

std::optional<Picture> Decode(Bytes file, UINT, UINT) {
    auto header = ParseHeader(file);
    if (!header)
        return std::nullopt;
    const std::size_t channels = header->colour ? 3 : 1;
    const std::size_t sampleBytes = header->maximum > 255 ? 2 : 1;
    const std::size_t rowBytes = std::size_t(header->width) * channels * sampleBytes;
    // Dividing avoids an overflowing product. A 4 x 2 pixmap with maximum 255 has 12-byte rows: 23
    // data bytes give 1 whole row and are refused, 24 give 2. Extra bytes at the end are accepted.
    if (header->height > (file.size() - header->dataOffset) / rowBytes)
        return std::nullopt;  // fewer samples than the header promises
    Picture picture;
    if (!picture.Allocate(header->width, header->height))
        return std::nullopt;
    const std::uint8_t* in = file.data() + header->dataOffset;
    const UINT maximum = header->maximum;
    auto sample = [&](std::size_t index) -> std::uint8_t {
        // Two-byte samples are stored high byte first. Samples above the maximum are clamped, so
        // the scaled value stays within 255; with maximum 1023, 512 becomes 512 * 255 / 1023 =
        // 127.
        UINT v = sampleBytes == 2 ? UINT(in[index * 2]) << 8 | in[index * 2 + 1] : in[index];
        return std::uint8_t(std::min(v, maximum) * 255 / maximum);
    };
    std::size_t index = 0;
    for (std::size_t p = 0; p < std::size_t(header->width) * header->height; ++p) {
        std::uint8_t* out = picture.pixels.data() + p * 4;
        if (channels == 3) {
            // The file stores red, green, blue and the picture blue first, so the slots are filled
            // backwards while the index, which counts samples and not bytes, runs forward.
            out[2] = sample(index++);
            out[1] = sample(index++);
            out[0] = sample(index++);
        } else {
            out[0] = out[1] = out[2] = sample(index++);
        }
        out[3] = 255;
    }
    return picture;
}

}  // namespace

const Codec kPnmCodec{"PPM", Matches, ReadFacts, Decode};

}  // namespace nemar::imaging
