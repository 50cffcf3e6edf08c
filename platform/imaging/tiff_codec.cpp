// TIFF decoding over libtiff, read from memory: the first directory, turned upright by its
// orientation tag, through libtiff's RGBA reader (every photometric and depth it knows).
#include "codec.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace nemar::imaging {

namespace {

// Presents a TIFF held in memory to libtiff as a read-only file and yields either its facts or its
// pixels. Each call builds its own cursor over the bytes and opens a new handle on it, and libtiff
// reaches the bytes through the callbacks, which get the cursor back as their handle. The cursor
// must outlive the handle, so callers declare it first and it is destroyed last. The only state
// shared between calls is libtiff's silenced message handlers.
struct MemoryFile {
    Bytes file;
    toff_t at = 0;
};

// Copies at most what is left and moves the cursor by that much: with 10 bytes left, a request for
// 16 returns 10, and the next one returns 0.
tsize_t ReadProc(thandle_t handle, tdata_t out, tsize_t count) {
    auto* f = static_cast<MemoryFile*>(handle);
    if (count < 0 || f->at >= f->file.size())
        return 0;
    std::size_t n = std::min<std::size_t>(std::size_t(count), f->file.size() - f->at);
    std::memcpy(out, f->file.data() + f->at, n);
    f->at += n;
    return tsize_t(n);
}
tsize_t WriteProc(thandle_t, tdata_t, tsize_t) {
    return 0;
}
// The target is not checked against the size, because a position past the end is harmless here:
// ReadProc then returns 0.
toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(handle);
    toff_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? f->file.size() : 0;
    f->at = base + offset;
    return f->at;
}
int CloseProc(thandle_t) {
    return 0;
}
toff_t SizeProc(thandle_t handle) {
    return static_cast<MemoryFile*>(handle)->file.size();
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

TiffHandle Open(MemoryFile& memory) {
    // libtiff prints its complaints to stderr by default; a bad file is answered by our
    // return values instead.
    static std::once_flag quiet;
    // The handlers are global to libtiff, so they are set once, even when several threads open
    // pictures together.
    std::call_once(quiet, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
    // The m in the mode turns memory mapping off, so the two map callbacks can be null and the
    // data comes through ReadProc.
    return TiffHandle(TIFFClientOpen("memory", "rm", &memory, ReadProc, WriteProc, SeekProc,
                                     CloseProc, SizeProc, nullptr, nullptr));
}

// Accepts 42 in either byte order, II for little-endian and MM for big-endian. The size test comes
// first so that a shorter file is never indexed.
bool Matches(Bytes file) {
    return file.size() >= 4 && ((file[0] == 'I' && file[1] == 'I' && file[2] == 42 && file[3] == 0) ||
                                (file[0] == 'M' && file[1] == 'M' && file[2] == 0 && file[3] == 42));
}

// Names the nearest format for the stored samples; Decode produces 32-bit pixels whatever this
// says. Two to four bits of grey or palette count as 4bpp. At 8 bits, four samples mean ARGB,
// except in a separated (CMYK) picture, where the fourth is ink and not alpha, so it is reported
// as 24bpp.
PixelFormat FormatOf(uint16_t bits, uint16_t samples, uint16_t photometric) {
    if (photometric == PHOTOMETRIC_PALETTE || samples == 1)
        return bits == 1 ? PixelFormat1bppIndexed
               : bits <= 4 ? PixelFormat4bppIndexed
               : bits == 16 ? PixelFormat48bppRGB : PixelFormat8bppIndexed;
    if (bits == 16)
        return samples >= 4 ? PixelFormat64bppARGB : PixelFormat48bppRGB;
    return samples >= 4 && photometric != PHOTOMETRIC_SEPARATED ? PixelFormat32bppARGB
                                                                : PixelFormat24bppRGB;
}

std::optional<SourceFacts> ReadFacts(Bytes file) {
    MemoryFile memory{file};
    TiffHandle tiff = Open(memory);
    if (!tiff)
        return std::nullopt;
    uint32_t width = 0, height = 0;
    uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, unit = RESUNIT_INCH;
    float xres = 0, yres = 0;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height))
        return std::nullopt;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    // This tag has no default in libtiff, so a file without it keeps the initial min-is-black.
    TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    SourceFacts facts;
    facts.format = ImageFormatTIFF;
    facts.width = width;
    facts.height = height;
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return std::nullopt;
    facts.pixelFormat = FormatOf(bits, samples, photometric);
    facts.flags = ImageFlagsHasRealPixelSize |
                  (samples == 1 && photometric != PHOTOMETRIC_PALETTE ? ImageFlagsColorSpaceGRAY
                                                                      : ImageFlagsColorSpaceRGB);
    // Resolution counts as real only if both tags are present and positive. A value per centimetre
    // is converted: 100 becomes 254 dpi. Any other unit is taken as inches.
    if (TIFFGetField(tiff.get(), TIFFTAG_XRESOLUTION, &xres) &&
        TIFFGetField(tiff.get(), TIFFTAG_YRESOLUTION, &yres) && xres > 0 && yres > 0) {
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
        const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        facts.xdpi = xres * perInch;
        facts.ydpi = yres * perInch;
        facts.flags |= ImageFlagsHasRealDPI;
    }
    return facts;
}

// Ignores the requested box and returns the picture at full size.
std::optional<Picture> Decode(Bytes file, UINT, UINT) {
    MemoryFile memory{file};
    TiffHandle tiff = Open(memory);
    if (!tiff)
        return std::nullopt;
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    Picture picture;
    if (!picture.Allocate(width, height))
        return std::nullopt;
    // The RGBA reader writes packed words with red in the lowest byte into the picture's own
    // buffer; the bytes are turned into blue, green, red, alpha afterwards.
    auto* raster = reinterpret_cast<uint32_t*>(picture.pixels.data());
    // Top-left orientation puts the top row first in the buffer. The final 0 tells libtiff to
    // carry on after a read error, so a damaged strip need not lose the whole picture.
    if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster, ORIENTATION_TOPLEFT, 0))
        return std::nullopt;
    // Swaps the first and third byte of each pixel: opaque red goes from FF 00 00 FF to 00 00 FF
    // FF.
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4)
        std::swap(picture.pixels[i], picture.pixels[i + 2]);
    return picture;
}

}  // namespace

const Codec kTiffCodec{"TIFF", Matches, ReadFacts, Decode};

}  // namespace nemar::imaging
