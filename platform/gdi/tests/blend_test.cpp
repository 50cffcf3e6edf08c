// Colour keys (TransparentBlt, TransparentImage) and AlphaBlend on memory DCs.
#include <nemar/testing/dib_dc.h>

using nemar::testing::DibDc;
using nemar::testing::MakeInfo;

namespace {

// The keys the programs use, in 32-bit and 565 sources: key pixels leave the destination.
TEST(TransparentTest, KeyColoursAreLeftOut) {
    struct Case {
        const char* name;
        COLORREF key;
        bool sixteenBit;
    };
    // Each key has to be recognised as the source layout stores it. In 565 the 16 of the video key
    // becomes 16 >> 3 = 2 in a five-bit field, and the call still passes the full 8-bit key.
    const Case kCases[] = {
        {"magenta, 32", RGB(255, 0, 255), false},   {"green, 32", RGB(0, 255, 0), false},
        {"video key, 32", RGB(16, 0, 16), false},   {"magenta, 565", RGB(255, 0, 255), true},
        {"video key, 565", RGB(16, 0, 16), true},   {"green, 565", RGB(0, 255, 0), true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        DibDc source(c.sixteenBit ? MakeInfo(2, -1, 16, 0xF800, 0x07E0, 0x001F)
                                  : MakeInfo(2, -1, 32));
        SetPixel(source.Dc(), 0, 0, c.key);
        SetPixel(source.Dc(), 1, 0, RGB(0x80, 0x80, 0x80));
        // The destination starts in a colour that is neither the key nor the grey, so an untouched
        // pixel can be told from a drawn one.
        DibDc dest(2, 1, 0x00010203);
        ASSERT_TRUE(TransparentBlt(dest.Dc(), 0, 0, 2, 1, source.Dc(), 0, 0, 2, 1, c.key));
        EXPECT_EQ(dest.At(0, 0), 0x010203u);
        // Only the high nibbles are compared because 565 drops low bits: 0x80 is held as 16 of 31
        // in red and may come back as 0x84.
        EXPECT_EQ(dest.At(1, 0) & 0xF0F0F0, 0x808080u);
    }
}

TEST(TransparentTest, TransparentImageTakesABitmapAndStretches) {
    DibDc source(2, 1);
    // Set takes 0x00RRGGBB while RGB() puts red in the low byte. Magenta reads the same either
    // way, but the 0x000000FF below is blue, not red.
    source.Set(0, 0, 0x00FF00FF);
    source.Set(1, 0, 0x000000FF);
    DibDc dest(4, 2, 0x00FFFFFF);
    // Doubling both sides gives each source pixel a 2x2 block, so the keyed left block keeps the
    // white of the destination.
    ASSERT_TRUE(TransparentImage(dest.Dc(), 0, 0, 4, 2, source.Bitmap(), 0, 0, 2, 1,
                                 RGB(255, 0, 255)));
    EXPECT_EQ(dest.Picture({{0xFFFFFF, 'W'}, {0x0000FF, 'B'}}),
              "WWBB\n"
              "WWBB\n");
    // The same through the source DC.
    ASSERT_TRUE(TransparentImage(dest.Dc(), 0, 0, 2, 1, source.Dc(), 1, 0, 1, 1,
                                 RGB(255, 0, 255)));
    // This pixel was white after the first call, so blue here shows that the second call started
    // reading at source column 1.
    EXPECT_EQ(dest.At(0, 0), 0x0000FFu);
    EXPECT_FALSE(TransparentImage(dest.Dc(), 0, 0, 2, 1, nullptr, 0, 0, 1, 1, 0));
    // A negative width is refused here, whereas StretchBlt takes it as a request to mirror.
    EXPECT_FALSE(TransparentBlt(dest.Dc(), 0, 0, -2, 1, source.Dc(), 0, 0, 1, 1, 0));
}

// Every keyed pixel of a 4x4 picture stays out when the picture is shrunk and stretched.
TEST(TransparentTest, NoKeyPixelLeaksWhenScaling) {
    DibDc source(4, 4, 0x00FF00FF);
    source.Set(1, 1, 0x00FF0000);
    source.Set(2, 2, 0x00FF0000);
    // Sizes 1 to 3 shrink the 4x4 picture, 5 is an uneven enlargement and 8 an exact doubling, so
    // the sampling positions differ in each pass.
    for (int size : {1, 2, 3, 5, 8}) {
        SCOPED_TRACE(size);
        // A black destination contributes no magenta of its own; if the key colour shows up, it
        // came from the source.
        DibDc dest(size, size, 0);
        ASSERT_TRUE(TransparentBlt(dest.Dc(), 0, 0, size, size, source.Dc(), 0, 0, 4, 4,
                                   RGB(255, 0, 255)));
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x)
                EXPECT_NE(dest.At(x, y), 0xFF00FFu);
        }
    }
}

