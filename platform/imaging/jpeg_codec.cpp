// JPEG decoding over libjpeg-turbo. A picture wanted smaller than its own size is shrunk in
// the DCT to the smallest eighth-scale that still covers the box, which saves most of the work
// for thumbnails and screen-sized copies of camera pictures. An MPO file's first view is an
// ordinary JPEG stream and decodes as one.
#include "codec.h"
#include "resample.h"

#include <cstdio>  // jpeglib.h needs FILE
#include <csetjmp>
// windef.h already gives INT32; XMD_H keeps jmorecfg.h from declaring it again.
#define XMD_H
#include <jpeglib.h>

namespace nemar::imaging {

namespace {

struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JumpOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

void IgnoreMessage(j_common_ptr, int) {}

// A decompressor whose errors jump back to the caller's setjmp, freed when it goes.
struct Decompressor {
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    Decompressor() {
        info.err = jpeg_std_error(&trap.manager);
        trap.manager.error_exit = JumpOnError;
        trap.manager.emit_message = IgnoreMessage;
        jpeg_create_decompress(&info);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

bool Matches(Bytes file) {
    return file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF;
}

double Dpi(UINT16 density, UINT8 unit) {
    if (density == 0 || unit == 0)
        return 96;
    return unit == 2 ? density * 2.54 : density;
}

std::optional<SourceFacts> ReadFacts(Bytes file) {
    Decompressor jpeg;
    if (setjmp(jpeg.trap.jump))
        return std::nullopt;
    jpeg_mem_src(&jpeg.info, file.data(), static_cast<unsigned long>(file.size()));
    if (jpeg_read_header(&jpeg.info, TRUE) != JPEG_HEADER_OK)
        return std::nullopt;
    SourceFacts facts;
    facts.format = ImageFormatJPEG;
    facts.width = jpeg.info.image_width;
    facts.height = jpeg.info.image_height;
    if (facts.width == 0 || facts.height == 0 || facts.width > kMaxSide ||
        facts.height > kMaxSide)
        return std::nullopt;
    const bool grey = jpeg.info.jpeg_color_space == JCS_GRAYSCALE;
    facts.pixelFormat = grey ? PixelFormat8bppIndexed : PixelFormat24bppRGB;
    facts.flags = ImageFlagsHasRealPixelSize |
                  (grey ? ImageFlagsColorSpaceGRAY : ImageFlagsColorSpaceRGB);
    if (jpeg.info.saw_JFIF_marker && jpeg.info.density_unit != 0) {
        facts.xdpi = Dpi(jpeg.info.X_density, jpeg.info.density_unit);
        facts.ydpi = Dpi(jpeg.info.Y_density, jpeg.info.density_unit);
        facts.flags |= ImageFlagsHasRealDPI;
    }
    return facts;
}

// The smallest scale n/8 (n = 1..8) at which the picture still covers the box.
unsigned ScaleEighths(UINT width, UINT height, UINT boxWidth, UINT boxHeight) {
    if (boxWidth == 0 || boxHeight == 0)
        return 8;
    for (unsigned n = 1; n < 8; ++n) {
        UINT w = (width * n + 7) / 8, h = (height * n + 7) / 8;
        if (w >= boxWidth && h >= boxHeight)
            return n;
    }
    return 8;
}

bool IsCmyk(const Decompressor& jpeg) {
    return jpeg.info.jpeg_color_space == JCS_CMYK || jpeg.info.jpeg_color_space == JCS_YCCK;
}

// Adobe's CMYK JPEGs store the inks inverted: 255 is no ink.
void CmykRowToBgra(const JSAMPLE* cmyk, std::uint8_t* bgra, UINT width) {
    for (UINT x = 0; x < width; ++x, cmyk += 4, bgra += 4) {
        unsigned k = cmyk[3];
        bgra[0] = std::uint8_t(cmyk[2] * k / 255);
        bgra[1] = std::uint8_t(cmyk[1] * k / 255);
        bgra[2] = std::uint8_t(cmyk[0] * k / 255);
        bgra[3] = 255;
    }
}

// Reads the header and sets the decompressor for BGRA output (CMYK for CMYK files, turned to
// BGRA row by row) at the smallest eighth-scale that covers the box. False for a file without
// a JPEG header; libjpeg's errors jump to the caller's setjmp.
bool StartAtBox(Decompressor& jpeg, Bytes file, UINT boxWidth, UINT boxHeight) {
    jpeg_mem_src(&jpeg.info, file.data(), static_cast<unsigned long>(file.size()));
    if (jpeg_read_header(&jpeg.info, TRUE) != JPEG_HEADER_OK)
        return false;
    jpeg.info.out_color_space = IsCmyk(jpeg) ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg.info.scale_num = ScaleEighths(jpeg.info.image_width, jpeg.info.image_height, boxWidth,
                                       boxHeight);
    jpeg.info.scale_denom = 8;
    jpeg.info.dct_method = JDCT_ISLOW;
    jpeg_calc_output_dimensions(&jpeg.info);
    return true;
}

// Decodes every row after StartAtBox: `target(y)` is where row y goes in BGRA, `cmykRow` a row
// for a CMYK file's inks, and `done(y)` is called once the row is there. libjpeg fills a
// truncated file's missing rows grey; where it gives no row at all, finishing fails.
template <class Target, class Done>
void ReadRows(Decompressor& jpeg, JSAMPLE* cmykRow, Target&& target, Done&& done) {
    const bool cmyk = jpeg.info.out_color_space == JCS_CMYK;
    jpeg_start_decompress(&jpeg.info);
    while (jpeg.info.output_scanline < jpeg.info.output_height) {
        UINT y = jpeg.info.output_scanline;
        JSAMPROW row = cmyk ? cmykRow : target(y);
        if (jpeg_read_scanlines(&jpeg.info, &row, 1) != 1)
            break;
        if (cmyk)
            CmykRowToBgra(cmykRow, target(y), jpeg.info.output_width);
        done(y);
    }
    jpeg_finish_decompress(&jpeg.info);
}

std::optional<Picture> Decode(Bytes file, UINT boxWidth, UINT boxHeight) {
    Decompressor jpeg;
    Picture picture;
    std::vector<JSAMPLE> cmykRow;
    if (setjmp(jpeg.trap.jump))
        return std::nullopt;
    if (!StartAtBox(jpeg, file, boxWidth, boxHeight) ||
        !picture.Allocate(jpeg.info.output_width, jpeg.info.output_height))
        return std::nullopt;
    cmykRow.resize(std::size_t(picture.width) * 4);
    ReadRows(jpeg, cmykRow.data(), [&](UINT y) { return picture.Row(y); }, [](UINT) {});
    return picture;
}

// The picture at exactly width x height: decoded at the eighth-scale that covers it, each
// row handed to the scaler as it comes, so the decoded picture is never held whole. The same
// pixels as Decode followed by Resample.
std::optional<Picture> DecodeScaled(Bytes file, UINT width, UINT height) {
    Decompressor jpeg;
    RowScaler scaler;
    std::vector<std::uint8_t> row;
    std::vector<JSAMPLE> cmykRow;
    if (setjmp(jpeg.trap.jump))
        return std::nullopt;
    if (!StartAtBox(jpeg, file, width, height))
        return std::nullopt;
    const UINT decodedWidth = jpeg.info.output_width, decodedHeight = jpeg.info.output_height;
    if (decodedWidth == width && decodedHeight == height)
        return Decode(file, width, height);
    if (!scaler.Start(decodedWidth, decodedHeight, width, height))
        return std::nullopt;
    row.resize(std::size_t(decodedWidth) * 4);
    cmykRow.resize(row.size());
    ReadRows(jpeg, cmykRow.data(), [&](UINT) { return row.data(); },
             [&](UINT) { scaler.Push(row.data()); });
    return scaler.Finish();
}

}  // namespace

const Codec kJpegCodec{"JPEG", Matches, ReadFacts, Decode, DecodeScaled};

}  // namespace nemar::imaging
