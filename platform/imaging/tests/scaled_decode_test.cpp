// The JPEG decoder's scaled path, which hands each decoded row to the scaler as it comes,
// against the plain path: the whole picture decoded at the box, then scaled. Both must give
// the same pixels, byte for byte, for every kind of JPEG and every direction of scaling.
#include "codec.h"
#include "resample.h"

#include <nemar/testing/picture_fixtures.h>
#include <nemar/testing/temp_folder.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nemar::imaging::Bytes;
using nemar::imaging::kJpegCodec;
using nemar::imaging::Resample;

struct ScaledCase {
    const char* what;
    int sourceWidth, sourceHeight;
    std::vector<std::string> colours;  // ImageMagick options for the kind of JPEG
    UINT width, height;
};

void PrintTo(const ScaledCase& c, std::ostream* out) {
    *out << c.what;
}

class ScaledJpegDecodeTest : public ::testing::TestWithParam<ScaledCase> {};

TEST_P(ScaledJpegDecodeTest, GivesThePixelsOfDecodingWholeThenScaling) {
    const ScaledCase& c = GetParam();
    nemar::testing::TempFolder folder("scaled-jpeg");
    const std::string path = folder.Join("picture.jpg");
    std::vector<std::string> arguments = {
        "-size", std::to_string(c.sourceWidth) + "x" + std::to_string(c.sourceHeight),
        "gradient:red-blue", "(", "+clone", "-rotate", "90", "-resize",
        std::to_string(c.sourceWidth) + "x" + std::to_string(c.sourceHeight) + "!", ")",
        "-compose", "multiply", "-composite", "-quality", "85"};
    arguments.insert(arguments.end(), c.colours.begin(), c.colours.end());
    ASSERT_TRUE(nemar::testing::MakeWithImageMagick(arguments, path));
    const nemar::testing::ByteVector file = nemar::testing::ReadBytes(path);
    const Bytes bytes(file.data(), file.size());

    auto whole = kJpegCodec.decode(bytes, c.width, c.height);
    ASSERT_TRUE(whole);
    auto plain = Resample(*whole, c.width, c.height);
    ASSERT_TRUE(plain);
    auto scaled = kJpegCodec.decodeScaled(bytes, c.width, c.height);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->width, c.width);
    EXPECT_EQ(scaled->height, c.height);
    EXPECT_TRUE(scaled->pixels == plain->pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledJpegDecodeTest,
    ::testing::Values(
        ScaledCase{"camera picture to a slide, DCT quarter then averaged", 800, 600, {}, 160, 96},
        ScaledCase{"odd sizes, no eighth-scale fits exactly", 401, 299, {}, 123, 77},
        ScaledCase{"enlarged", 40, 30, {}, 97, 61},
        ScaledCase{"the eighth-scale size itself", 400, 300, {}, 200, 150},
        ScaledCase{"one row", 400, 300, {}, 400, 1},
        ScaledCase{"one pixel", 64, 48, {}, 1, 1},
        ScaledCase{"grey", 320, 240, {"-colorspace", "Gray"}, 100, 70},
        ScaledCase{"CMYK", 320, 240, {"-colorspace", "CMYK"}, 100, 70}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// libjpeg fills the rows a cut-off file lacks with grey: the scaled path scales those rows too.
TEST(ScaledJpegDecode, ScalesACutOffFileAsThePlainPathDoes) {
    nemar::testing::ByteVector file = nemar::testing::MakeJpeg(400, 300);
    file.resize(file.size() / 2);
    const Bytes bytes(file.data(), file.size());
    auto whole = kJpegCodec.decode(bytes, 100, 70);
    ASSERT_TRUE(whole);
    auto plain = Resample(*whole, 100, 70);
    auto scaled = kJpegCodec.decodeScaled(bytes, 100, 70);
    ASSERT_TRUE(plain && scaled);
    EXPECT_TRUE(scaled->pixels == plain->pixels);
}

}  // namespace
