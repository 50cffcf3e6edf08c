// BitBlt, PatBlt and StretchBlt on memory DCs: layouts, raster operations, monochrome
// mapping, overlap, clipping to the source, stretching and mirroring.
#include <nemar/testing/dib_dc.h>

#include <string>

using nemar::testing::DibDc;
using nemar::testing::DibInfo;
using nemar::testing::MakeInfo;

namespace {

// A one-pixel source of each layout, written through its bits, copied into a 32-bit DIB.
TEST(BitBltTest, CopiesEveryLayoutIntoThirtyTwoBits) {
    struct Case {
        const char* name;
        DibInfo info;
        std::vector<std::uint8_t> bits;  // the first row
        std::uint32_t expected;          // 0x00RRGGBB
    };
    // Only the palette entry that the pixel refers to is filled. RGBQUAD lists blue first, so
    // {0x30, 0x20, 0x10} is the colour 0x102030.
    DibInfo pal8 = MakeInfo(1, 1, 8);
    pal8.colors[7] = RGBQUAD{0x30, 0x20, 0x10, 0};
    DibInfo pal4 = MakeInfo(2, 1, 4);
    pal4.colors[0xA] = RGBQUAD{0x03, 0x02, 0x01, 0};
    DibInfo mono = MakeInfo(8, 1, 1);
    mono.colors[0] = RGBQUAD{0, 0, 0, 0};
    mono.colors[1] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
    // Multi-byte pixels are little-endian: {0x1F, 0xF8} is 0xF81F, full red and blue in 565.
    // Without masks a 16-bit DIB is 555, so 0x7C00 is full red. Narrow fields must widen to the
    // full range, as 0xF does to 0xFF in the 444 case.
    const Case kCases[] = {
        {"32", MakeInfo(1, 1, 32), {0x33, 0x22, 0x11, 0x00}, 0x112233},
        {"24", MakeInfo(1, 1, 24), {0x33, 0x22, 0x11}, 0x112233},
        {"565", MakeInfo(1, 1, 16, 0xF800, 0x07E0, 0x001F), {0x1F, 0xF8}, 0xFF00FF},
        {"555", MakeInfo(1, 1, 16), {0x00, 0x7C}, 0xFF0000},
        {"444", MakeInfo(1, 1, 16, 0x0F00, 0x00F0, 0x000F), {0xF0, 0x00}, 0x00FF00},
        {"18-bit fields", MakeInfo(1, 1, 32, 0x3F000, 0x0FC0, 0x003F), {0x3F, 0x00, 0x00, 0x00},
         0x0000FF},
        {"8 indexed", pal8, {7}, 0x102030},
        {"4 indexed, high nibble first", pal4, {0xA0}, 0x010203},
        {"1 bit, high bit first", mono, {0x80}, 0xFFFFFF},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        DibDc source(c.info);
        // Copying to the start of the bits reaches the visible row whichever way the DIB is
        // oriented, because every layout here is one row high.
        std::memcpy(source.Bits(), c.bits.data(), c.bits.size());
        // This starting colour matches none of the expected values, so a blit that reports success
        // without drawing still fails the case.
        DibDc dest(1, 1, 0xABCDEF);
        SetTextColor(dest.Dc(), RGB(0, 0, 0));   // a monochrome source maps 0 to this
        SetBkColor(dest.Dc(), RGB(255, 255, 255));  // and 1 to this
        ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, SRCCOPY));
        EXPECT_EQ(dest.At(0, 0), c.expected);
    }
}

TEST(BitBltTest, WritesEveryLayoutFromThirtyTwoBits) {
    struct Case {
        const char* name;
        DibInfo info;
        std::uint32_t color;  // 0x00RRGGBB drawn
        std::vector<std::uint8_t> expectedBits;
    };
    // Two close reds test the nearest match: 0xF3 is 12 away from entry 3 (0xFF) and 3 away from
    // entry 4 (0xF0), so index 4 must be stored.
    DibInfo pal8 = MakeInfo(1, 1, 8);
    pal8.colors[3] = RGBQUAD{0, 0, 0xFF, 0};
    pal8.colors[4] = RGBQUAD{0, 0, 0xF0, 0};
    const Case kCases[] = {
        {"24", MakeInfo(1, 1, 24), 0x112233, {0x33, 0x22, 0x11}},
        {"565", MakeInfo(1, 1, 16, 0xF800, 0x07E0, 0x001F), 0xFF00FF, {0x1F, 0xF8}},
        {"555", MakeInfo(1, 1, 16), 0x00FF00, {0xE0, 0x03}},
        {"8 indexed: nearest entry", pal8, 0xF30000, {4}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        DibDc source(1, 1, c.color);
        DibDc dest(c.info);
        ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, SRCCOPY));
        // Only the bytes of the pixel are compared. DIB rows are padded to four bytes, and the
        // test makes no demand on the padding.
        EXPECT_EQ(std::vector<std::uint8_t>(dest.Bits(), dest.Bits() + c.expectedBits.size()),
                  c.expectedBits);
    }
}

