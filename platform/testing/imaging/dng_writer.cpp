// DNG files for tests, over libtiff: a small raw mosaic with, in the main directory, a preview
// of 160 x 120 that is either JPEG-compressed or plain 8-bit RGB, or no preview at all.
#include <nemar/testing/picture_fixtures.h>

#include <tiffio.h>

#include <cstdint>
#include <vector>

namespace nemar::testing {

namespace {

constexpr int kPreviewWidth = 160, kPreviewHeight = 120;
constexpr int kRawWidth = 64, kRawHeight = 48;

// The raw mosaic's directory: 16-bit samples of a colour filter array.
void WriteRaw(TIFF* tiff) {
    static const std::uint8_t kPattern[] = {0, 1, 1, 2};
    static const std::uint16_t kDimensions[] = {2, 2};
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kRawWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kRawHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, 32803);  // colour filter array
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kRawHeight);
    TIFFSetField(tiff, TIFFTAG_CFAREPEATPATTERNDIM, kDimensions);
    TIFFSetField(tiff, TIFFTAG_CFAPATTERN, 4, kPattern);
    std::vector<std::uint16_t> row(kRawWidth, 0x0800);
    for (int y = 0; y < kRawHeight; ++y)
        TIFFWriteScanline(tiff, row.data(), y, 0);
}

}  // namespace

bool WriteDng(const std::string& hostPath, DngPreview preview) {
    TIFF* tiff = TIFFOpen(hostPath.c_str(), "w");
    if (!tiff)
        return false;
    static const std::uint8_t kVersion[] = {1, 4, 0, 0};
    TIFFSetField(tiff, TIFFTAG_DNGVERSION, kVersion);
    TIFFSetField(tiff, TIFFTAG_MAKE, "Nemar");
    TIFFSetField(tiff, TIFFTAG_MODEL, "Test Camera");
    if (preview == DngPreview::None) {
        WriteRaw(tiff);
        bool ok = TIFFWriteDirectory(tiff) != 0;
        TIFFClose(tiff);
        return ok;
    }
    // The main directory is the preview; the raw mosaic is its sub-directory.
    toff_t subOffset = 0;
    TIFFSetField(tiff, TIFFTAG_SUBIFD, 1, &subOffset);
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kPreviewWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kPreviewHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kPreviewHeight);
    if (preview == DngPreview::Jpeg) {
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 90);
        // Tables inside the strip, as cameras write it: the preview is a whole JPEG stream.
        TIFFSetField(tiff, TIFFTAG_JPEGTABLESMODE, 0);
    } else {
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    }
    // A red preview: the tests tell it from the grey mosaic.
    std::vector<std::uint8_t> row(kPreviewWidth * 3);
    for (int x = 0; x < kPreviewWidth; ++x)
        row[x * 3] = 230, row[x * 3 + 1] = 20, row[x * 3 + 2] = 20;
    for (int y = 0; y < kPreviewHeight; ++y)
        TIFFWriteScanline(tiff, row.data(), y, 0);
    bool ok = TIFFWriteDirectory(tiff) != 0;
    WriteRaw(tiff);
    ok = ok && TIFFWriteDirectory(tiff) != 0;
    TIFFClose(tiff);
    return ok;
}

}  // namespace nemar::testing
