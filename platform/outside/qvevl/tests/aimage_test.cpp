// AImage on small pictures against expected pixels: resample, rotate, alpha drawing with the
// alpha plane, picture alpha and colour mask, and the depth change.
#include "qvevl/aimage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A picture from rows of 0x00RRGGBB words, top row first.
std::unique_ptr<AImage> Picture(const std::vector<std::vector<DWORD>>& rows, int bpp = 24) {
    // The first row sets the width, so there must be at least one row and none may be longer than
    // the first. At 16 bits the colours are rounded on the way in.
    auto image = std::make_unique<AImage>(int(rows[0].size()), int(rows.size()), bpp);
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[y].size()); ++x)
            image->SetPixel(x, y, rows[y][x]);
    return image;
}

// The reverse of Picture, so a test can compare a whole picture in one expectation.
std::vector<std::vector<DWORD>> Rows(const AImage& image) {
    std::vector<std::vector<DWORD>> rows(image.GetHeight());
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            rows[y].push_back(image.GetPixel(x, y));
    return rows;
}

class AImageTest : public ::testing::Test {
protected:
    // The mask and target depth are static and outlive a test. The blending test ends with the
    // mask 0xFF00FF set, which would otherwise carry over into later tests.
    void TearDown() override {
        AImage::SetColorMask(AImage::kNoColorMask);
        AImage::SetTargetBpp(0);
    }
};

TEST_F(AImageTest, RowsAreStoredBottomUpInBgrOrder) {
    auto image = Picture({{0x112233, 0x445566}, {0x778899, 0xAABBCC}});
    // The bottom row comes first in memory, each pixel blue, green, red, rows padded to 4.
    const BYTE* bits = image->GetImageData(0, 1);
    // Two pixels take 6 bytes, padded to 8.
    EXPECT_EQ(image->GetStride(), 8);
    // The bottom left pixel is 0x778899, so its blue 0x99 comes first and its red 0x77 third.
    EXPECT_EQ(bits[0], 0x99);
    EXPECT_EQ(bits[2], 0x77);
    EXPECT_EQ(image->GetImageData(0, 0), bits + 8);
    // x 2 is one past the last column, and a place outside the picture gives null.
    EXPECT_EQ(image->GetImageData(2, 0), nullptr);
}

