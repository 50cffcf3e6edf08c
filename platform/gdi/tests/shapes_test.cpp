// Pixels, lines and shapes: end points, outlines and fills, ROP2 modes, styled pens, 16-bit
// rounding of SetPixel/GetPixel.
#include <nemar/testing/dib_dc.h>

using nemar::testing::DibDc;
using nemar::testing::MakeInfo;

namespace {

const std::vector<std::pair<std::uint32_t, char>> kLegend = {
    {0x000000, '.'}, {0xFFFFFF, 'W'}, {0xFF0000, 'R'}, {0x0000FF, 'B'}};

TEST(LineTest, LineToLeavesOutTheEndPoint) {
    DibDc dc(5, 3);
    SelectObject(dc.Dc(), GetStockObject(WHITE_PEN));
    // The point starts at a value the DC would not give, so reading 0 proves that MoveToEx wrote
    // the old position.
    POINT previous{9, 9};
    MoveToEx(dc.Dc(), 0, 1, &previous);
    EXPECT_EQ(previous.x, 0);
    ASSERT_TRUE(LineTo(dc.Dc(), 4, 1));
    // This stroke paints (4, 1), the point the first line left out, and stops short of (4, 0).
    // That is why the middle row is full and the top row stays empty.
    LineTo(dc.Dc(), 4, 0);  // continues from (4, 1)
    EXPECT_EQ(dc.Picture(kLegend),
              ".....\n"
              "WWWWW\n"
              ".....\n");
}

TEST(LineTest, PolylineAndDiagonals) {
    DibDc dc(4, 4);
    SelectObject(dc.Dc(), GetStockObject(WHITE_PEN));
    // The first segment paints (0, 0), (1, 1) and (2, 2). The second starts at (3, 3), goes up
    // through (3, 2) and (3, 1), and leaves out the final point (3, 0).
    const POINT points[] = {{0, 0}, {3, 3}, {3, 0}};
    ASSERT_TRUE(Polyline(dc.Dc(), points, 3));
    EXPECT_EQ(dc.Picture(kLegend),
              "W...\n"
              ".W.W\n"
              "..WW\n"
              "...W\n");
    // A single point makes no segment, so the call fails.
    EXPECT_FALSE(Polyline(dc.Dc(), points, 1));
}

TEST(LineTest, DashedPenFillsGapsWithTheBackgroundWhenOpaque) {
    struct Case {
        int bkMode;
        char gap;
    };
    // The background mode decides whether the gaps are painted: opaque fills them with the
    // background colour, blue here, and transparent leaves the black bitmap showing.
    for (const Case& c : {Case{OPAQUE, 'B'}, Case{TRANSPARENT, '.'}}) {
        SCOPED_TRACE(c.bkMode);
        DibDc dc(30, 1);
        HPEN pen = CreatePen(PS_DASH, 1, RGB(255, 0, 0));
        SelectObject(dc.Dc(), pen);
        SetBkColor(dc.Dc(), RGB(0, 0, 255));
        SetBkMode(dc.Dc(), c.bkMode);
        MoveToEx(dc.Dc(), 0, 0, nullptr);
        LineTo(dc.Dc(), 30, 0);
        std::string picture = dc.Picture(kLegend);
        // The pattern is 18 pixels of dash and then 6 of gap, so pixels 0 to 17 are red and 18 to
        // 23 show the gap.
        EXPECT_EQ(picture.substr(0, 18), std::string(18, 'R'));
        EXPECT_EQ(picture.substr(18, 6), std::string(6, c.gap));
        // The pen is replaced before it is deleted, so it is no longer in use by the DC.
        SelectObject(dc.Dc(), GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

TEST(LineTest, XorPenTwiceRestores) {
    DibDc dc(3, 1, 0x00123456);
    SelectObject(dc.Dc(), GetStockObject(WHITE_PEN));
    EXPECT_EQ(SetROP2(dc.Dc(), R2_XORPEN), R2_COPYPEN);
    for (int pass = 0; pass < 2; ++pass) {
        MoveToEx(dc.Dc(), 0, 0, nullptr);
        LineTo(dc.Dc(), 3, 0);
        // XOR with white flips every colour bit: 0x123456 becomes 0xEDCBA9, and the second pass
        // flips it back.
        EXPECT_EQ(dc.At(1, 0), pass == 0 ? 0xEDCBA9u : 0x123456u);
    }
}

TEST(RectangleTest, OutlineWithPenInteriorWithBrush) {
    DibDc dc(5, 4);
    SelectObject(dc.Dc(), GetStockObject(WHITE_PEN));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc.Dc(), red);
    // Right and bottom are exclusive: the outline runs along columns 0 and 4 and rows 0 and 3, so
    // the rectangle fits a 5x4 bitmap exactly.
    ASSERT_TRUE(Rectangle(dc.Dc(), 0, 0, 5, 4));
    EXPECT_EQ(dc.Picture(kLegend),
              "WWWWW\n"
              "WRRRW\n"
              "WRRRW\n"
              "WWWWW\n");
    SelectObject(dc.Dc(), GetStockObject(BLACK_BRUSH));
    DeleteObject(red);
}

TEST(RectangleTest, NullPenFillsOnePixelShort) {
    DibDc dc(4, 3);
    SelectObject(dc.Dc(), GetStockObject(NULL_PEN));
    SelectObject(dc.Dc(), GetStockObject(WHITE_BRUSH));
    // With no outline to draw, the fill still stops before the last column and row that a pen
    // would have covered, so 4x3 fills 3x2 pixels.
    ASSERT_TRUE(Rectangle(dc.Dc(), 0, 0, 4, 3));
    EXPECT_EQ(dc.Picture(kLegend),
              "WWW.\n"
              "WWW.\n"
              "....\n");
}

TEST(RectangleTest, NotModeInvertsWithANullPen) {
    DibDc dc(3, 3, 0x00FFFFFF);
    SelectObject(dc.Dc(), GetStockObject(NULL_PEN));
    // R2_NOT inverts what is already there and ignores the brush colour. The white ground turns
    // black in the 2x2 pixels that a null pen leaves to the fill.
    SetROP2(dc.Dc(), R2_NOT);
    Rectangle(dc.Dc(), 0, 0, 3, 3);
    EXPECT_EQ(dc.Picture(kLegend),
              "..W\n"
              "..W\n"
              "WWW\n");
}

TEST(EllipseTest, SymmetricOutlineAroundAFilledInside) {
    DibDc dc(7, 7);
    SelectObject(dc.Dc(), GetStockObject(WHITE_PEN));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc.Dc(), red);
    // The outline touches all four sides of the 7x7 box, and the picture is the same when mirrored
    // either way.
    ASSERT_TRUE(Ellipse(dc.Dc(), 0, 0, 7, 7));
    std::string picture = dc.Picture(kLegend);
    EXPECT_EQ(picture,
              "..WWW..\n"
              ".WRRRW.\n"
              "WRRRRRW\n"
              "WRRRRRW\n"
              "WRRRRRW\n"
              ".WRRRW.\n"
              "..WWW..\n")
        << picture;
    SelectObject(dc.Dc(), GetStockObject(BLACK_BRUSH));
    DeleteObject(red);
}

TEST(RoundRectTest, RoundedCornersAroundAFilledInside) {
    DibDc dc(12, 9);
    SelectObject(dc.Dc(), GetStockObject(WHITE_PEN));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc.Dc(), red);
    // The last two arguments are the full width and height of the corner ellipse, so 8 and 8 give
    // corners with a radius of about 4. The straight sides lie between them.
    ASSERT_TRUE(RoundRect(dc.Dc(), 0, 0, 12, 9, 8, 8));
    std::string picture = dc.Picture(kLegend);
    EXPECT_EQ(picture,
              "..WWWWWWWW..\n"
              ".WRRRRRRRRW.\n"
              "WRRRRRRRRRRW\n"
              "WRRRRRRRRRRW\n"
              "WRRRRRRRRRRW\n"
              "WRRRRRRRRRRW\n"
              "WRRRRRRRRRRW\n"
              ".WRRRRRRRRW.\n"
              "..WWWWWWWW..\n")
        << picture;
    // Corners too small to round draw the plain rectangle.
    DibDc plain(4, 3), rounded(4, 3);
    // Both targets get the same pen and brush, so a difference between the pictures could come
    // from the shape alone.
    for (DibDc* target : {&plain, &rounded}) {
        SelectObject(target->Dc(), GetStockObject(WHITE_PEN));
        SelectObject(target->Dc(), red);
    }
    Rectangle(plain.Dc(), 0, 0, 4, 3);
    ASSERT_TRUE(RoundRect(rounded.Dc(), 0, 0, 4, 3, 1, 1));
    EXPECT_EQ(rounded.Picture(kLegend), plain.Picture(kLegend));
    // The red brush is still selected in all three DCs and has to leave each of them before it is
    // deleted.
    for (DibDc* target : {&dc, &plain, &rounded})
        SelectObject(target->Dc(), GetStockObject(BLACK_BRUSH));
    DeleteObject(red);
}

TEST(PixelTest, SixteenBitPixelsRoundTheColour) {
    // Red and blue keep 5 bits and green 6. For 0x0F that leaves 1 in five bits, read back as
    // 0x08, and 3 in six bits, read back as 0x0C. Full channels still come back as 255, so 0xF81F
    // reads as pure magenta.
    DibDc dc(MakeInfo(2, 1, 16, 0xF800, 0x07E0, 0x001F));
    // 0x0F0F0F has low bits the 565 layout cannot keep.
    EXPECT_EQ(SetPixel(dc.Dc(), 0, 0, RGB(0x0F, 0x0F, 0x0F)), RGB(0x08, 0x0C, 0x08));
    EXPECT_EQ(GetPixel(dc.Dc(), 0, 0), RGB(0x08, 0x0C, 0x08));
    EXPECT_EQ(SetPixel(dc.Dc(), 1, 0, RGB(255, 0, 255)), RGB(255, 0, 255));
    EXPECT_EQ(dc.At16(1, 0), 0xF81F);
    // A position outside the bitmap gives CLR_INVALID, which cannot be confused with a colour
    // because its top byte is set.
    EXPECT_EQ(GetPixel(dc.Dc(), 2, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc.Dc(), -1, 0), CLR_INVALID);
}

TEST(FillRectTest, SystemColourBrushesAndEmptyRectangles) {
    DibDc dc(2, 1);
    RECT rect{0, 0, 2, 1};
    // COLOR_WINDOW + 1: the window colour, white.
    EXPECT_EQ(FillRect(dc.Dc(), &rect, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(6))),
              1);
    EXPECT_EQ(dc.At(0, 0), 0xFFFFFFu);
    // Left equals right, so there is nothing to paint. The call still reports success, and (1, 0)
    // keeps its white.
    RECT empty{1, 0, 1, 1};
    EXPECT_EQ(FillRect(dc.Dc(), &empty, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    EXPECT_EQ(dc.At(1, 0), 0xFFFFFFu);
    // The ROP2 mode does not apply to FillRect.
    SetROP2(dc.Dc(), R2_NOT);
    FillRect(dc.Dc(), &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(dc.At(0, 0), 0u);
    // A white fill leaves the alpha byte 0, as the device writes 32-bit pixels.
    FillRect(dc.Dc(), &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Raw is compared over all 32 bits, so this also checks the top byte.
    EXPECT_EQ(dc.Raw(0, 0), 0x00FFFFFFu);
}

TEST(FillRectTest, FrameRectDrawsTheBorderOnly) {
    DibDc dc(4, 3);
    RECT rect{0, 0, 4, 3};
    // The frame is one pixel wide and is painted with the brush, not the DC's pen. The two inner
    // pixels keep the black that the bitmap started with.
    FrameRect(dc.Dc(), &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(dc.Picture(kLegend),
              "WWWW\n"
              "W..W\n"
              "WWWW\n");
}

}  // namespace