// Each ternary operation on source 0x00F0F0F0-ish values, computed by hand.
TEST(BitBltTest, RasterOperations) {
    // The pattern p is the same colour as the solid brush created in the loop; change one and the
    // other must follow.
    const std::uint32_t s = 0x00CC33AA, d = 0x00F00F55, p = 0x00123456;
    struct Case {
        const char* name;
        DWORD rop;
        std::uint32_t expected;
    };
    // The operations work bit by bit: SRCAND gives 0xCC33AA & 0xF00F55 = 0xC00300. For P ? S : D,
    // source bits pass where the pattern has ones and destination bits where it has zeros, giving
    // 0xE03B03.
    const Case kCases[] = {
        {"SRCCOPY", SRCCOPY, s},
        {"SRCAND", SRCAND, s & d},
        {"SRCPAINT", SRCPAINT, s | d},
        {"SRCINVERT", SRCINVERT, s ^ d},
        {"SRCERASE", SRCERASE, s & ~d},
        {"NOTSRCCOPY", NOTSRCCOPY, ~s},
        {"NOTSRCERASE", NOTSRCERASE, ~(s | d)},
        {"MERGECOPY", MERGECOPY, p & s},
        {"MERGEPAINT", MERGEPAINT, ~s | d},
        {"PATCOPY", PATCOPY, p},
        {"PATPAINT", PATPAINT, p | ~s | d},
        {"PATINVERT", PATINVERT, p ^ d},
        {"DSTINVERT", DSTINVERT, ~d},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFFFF},
        {"0xCA0749 (P ? S : D)", 0x00CA0749, (p & s) | (~p & d)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        DibDc source(1, 1, s);
        // The destination is made afresh for each case because many of the operations read it.
        DibDc dest(1, 1, d);
        HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
        HGDIOBJ old = SelectObject(dest.Dc(), brush);
        ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, c.rop));
        // The old brush goes back first, since a brush must not be deleted while it is selected
        // into a DC.
        SelectObject(dest.Dc(), old);
        DeleteObject(brush);
        // Inverting also sets the unused top byte, ~0x00CC33AA being 0xFF33CC55, so the expected
        // value is cut to its three colour bytes.
        EXPECT_EQ(dest.At(0, 0), c.expected & 0xFFFFFF);
    }
}

TEST(BitBltTest, DstInvertInvertsEveryBitOfSixteenBitPixels) {
    DibDc dest(MakeInfo(2, 1, 16, 0xF800, 0x07E0, 0x001F));
    dest.Set16(0, 0, 0x0000);
    dest.Set16(1, 0, 0xF81F);
    RECT all{0, 0, 2, 1};
    // The raw 16-bit values are checked afterwards: 0xF81F must turn into 0x07E0, with the six
    // green bits inverted along with the five-bit fields.
    ASSERT_TRUE(InvertRect(dest.Dc(), &all));
    EXPECT_EQ(dest.At16(0, 0), 0xFFFF);
    EXPECT_EQ(dest.At16(1, 0), 0x07E0);
}

TEST(BitBltTest, MonochromeSourceTakesTheDestinationTextAndBackgroundColours) {
    DibInfo info = MakeInfo(8, 1, 1);
    // The DIB's own table says white for 1, yet no white is expected below: the colours of the
    // destination DC replace the table in this blit.
    info.colors[1] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
    DibDc mono(info);
    mono.Bits()[0] = 0xA0;  // 1 0 1 0 0 0 0 0
    DibDc dest(4, 1);
    SetTextColor(dest.Dc(), RGB(255, 0, 0));
    SetBkColor(dest.Dc(), RGB(0, 0, 255));
    ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 4, 1, mono.Dc(), 0, 0, SRCCOPY));
    // Bits 1 0 1 0 become background, text, background, text, so a 1 takes the background colour
    // and not the text colour.
    EXPECT_EQ(dest.Picture({{0xFF0000, 't'}, {0x0000FF, 'b'}}), "btbt\n");
}