TEST(AlphaBlendTest, ConstantAlphaMixesOpaqueSource) {
    DibDc source(1, 1, 0x00FFFFFF);
    DibDc dest(1, 1, 0x00000000);
    // The last field is 0 rather than AC_SRC_ALPHA, so the zero top byte of the source is not read
    // as "fully transparent" and the constant 200 alone sets the mix.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 200, 0};
    ASSERT_TRUE(AlphaBlend(dest.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, 1, 1, blend));
    // 255 * 200 / 255 = 200 in every channel.
    EXPECT_EQ(dest.At(0, 0), 0xC8C8C8u);
}

TEST(AlphaBlendTest, PerPixelAlphaUsesPremultipliedSource) {
    struct Case {
        const char* name;
        std::uint32_t source;  // premultiplied ARGB
        BYTE constant;
        std::uint32_t dest;
        std::uint32_t expected;
    };
    // Result = source * constant / 255 + destination * (1 - resulting alpha). For "half red, half
    // again", red and alpha both become 128 * 128 / 255 = 64 (0x40), and blue keeps 255 - 64 = 191
    // (0xBF).
    const Case kCases[] = {
        {"opaque", 0xFF112233, 255, 0x00FFFFFF, 0x112233},
        {"clear", 0x00000000, 255, 0x00445566, 0x445566},
        {"half red over blue", 0x80800000, 255, 0x000000FF, 0x80007F},
        {"half red, half again", 0x80800000, 128, 0x000000FF, 0x4000BF},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        DibDc source(1, 1);
        source.Set(0, 0, c.source);
        DibDc dest(1, 1, c.dest);
        BLENDFUNCTION blend{AC_SRC_OVER, 0, c.constant, AC_SRC_ALPHA};
        ASSERT_TRUE(AlphaBlend(dest.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, 1, 1, blend));
        std::uint32_t got = dest.At(0, 0);
        // Channels are compared one by one, since a rounding difference of 1 in red would be
        // 0x10000 in the whole word. The top byte is left out.
        for (int shift : {0, 8, 16}) {
            int g = (got >> shift) & 0xFF, e = (c.expected >> shift) & 0xFF;
            EXPECT_NEAR(g, e, 1) << "channel at bit " << shift;
        }
    }
}

TEST(AlphaBlendTest, SixteenBitDestinationAndStretch) {
    DibDc source(1, 1, 0x00FFFFFF);
    DibDc dest(MakeInfo(2, -2, 16, 0xF800, 0x07E0, 0x001F));
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, 0};
    ASSERT_TRUE(AlphaBlend(dest.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, 1, 1, blend));
    // The far corner is checked to show that the single source pixel was stretched in both
    // directions; full white sets all sixteen bits.
    EXPECT_EQ(dest.At16(1, 1), 0xFFFF);
}

TEST(AlphaBlendTest, RefusesSourceOutsideTheBitmapAndMirroring) {
    DibDc source(2, 2, 0x00FFFFFF);
    DibDc dest(2, 2, 0);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, 0};
    SetLastError(0);
    // Source columns 1 to 2 are wanted plus one beyond the two-pixel width. AlphaBlend fails as a
    // whole here, where BitBlt would copy the part that exists.
    EXPECT_FALSE(AlphaBlend(dest.Dc(), 0, 0, 2, 2, source.Dc(), 1, 0, 2, 2, blend));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(AlphaBlend(dest.Dc(), 2, 0, -2, 2, source.Dc(), 0, 0, 2, 2, blend));
    EXPECT_EQ(dest.At(0, 0), 0u);
    // The first field is the blend operation; AC_SRC_OVER is 0, so 1 is an unknown operation.
    BLENDFUNCTION other{1, 0, 255, 0};
    EXPECT_FALSE(AlphaBlend(dest.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, 2, 2, other));
}

TEST(AlphaBlendTest, ClippedLikeEveryBlit) {
    DibDc source(4, 1, 0x00FFFFFF);
    DibDc dest(4, 1, 0);
    // Taking columns 1 and 2 out leaves a clip of two separate pieces, so one blit has to draw on
    // both sides of the gap.
    ExcludeClipRect(dest.Dc(), 1, 0, 3, 1);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, 0};
    ASSERT_TRUE(AlphaBlend(dest.Dc(), 0, 0, 4, 1, source.Dc(), 0, 0, 4, 1, blend));
    EXPECT_EQ(dest.Picture({{0, '.'}, {0xFFFFFF, 'W'}}), "W..W\n");
}

}  // namespace
