// Album art through the imaging component of a device root: the two sizes made from pictures
// large and small, pictures it cannot decode, and which image a destination gets.
#include "album_art.h"

#include "device/imaging_factory.h"

#include <nemar/testing/dib_dc.h>
#include <nemar/testing/picture_fixtures.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using nemar::testing::DibDc;
using tunora::AlbumArt;

// A missing image or a failed query reads as 0 x 0, so a size check reports a mismatch instead of
// calling through null.
SIZE SizeOf(IImage* image) {
    ImageInfo info{};
    if (!image || FAILED(image->GetImageInfo(&info)))
        return {0, 0};
    return {LONG(info.Width), LONG(info.Height)};
}

class AlbumArtTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without the
    // imaging factory.
    void SetUp() override { ASSERT_TRUE(CreateImagingFactory()); }
    void TearDown() override { ReleaseImagingFactory(); }

    nemar::testing::ImagingTestRoot m_root;
};

TEST_F(AlbumArtTest, PicturesBecomeTwoSquares) {
    ASSERT_TRUE(nemar::testing::MakeWithImageMagick({"-size", "300x300", "gradient:red-blue"},
                                                    m_root.PictureHostPath("small.png")));
    nemar::testing::ByteVector jpeg = nemar::testing::MakeJpeg(1000, 600);
    ASSERT_FALSE(jpeg.empty());
    struct Case {
        const char* what;
        bool fromFile;
    };
    // The sources differ in shape, format and loading path, yet both must end as the same two
    // squares: the 1000 x 600 picture is not kept at its own proportions.
    for (const Case& c :
         {Case{"a 1000 x 600 JPEG in memory", false}, Case{"a 300 x 300 PNG file", true}}) {
        SCOPED_TRACE(c.what);
        AlbumArt art;
        ASSERT_TRUE(
            c.fromFile
                ? art.LoadFromFile(
                      nemar::testing::ImagingTestRoot::PictureDevicePath("small.png").c_str())
                : art.LoadFromMemory(jpeg.data(), UINT(jpeg.size())));
        EXPECT_EQ(SizeOf(art.Large()).cx, 263);
        EXPECT_EQ(SizeOf(art.Large()).cy, 263);
        EXPECT_EQ(SizeOf(art.Small()).cx, 204);
        EXPECT_EQ(SizeOf(art.Small()).cy, 204);
        art.Release();
        EXPECT_EQ(art.Large(), nullptr);
        EXPECT_EQ(art.Small(), nullptr);
    }
}

TEST_F(AlbumArtTest, WhatCannotBeDecodedLeavesNoImage) {
    std::vector<BYTE> noise(4096);
    // A fixed formula gives the same bytes on each run: 0, 138, 25 and so on, repeating after 251.
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = BYTE(i * 7919 % 251);
    AlbumArt art;
    nemar::testing::ByteVector jpeg = nemar::testing::MakeJpeg(64, 64);
    // A good picture goes in first, so the null check after the failed load proves that the old
    // image was dropped and not merely that none was ever there.
    ASSERT_TRUE(art.LoadFromMemory(jpeg.data(), UINT(jpeg.size())));
    EXPECT_FALSE(art.LoadFromMemory(noise.data(), UINT(noise.size())));
    EXPECT_EQ(art.Large(), nullptr) << "the picture before is let go";
    EXPECT_FALSE(art.LoadFromFile(u"\\NAND\\absent.JPG"));
    RECT where = {0, 0, 263, 263};
    DibDc dc(263, 263);
    EXPECT_FALSE(art.Draw(dc.Dc(), &where, nullptr));
}

TEST_F(AlbumArtTest, TheDestinationChoosesTheImage) {
    nemar::testing::ByteVector jpeg = nemar::testing::MakeJpeg(640, 480);
    AlbumArt art;
    ASSERT_TRUE(art.LoadFromMemory(jpeg.data(), UINT(jpeg.size())));
    struct Case {
        int width, height;
        bool small;
    };
    // Either side alone can call for the large image: 210 x 200 needs it for its width, 200 x 300
    // for its height. 209 x 269 still takes the small one, which holds the width limit between 209
    // and 210 and the height limit at 269 or above.
    for (const Case& c : {Case{200, 200, true}, Case{263, 263, false}, Case{200, 300, false},
                          Case{209, 269, true}, Case{210, 200, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        RECT where = {0, 0, c.width, c.height};
        // Two surfaces of equal size: one is filled by Draw, the other directly from the image
        // that should have been chosen, so equal pixels show the choice without a stored reference
        // picture.
        DibDc drawn(c.width, c.height), expected(c.width, c.height);
        ASSERT_TRUE(art.Draw(drawn.Dc(), &where, nullptr));
        IImage* image = c.small ? art.Small() : art.Large();
        ASSERT_EQ(image->Draw(expected.Dc(), &where, nullptr), S_OK);
        EXPECT_EQ(
            std::vector<std::uint32_t>(drawn.Pixels32(), drawn.Pixels32() + c.width * c.height),
            std::vector<std::uint32_t>(expected.Pixels32(),
                                       expected.Pixels32() + c.width * c.height));
    }
}

}  // namespace