TEST(BitBltTest, ColourToMonochromeMarksTheSourceBackgroundColour) {
    DibDc source(3, 1);
    source.Set(0, 0, 0x00FF00FF);
    source.Set(1, 0, 0x00123456);
    source.Set(2, 0, 0x00FF00FF);
    // The background colour is set on the source DC, as that is the one a colour-to-monochrome
    // blit compares with. Matching pixels become 1 and the rest 0.
    SetBkColor(source.Dc(), RGB(255, 0, 255));
    DibInfo info = MakeInfo(8, 1, 1);
    info.colors[1] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
    DibDc mono(info);
    ASSERT_TRUE(BitBlt(mono.Dc(), 0, 0, 3, 1, source.Dc(), 0, 0, SRCCOPY));
    // Three pixels are copied, so only the top three bits count: 1 0 1 is 0xA0 under the mask
    // 0xE0.
    EXPECT_EQ(mono.Bits()[0] & 0xE0, 0xA0);
}

TEST(BitBltTest, OverlappingCopyInsideOneBitmapActsThroughATemporary) {
    DibDc dc(4, 4);
    // Each pixel holds its own number, so a wrong value also tells which pixel it was taken from.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            dc.Set(x, y, static_cast<std::uint32_t>(y * 4 + x));
    }
    // Down and right by one: every pixel must come from the original picture.
    ASSERT_TRUE(BitBlt(dc.Dc(), 1, 1, 3, 3, dc.Dc(), 0, 0, SRCCOPY));
    // Pixel (2, 2) must receive the 5 that was at (1, 1). A plain in-place loop from the top left
    // would already have overwritten (1, 1) with 0 and would pass that on.
    for (int y = 1; y < 4; ++y) {
        for (int x = 1; x < 4; ++x)
            EXPECT_EQ(dc.At(x, y), static_cast<std::uint32_t>((y - 1) * 4 + (x - 1)))
                << x << "," << y;
    }
}

TEST(BitBltTest, PartsOutsideTheSourceAreLeftAlone) {
    DibDc source(2, 2, 0x00AAAAAA);
    DibDc dest(4, 4, 0x00111111);
    // Destination (x, y) reads source (x - 1, y - 1), so just columns and rows 1 and 2 have a
    // source pixel. The call still succeeds and the border keeps its old colour.
    ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 4, 4, source.Dc(), -1, -1, SRCCOPY));
    EXPECT_EQ(dest.Picture({{0xAAAAAA, 'S'}, {0x111111, '.'}}),
              "....\n"
              ".SS.\n"
              ".SS.\n"
              "....\n");
}

TEST(BitBltTest, BadHandlesFailWithInvalidHandle) {
    DibDc dest(1, 1);
    SetLastError(0);
    EXPECT_FALSE(BitBlt(dest.Dc(), 0, 0, 1, 1, reinterpret_cast<HDC>(0x1234), 0, 0, SRCCOPY));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // PATCOPY does not read a source, so none is needed.
    EXPECT_TRUE(BitBlt(dest.Dc(), 0, 0, 1, 1, nullptr, 0, 0, PATCOPY));
}

TEST(PatBltTest, NullBrushPaintsNothingAndSourceOperationsAreRefused) {
    DibDc dest(2, 1, 0x00445566);
    SelectObject(dest.Dc(), GetStockObject(NULL_BRUSH));
    // Painting with the null brush counts as success even though no pixel changes.
    EXPECT_TRUE(PatBlt(dest.Dc(), 0, 0, 2, 1, PATCOPY));
    EXPECT_EQ(dest.At(0, 0), 0x445566u);
    // PatBlt has no source to offer, so a raster operation that needs one must fail.
    EXPECT_FALSE(PatBlt(dest.Dc(), 0, 0, 2, 1, SRCCOPY));
    // Negative sizes extend to the left and up.
    SelectObject(dest.Dc(), GetStockObject(BLACK_BRUSH));
    // Starting at (2, 1) with size -1 by -1 covers the single pixel (1, 0).
    EXPECT_TRUE(PatBlt(dest.Dc(), 2, 1, -1, -1, PATCOPY));
    EXPECT_EQ(dest.Picture({{0x445566, '.'}, {0, 'B'}}), ".B\n");
}

TEST(StretchBltTest, OnePixelColumnStretchesAcross) {
    DibDc source(1, 2);
    source.Set(0, 0, 0x00FF0000);
    source.Set(0, 1, 0x000000FF);
    DibDc dest(3, 4);
    // The two source rows each fill two destination rows, and all three columns have to read the
    // only source column without stepping past it.
    ASSERT_TRUE(StretchBlt(dest.Dc(), 0, 0, 3, 4, source.Dc(), 0, 0, 1, 2, SRCCOPY));
    EXPECT_EQ(dest.Picture({{0xFF0000, 'r'}, {0x0000FF, 'b'}}),
              "rrr\n"
              "rrr\n"
              "bbb\n"
              "bbb\n");
}

