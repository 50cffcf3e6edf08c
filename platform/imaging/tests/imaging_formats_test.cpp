// Each format the component reads, made by ImageMagick: the facts GetImageInfo gives, and the
// pixels of a bitmap at the picture's own size. Palette BMPs give their facts but no bitmap.
#include "imaging_test_pictures.h"

#include <nemar/testing/picture_fixtures.h>

namespace {

using namespace imaging_test;
using nemar::testing::ImagingTestRoot;
using nemar::testing::MakeWithImageMagick;

// Runs one parameterised test over a table of formats. For each entry ImageMagick writes the same
// 8 x 6 picture of four coloured quarters, the factory opens the file by its device path, and the
// reported facts and four probed pixels are compared with the entry. Every run has its own
// ImagingTestRoot, so entries share no factory object held by the test. An entry that makes no
// bitmap stops after checking that the conversion fails.
struct FormatCase;
// GoogleTest finds this by argument-dependent lookup and prints the file name in failures, where
// it would otherwise dump the struct's bytes.
void PrintTo(const FormatCase& c, std::ostream* out);

struct FormatCase {
    const char* file;
    std::vector<std::string> extra;  // ImageMagick options before the output name
    GUID format;
    PixelFormat pixelFormat;
    int tolerance;  // per channel; JPEG is lossy
    // False when the facts can be read but the conversion to a bitmap must fail.
    bool makesBitmap;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.file;
}

class ImagingFormatsTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ImagingFormatsTest, GivesFactsAndPixels) {
    const FormatCase& c = GetParam();
    ImagingTestRoot root;
    ASSERT_NE(root.Factory(), nullptr);
    std::vector<std::string> arguments = QuartersArguments();
    // The options go behind the picture's own arguments, so they apply to the finished picture
    // just before it is written.
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    ASSERT_TRUE(MakeWithImageMagick(arguments, root.PictureHostPath(c.file)));

    ComPtr<IImage> image;
    ASSERT_EQ(root.Factory()->CreateImageFromFile(
                  ImagingTestRoot::PictureDevicePath(c.file).c_str(), image.Out()),
              S_OK);
    ImageInfo info{};
    ASSERT_EQ(image->GetImageInfo(&info), S_OK);
    EXPECT_TRUE(info.RawDataFormat == c.format);
    EXPECT_EQ(info.PixelFormat, c.pixelFormat) << std::hex << info.PixelFormat;
    EXPECT_EQ(info.Width, 8u);
    EXPECT_EQ(info.Height, 6u);
    // PhysicalSizeOf divides by this value, so it has to be positive for each format, whatever
    // resolution the file carries.
    EXPECT_GT(info.Xdpi, 0);

    ComPtr<IBitmapImage> bitmap;
    HRESULT made = root.Factory()->CreateBitmapFromImage(image.Get(), 0, 0, PixelFormatDontCare,
                                                          InterpolationHintAveraging,
                                                          bitmap.Out());
    if (!c.makesBitmap) {
        EXPECT_TRUE(FAILED(made));
        return;
    }
    ASSERT_EQ(made, S_OK);
    auto pixels = PixelsOf(bitmap.Get());
    // 8 * 6 pixels, asserted because the probes below index into them.
    ASSERT_EQ(pixels.size(), 48u);
    // The middle of each quarter (away from JPEG's blurred edges).
    const int probes[4][2] = {{1, 1}, {6, 1}, {1, 4}, {6, 4}};
    // Probes are x, y pairs in the order of kQuarters, turned into y * 8 + x: the last, (6, 4), is
    // index 38.
    for (int q = 0; q < 4; ++q)
        EXPECT_TRUE(Near(pixels[probes[q][1] * 8 + probes[q][0]], kQuarters[q], c.tolerance))
            << "quarter " << q << std::hex << " got " << pixels[probes[q][1] * 8 + probes[q][0]];
}

// Lossless entries must match exactly. RGB565 gets a tolerance of 8 because its 5-bit channels
// drop the low three bits, a loss of up to 7.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImagingFormatsTest,
    ::testing::Values(
        FormatCase{"q.jpg", {"-quality", "100"}, ImageFormatJPEG, PixelFormat24bppRGB, 40, true},
        FormatCase{"q.png", {"-define", "png:color-type=2"}, ImageFormatPNG,
                   PixelFormat24bppRGB, 0, true},
        FormatCase{"qa.png", {"-alpha", "set", "-define", "png:color-type=6"}, ImageFormatPNG,
                   PixelFormat32bppARGB, 0, true},
        FormatCase{"qp.png", {"-define", "png:color-type=3"}, ImageFormatPNG,
                   PixelFormat4bppIndexed, 0, true},
        FormatCase{"q.gif", {}, ImageFormatGIF, PixelFormat8bppIndexed, 0, true},
        FormatCase{"qi.gif", {"-interlace", "GIF"}, ImageFormatGIF, PixelFormat8bppIndexed, 0,
                   true},
        FormatCase{"q24.bmp", {"-type", "TrueColor", "-define", "bmp:format=bmp3"}, ImageFormatBMP,
                   PixelFormat24bppRGB, 0, true},
        FormatCase{"q32.bmp", {"-alpha", "set", "-define", "bmp:format=bmp4"}, ImageFormatBMP,
                   PixelFormat32bppARGB, 0, true},
        FormatCase{"q16.bmp", {"-define", "bmp:subtype=RGB565"}, ImageFormatBMP,
                   PixelFormat16bppRGB565, 8, true},
        FormatCase{"q4.bmp", {"-type", "Palette", "-define", "bmp:format=bmp3"}, ImageFormatBMP,
                   PixelFormat4bppIndexed, 0, false},
        FormatCase{"q.ico", {}, ImageFormatIcon, PixelFormat32bppARGB, 0, true},
        FormatCase{"q.tif", {"-depth", "8", "-compress", "lzw"}, ImageFormatTIFF, PixelFormat24bppRGB, 0, true},
        FormatCase{"q.ppm", {"-depth", "8"}, ImageFormatPPM, PixelFormat24bppRGB, 0, true}),
    [](const auto& info) {
        std::string name = info.param.file;
        // Test names may hold only letters, digits and underscores and must be unique, so q.png
        // becomes q_png. The cast is needed because isalnum is undefined for negative char values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

}  // namespace