TEST_F(AImageTest, ResampleAveragesAreasDownAndInterpolatesUp) {
    struct Case {
        const char* name;
        std::vector<std::vector<DWORD>> source;
        int width, height;
        std::vector<std::vector<DWORD>> expected;
    };
    // In the first case (0x00 + 0x08 + 0x10 + 0x18) / 4 = 0x0C. In the second each target covers
    // one and a half samples: (0x00 + 0x30 / 2) / 1.5 = 0x10 and (0x30 / 2 + 0x60) / 1.5 = 0x50.
    // In the third the target centres fall at -0.25, 0.25, 0.75 and 1.25 in source pixels, so the
    // outer two take the edge colours and the inner two a quarter and three quarters of 0x80.
    const Case kCases[] = {
        {"4x2 to 2x1: each target the mean of a 2x2 block",
         {{0x000000, 0x080808, 0x646464, 0x646464}, {0x101010, 0x181818, 0x646464, 0x000000}},
         2, 1, {{0x0C0C0C, 0x4B4B4B}}},
        {"3x1 to 2x1: partial samples weigh what they cover",
         {{0x000000, 0x303030, 0x606060}}, 2, 1, {{0x101010, 0x505050}}},
        {"2x1 to 4x1: bilinear between centres, held at the edges",
         {{0x000000, 0x808080}}, 4, 1, {{0x000000, 0x202020, 0x606060, 0x808080}}},
        {"same size is a copy", {{0x123456}}, 1, 1, {{0x123456}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Resample returns a new picture even at the same size, and the caller has to delete it.
        std::unique_ptr<AImage> result(Picture(c.source)->Resample(c.width, c.height, 1));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(Rows(*result), c.expected);
    }
}

TEST_F(AImageTest, RotateTurnsByQuarterAndHalfTurns) {
    // 1 2 3
    // 4 5 6
    auto source = Picture({{1, 2, 3}, {4, 5, 6}});
    struct Case {
        int degrees;
        std::vector<std::vector<DWORD>> expected;
    };
    // Quarter turns swap the sides: 3 x 2 becomes 2 x 3. Clockwise, the bottom left pixel 4 moves
    // to the top left.
    const Case kCases[] = {
        {90, {{4, 1}, {5, 2}, {6, 3}}},     // clockwise
        {-90, {{3, 6}, {2, 5}, {1, 4}}},    // counter-clockwise
        {270, {{3, 6}, {2, 5}, {1, 4}}},
        {180, {{6, 5, 4}, {3, 2, 1}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.degrees);
        std::unique_ptr<AImage> turned(source->Rotate(c.degrees));
        ASSERT_NE(turned, nullptr);
        EXPECT_EQ(Rows(*turned), c.expected);
    }
    // Other angles are refused with null, not rounded to the nearest quarter turn.
    EXPECT_EQ(source->Rotate(45), nullptr);
}

TEST_F(AImageTest, AlphaBltBlendsByPlaneAndPictureAlphaAndLeavesTheMaskOut) {
    struct Case {
        const char* name;
        DWORD sourceColour;
        BYTE planeAlpha;  // 0: no plane
        int pictureAlpha;
        int callAlpha;
        DWORD mask;
        DWORD expected;  // on a 0x0000FF target
    };
    // A call alpha of -1 leaves the choice to the picture alpha. At alpha 128 over blue, red is
    // 255 * 128 + 128 = 32768, which the rounding turns into 0x80, and blue is 255 * 127 + 128 =
    // 32513, which becomes 0x7F.
    const Case kCases[] = {
        {"opaque copy", 0xFF0000, 0, 255, -1, AImage::kNoColorMask, 0xFF0000},
        {"plane 128", 0xFF0000, 128, 255, -1, AImage::kNoColorMask, 0x80007F},
        {"picture alpha 128", 0xFF0000, 0, 128, -1, AImage::kNoColorMask, 0x80007F},
        {"call alpha beats picture alpha", 0xFF0000, 0, 128, 255, AImage::kNoColorMask,
         0xFF0000},
        {"plane 255 times picture alpha 0", 0xFF0000, 255, 0, -1, AImage::kNoColorMask,
         0x0000FF},
        {"mask colour left out", 0xFF00FF, 0, 255, -1, 0xFF00FF, 0x0000FF},
        {"other colours drawn with a mask set", 0x00FF00, 0, 255, -1, 0xFF00FF, 0x00FF00},
    };
    // A 16-bit source takes the path through colour words; these colours are exact in 5-6-5.
    for (int bpp : {24, 16}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << bpp << " bits");
            AImage::SetColorMask(c.mask);
            // The target is one pixel wider than the drawn span, so the untouched pixel at x 0
            // shows whether a draw spills over to the left.
            auto target = Picture({{0x0000FF, 0x0000FF}}, 24);
            auto source = Picture({{c.sourceColour}}, bpp);
            // The plane holds one byte per pixel, a single one for this 1 x 1 source.
            if (c.planeAlpha) {
                ASSERT_TRUE(source->SetAlphaChannel({c.planeAlpha}));
            }
            source->SetAlpha(c.pictureAlpha);
            ASSERT_TRUE(target->AlphaBlt(1, 0, 1, 1, source.get(), 0, 0, c.callAlpha));
            EXPECT_EQ(target->GetPixel(1, 0), c.expected);
            EXPECT_EQ(target->GetPixel(0, 0), 0x0000FFu) << "outside the span";
        }
    }
}

TEST_F(AImageTest, AlphaBltClipsToBothPictures) {
    auto target = Picture({{0, 0}, {0, 0}});
    auto source = Picture({{0x111111, 0x222222}, {0x333333, 0x444444}});
    // Starting at -1, -1 puts source pixel 1, 1 on target 0, 0. The source ends there, so the rest
    // of the 5 x 5 span draws nothing.
    ASSERT_TRUE(target->AlphaBlt(-1, -1, 5, 5, source.get(), 0, 0));
    EXPECT_EQ(Rows(*target), (std::vector<std::vector<DWORD>>{{0x444444, 0}, {0, 0}}));
    EXPECT_FALSE(target->AlphaBlt(2, 0, 1, 1, source.get(), 0, 0)) << "nothing inside";
    EXPECT_FALSE(target->AlphaBlt(0, 0, 1, 1, nullptr, 0, 0));
}

TEST_F(AImageTest, ChangeBppConvertsOrReturnsTheSamePicture) {
    auto source = Picture({{0xFFFFFF, 0x123456, 0xFF0000}});
    // At the depth it already has, the call returns the picture itself, so a caller must compare
    // pointers before deleting the result; the unique_ptrs below take only converted pictures.
    EXPECT_EQ(source->ChangeBpp(24), source.get());
    std::unique_ptr<AImage> low(source->ChangeBpp(16));
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->GetBpp(), 16);
    // 5-6-5 keeps the top bits and widens them again: white stays white.
    EXPECT_EQ(Rows(*low), (std::vector<std::vector<DWORD>>{{0xFFFFFF, 0x103452, 0xFF0000}}));
    std::unique_ptr<AImage> back(low->ChangeBpp(24));
    ASSERT_NE(back, nullptr);
    // Going back up loses nothing more, since the widened colours are stored as they are.
    EXPECT_EQ(Rows(*back), Rows(*low));
    EXPECT_EQ(source->ChangeBpp(32), nullptr);
}

TEST_F(AImageTest, FillRectBlendsInsideThePictureOnly) {
    auto image = Picture({{0, 0, 0}});
    // The rectangle reaches from x 1 to 11 and y -5 to 5; only the two pixels inside the picture
    // change.
    image->FillRect(1, -5, 10, 10, 0xFFFFFF, 255);
    EXPECT_EQ(Rows(*image), (std::vector<std::vector<DWORD>>{{0, 0xFFFFFF, 0xFFFFFF}}));
    // White over black at alpha 128 gives 0x80 in each colour byte, by the same rounding as in the
    // blending test.
    image->FillRect(0, 0, 1, 1, 0xFFFFFF, 128);
    EXPECT_EQ(image->GetPixel(0, 0), 0x808080u);
}

}  // namespace