// The same picture through pixman (SRCCOPY) and through the raster-operation path (NOTSRCCOPY
// twice) must place every pixel alike.
TEST(StretchBltTest, NearestPixelAgreesBetweenCopyAndRasterPaths) {
    // Each entry is source width and height, then destination width and height. In 8x6 to 4x3 the
    // centre of destination pixel 0 falls at 0.5 * 2 = 1.0, right on the edge between two source
    // pixels, so both paths have to settle ties the same way.
    const int kSizes[][4] = {{3, 3, 7, 5}, {5, 4, 2, 3}, {4, 4, 8, 8}, {8, 6, 4, 3}};
    for (const auto& size : kSizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]) + " -> " +
                     std::to_string(size[2]) + "x" + std::to_string(size[3]));
        DibDc source(size[0], size[1]);
        for (int y = 0; y < size[1]; ++y) {
            // Sources are at most 8 wide, so y * 16 + x is different for each pixel.
            for (int x = 0; x < size[0]; ++x)
                source.Set(x, y, static_cast<std::uint32_t>(y * 16 + x));
        }
        DibDc copied(size[2], size[3]);
        DibDc inverted(size[2], size[3]);
        ASSERT_TRUE(StretchBlt(copied.Dc(), 0, 0, size[2], size[3], source.Dc(), 0, 0, size[0],
                               size[1], SRCCOPY));
        // This blit inverts once; the second inversion is the ~ in the comparison below, which
        // brings the source values back.
        ASSERT_TRUE(StretchBlt(inverted.Dc(), 0, 0, size[2], size[3], source.Dc(), 0, 0,
                               size[0], size[1], NOTSRCCOPY));
        for (int y = 0; y < size[3]; ++y) {
            for (int x = 0; x < size[2]; ++x)
                EXPECT_EQ(copied.At(x, y), ~inverted.At(x, y) & 0xFFFFFF) << x << "," << y;
        }
    }
}

TEST(StretchBltTest, NegativeWidthMirrors) {
    DibDc source(3, 1);
    source.Set(0, 0, 1);
    source.Set(1, 0, 2);
    source.Set(2, 0, 3);
    DibDc dest(3, 1);
    // The rectangle runs left from x = 3 and covers columns 2 down to 0, so source column 0 lands
    // in column 2.
    ASSERT_TRUE(StretchBlt(dest.Dc(), 3, 0, -3, 1, source.Dc(), 0, 0, 3, 1, SRCCOPY));
    EXPECT_EQ(dest.At(0, 0), 3u);
    EXPECT_EQ(dest.At(1, 0), 2u);
    EXPECT_EQ(dest.At(2, 0), 1u);
}

TEST(StretchBltTest, HalftoneFiltersBetweenNeighbours) {
    DibDc source(2, 1);
    source.Set(0, 0, 0x00000000);
    source.Set(1, 0, 0x00FFFFFF);
    DibDc dest(4, 1);
    // The stretch mode belongs to the destination DC and has to be set before the blit.
    SetStretchBltMode(dest.Dc(), HALFTONE);
    ASSERT_TRUE(StretchBlt(dest.Dc(), 0, 0, 4, 1, source.Dc(), 0, 0, 2, 1, SRCCOPY));
    // The middle pixels fall between black and white.
    std::uint32_t middle = dest.At(1, 0) & 0xFF;
    // The bounds are loose so as not to fix the filter weights. Nearest-pixel sampling would copy
    // source pixel 0 here and give exactly 0.
    EXPECT_GT(middle, 0u);
    EXPECT_LT(middle, 0xFFu);
    EXPECT_EQ(GetStretchBltMode(dest.Dc()), HALFTONE);
}

TEST(StretchBltTest, SixteenBitDestinationsStretchToo) {
    DibDc source(1, 1, 0x00FF0000);
    // Three 16-bit pixels take 6 bytes and the row is padded to 8, so the second row comes out
    // right only if the blit steps by the padded length.
    DibDc dest(MakeInfo(3, -2, 16, 0xF800, 0x07E0, 0x001F));
    ASSERT_TRUE(StretchBlt(dest.Dc(), 0, 0, 3, 2, source.Dc(), 0, 0, 1, 1, SRCCOPY));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dest.At16(x, y), 0xF800) << x << "," << y;
    }
}

}  // namespace
