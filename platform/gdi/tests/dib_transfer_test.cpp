// SetDIBitsToDevice and StretchDIBits with the device's scan-line numbering: rows count from
// the bottom of a bottom-up DIB.
#include <nemar/testing/dib_dc.h>

using nemar::testing::DibDc;
using nemar::testing::MakeInfo;

namespace {

// A bottom-up 1x4 32-bit DIB whose rows, bottom first in memory, hold 1, 2, 3, 4: on screen
// the top row shows 4.
struct FourRows {
    nemar::testing::DibInfo info = MakeInfo(1, 4, 32);
    std::uint32_t bits[4] = {1, 2, 3, 4};
};

TEST(SetDIBitsToDeviceTest, ScanLinesCountFromTheBottom) {
    struct Case {
        const char* name;
        int sourceY;
        UINT startScan;
        UINT scanLines;
        const std::uint32_t* bitsOffset;  // index into FourRows::bits the buffer starts at
        std::uint32_t expected[4];        // destination rows 0..3 (0 = untouched)
    };
    FourRows dib;
    const Case kCases[] = {
        {"whole", 0, 0, 4, dib.bits, {4, 3, 2, 1}},
        {"bottom two rows of the source rectangle", 0, 0, 2, dib.bits, {0, 0, 2, 1}},
        {"upper band given alone", 2, 2, 2, dib.bits + 2, {4, 3, 0, 0}},
        // The toolkit's form: the whole buffer, first scan = source top = 1, three lines.
        {"toolkit form", 1, 1, 3, dib.bits, {3, 2, 1, 0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        DibDc dest(1, 4, 0);
        int height = 4 - c.sourceY;
        int lines = SetDIBitsToDevice(dest.Dc(), 0, 0, 1, static_cast<DWORD>(height), 0,
                                      c.sourceY, c.startScan, c.scanLines, c.bitsOffset,
                                      dib.info.Get(), DIB_RGB_COLORS);
        EXPECT_EQ(lines, static_cast<int>(c.scanLines));
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(dest.At(0, y), c.expected[y]) << "row " << y;
    }
}

TEST(SetDIBitsToDeviceTest, TopDownDibsCountFromTheTop) {
    auto info = MakeInfo(1, -3, 32);
    const std::uint32_t bits[3] = {7, 8, 9};
    DibDc dest(1, 3, 0);
    EXPECT_EQ(SetDIBitsToDevice(dest.Dc(), 0, 0, 1, 2, 0, 1, 0, 3, bits, info.Get(),
                                DIB_RGB_COLORS),
              3);
    EXPECT_EQ(dest.At(0, 0), 8u);
    EXPECT_EQ(dest.At(0, 1), 9u);
    EXPECT_EQ(dest.At(0, 2), 0u);
}

TEST(SetDIBitsToDeviceTest, BadArgumentsDrawNothing) {
    FourRows dib;
    DibDc dest(1, 4, 0);
    EXPECT_EQ(SetDIBitsToDevice(dest.Dc(), 0, 0, 1, 4, 0, 0, 0, 4, nullptr, dib.info.Get(),
                                DIB_RGB_COLORS),
              0);
    EXPECT_EQ(SetDIBitsToDevice(dest.Dc(), 0, 0, 1, 4, 0, 0, 9, 4, dib.bits, dib.info.Get(),
                                DIB_RGB_COLORS),
              0);
    EXPECT_EQ(SetDIBitsToDevice(dest.Dc(), 0, 0, 1, 4, 0, 0, 0, 4, dib.bits, dib.info.Get(),
                                DIB_PAL_COLORS),
              0);
    EXPECT_EQ(dest.At(0, 0), 0u);
}

TEST(StretchDIBitsTest, SourceYCountsFromTheBottomAndStretches) {
    FourRows dib;
    DibDc dest(2, 4, 0);
    // Source rows 0..1 from the bottom (values 1 and 2), drawn twice as wide and tall.
    EXPECT_EQ(StretchDIBits(dest.Dc(), 0, 0, 2, 4, 0, 0, 1, 2, dib.bits, dib.info.Get(),
                            DIB_RGB_COLORS, SRCCOPY),
              2);
    EXPECT_EQ(dest.At(0, 0), 2u);
    EXPECT_EQ(dest.At(1, 1), 2u);
    EXPECT_EQ(dest.At(0, 2), 1u);
    EXPECT_EQ(dest.At(1, 3), 1u);
}

TEST(StretchDIBitsTest, IndexedDibIntoSixteenBits) {
    auto info = MakeInfo(2, -1, 8);
    info.colors[0] = RGBQUAD{0xFF, 0, 0, 0};  // blue
    info.colors[1] = RGBQUAD{0, 0xFF, 0, 0};  // green
    const std::uint8_t bits[4] = {1, 0, 0, 0};
    DibDc dest(MakeInfo(2, -1, 16, 0xF800, 0x07E0, 0x001F));
    EXPECT_EQ(StretchDIBits(dest.Dc(), 0, 0, 2, 1, 0, 0, 2, 1, bits, info.Get(), DIB_RGB_COLORS,
                            SRCCOPY),
              1);
    EXPECT_EQ(dest.At16(0, 0), 0x07E0);
    EXPECT_EQ(dest.At16(1, 0), 0x001F);
}

}  // namespace
