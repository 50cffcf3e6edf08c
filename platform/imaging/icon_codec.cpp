// Icon files: the largest image of the directory (the deepest of equal sizes), stored either as
// a PNG or as a DIB whose AND mask makes the transparent pixels.
#include "dib_reader.h"

namespace nemar::imaging {

namespace {

// Choose checks the directory and picks one entry for both ReadFacts and Decode, so the reported
// size and the decoded pixels come from the same image. PNG data goes to kPngCodec as it stands.
// DIB data is parsed by ParseDibHeader, its doubled height is halved, DecodeDibRows reads the
// colour rows, and ApplyMask then settles the alpha from the mask rows stored behind them.
struct Entry {
    UINT width, height, bitCount;
    std::size_t size, offset;  // as the directory entry stores them
};

bool Matches(Bytes file) {
    return file.size() >= 6 && file[0] == 0 && file[1] == 0 && file[2] == 1 && file[3] == 0 &&
           (file[4] | file[5]) != 0;
}

// The chosen entry, its bytes inside the file.
std::optional<Entry> Choose(Bytes file) {
    if (!Matches(file))
        return std::nullopt;
    const std::size_t count = file[4] | file[5] << 8;
    // The whole directory must fit before an entry is read: 3 entries need 6 + 3 * 16 = 54 bytes.
    if (6 + count * 16 > file.size())
        return std::nullopt;
    std::optional<Entry> best;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = &file[6 + i * 16];
        // A side stored as 0 means 256. The top byte of each size is widened before its shift,
        // since shifting it as an int could reach the sign bit.
        Entry entry{e[0] ? e[0] : 256u, e[1] ? e[1] : 256u, UINT(e[6] | e[7] << 8),
                    std::size_t(e[8] | e[9] << 8 | e[10] << 16) | std::size_t(e[11]) << 24,
                    std::size_t(e[12] | e[13] << 8 | e[14] << 16) | std::size_t(e[15]) << 24};
        // The offset is tested first so that the subtraction cannot wrap. A bad entry is skipped
        // rather than fatal, which leaves the others usable.
        if (entry.offset > file.size() || entry.size > file.size() - entry.offset ||
            entry.size < 12)
            continue;
        // Area decides before depth: 48x48 (2304) beats 32x32 (1024) at any depth. On a full tie
        // the earlier entry stays.
        if (!best || entry.width * entry.height > best->width * best->height ||
            (entry.width * entry.height == best->width * best->height &&
             entry.bitCount > best->bitCount))
            best = entry;
    }
    return best;
}

std::optional<SourceFacts> ReadFacts(Bytes file) {
    auto entry = Choose(file);
    if (!entry)
        return std::nullopt;
    Bytes image = file.subspan(entry->offset, entry->size);
    SourceFacts facts;
    if (kPngCodec.matches(image)) {
        auto png = kPngCodec.readFacts(image);
        if (!png)
            return std::nullopt;
        facts = *png;
    } else {
        auto header = ParseDibHeader(image);
        if (!header)
            return std::nullopt;
        facts.width = header->Width();
        // The stored height counts the colour and mask rows together: 64 means a picture 32 high.
        facts.height = header->Height() / 2;
        facts.pixelFormat = header->bitCount == 32 ? PixelFormat32bppARGB
                                                   : DibPixelFormat(*header);
        facts.flags = ImageFlagsHasRealPixelSize | ImageFlagsColorSpaceRGB | ImageFlagsHasAlpha;
        if (facts.height == 0 || facts.pixelFormat == PixelFormatDontCare)
            return std::nullopt;
    }
    // Set last, because the PNG branch overwrites all the facts with the PNG's own.
    facts.format = ImageFormatIcon;
    return facts;
}

// Pixels whose AND-mask bit is set are transparent. 32-bit icons carry their own alpha unless
// it is all zero (older icons), when the mask decides too.
void ApplyMask(Bytes dib, std::size_t maskOffset, Picture& picture, bool ownAlpha) {
    // One bit a pixel, padded to 4 bytes: 48 pixels take (48 + 31) / 32 = 2 words, so 8 bytes.
    const std::size_t rowBytes = ((std::size_t(picture.width) + 31) / 32) * 4;
    if (maskOffset > dib.size() || picture.height > (dib.size() - maskOffset) / rowBytes)
        return;  // no mask: every pixel opaque
    bool anyAlpha = false;
    if (ownAlpha)
        for (std::size_t i = 3; i < picture.pixels.size() && !anyAlpha; i += 4)
            anyAlpha = picture.pixels[i] != 0;
    if (anyAlpha)
        return;
    for (UINT r = 0; r < picture.height; ++r) {
        const std::uint8_t* mask = dib.data() + maskOffset + r * rowBytes;
        // Mask rows run bottom-up, so mask row 0 belongs to the picture's last row.
        std::uint8_t* row = picture.Row(picture.height - 1 - r);
        // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
        for (UINT x = 0; x < picture.width; ++x)
            row[x * 4 + 3] = (mask[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
    }
}

std::optional<Picture> Decode(Bytes file, UINT boxWidth, UINT boxHeight) {
    auto entry = Choose(file);
    if (!entry)
        return std::nullopt;
    Bytes image = file.subspan(entry->offset, entry->size);
    if (kPngCodec.matches(image))
        return kPngCodec.decode(image, boxWidth, boxHeight);
    auto header = ParseDibHeader(image);
    if (!header || header->TopDown())
        return std::nullopt;
    // A copy, so that DecodeDibRows sees only the colour rows.
    DibHeader xor_ = *header;
    const UINT rows = header->Height() / 2;
    xor_.height = std::int32_t(rows);
    if (header->bitCount == 32) {  // read the fourth byte as alpha
        xor_.compression = 3;
        xor_.masks[0] = 0xFF0000, xor_.masks[1] = 0xFF00, xor_.masks[2] = 0xFF;
        xor_.masks[3] = 0xFF000000;
    }
    const std::size_t pixelOffset = header->headerSize + std::size_t(xor_.PaletteCount()) * 4 *
                                                             (header->bitCount <= 8);
    Picture picture;
    if (rows == 0 || !DecodeDibRows(image, xor_, pixelOffset, rows, picture))
        return std::nullopt;
    // With a 40-byte header and 16 palette entries the pixels start at 104; 32 rows of 32 4-bit
    // pixels take 16 bytes each, which puts the mask at 104 + 512 = 616.
    const std::size_t rowBytes = ((std::size_t(header->bitCount) * picture.width + 31) / 32) * 4;
    ApplyMask(image, pixelOffset + rowBytes * rows, picture, header->bitCount == 32);
    return picture;
}

}  // namespace

const Codec kIconCodec{"icon", Matches, ReadFacts, Decode};

}  // namespace nemar::imaging
