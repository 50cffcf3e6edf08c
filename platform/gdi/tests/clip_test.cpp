// Regions and clipping: CombineRgn's modes, the DC's clip region built from regions and
// rectangles, GetClipBox, the viewport origin, and drawing that stays inside the clip.
#include <nemar/testing/dib_dc.h>

using nemar::testing::DibDc;

namespace {

TEST(RegionTest, CombineModes) {
    struct Case {
        const char* name;
        int mode;
        int complexity;
        RECT box;
        bool containsMiddle;  // (3, 3), inside both rectangles
    };
    // The squares cover 0 to 3 and 2 to 5 on both axes. OR, XOR and DIFF leave shapes that are not
    // one rectangle, hence COMPLEXREGION, and the box is then only their bounds. COPY ignores the
    // second region.
    const Case kCases[] = {
        {"AND", RGN_AND, SIMPLEREGION, {2, 2, 4, 4}, true},
        {"OR", RGN_OR, COMPLEXREGION, {0, 0, 6, 6}, true},
        {"XOR", RGN_XOR, COMPLEXREGION, {0, 0, 6, 6}, false},
        {"DIFF", RGN_DIFF, COMPLEXREGION, {0, 0, 4, 4}, false},
        {"COPY", RGN_COPY, SIMPLEREGION, {0, 0, 4, 4}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        HRGN a = CreateRectRgn(0, 0, 4, 4);
        HRGN b = CreateRectRgn(2, 2, 6, 6);
        // CombineRgn needs an existing region to write to; its empty starting shape is replaced by
        // the result.
        HRGN out = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.complexity);
        RECT box{};
        EXPECT_EQ(GetRgnBox(out, &box), c.complexity);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
        EXPECT_EQ(PtInRegion(out, 3, 3), c.containsMiddle ? TRUE : FALSE);
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(out);
    }
}

TEST(RegionTest, DestinationMayBeASourceAndEmptyRegionsReportNull) {
    HRGN a = CreateRectRgn(0, 0, 4, 4);
    // The squares meet only at the corner (4, 4). Right and bottom edges are exclusive, so they
    // share no pixel and the AND is empty.
    HRGN b = CreateRectRgn(4, 4, 8, 8);
    EXPECT_EQ(CombineRgn(a, a, b, RGN_AND), NULLREGION);
    // The box starts with ones, so the zero checked below must have been written by GetRgnBox.
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(GetRgnBox(a, &box), NULLREGION);
    EXPECT_EQ(box.right, 0);
    // RGN_COPY uses the first source alone, so null is accepted as the second; RGN_AND with the
    // same null fails further down.
    EXPECT_EQ(CombineRgn(a, b, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(a, b));
    EXPECT_EQ(OffsetRgn(a, -4, -4), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(a, 0, 0));
    EXPECT_FALSE(PtInRegion(a, 4, 4));  // right and bottom edges are outside
    EXPECT_EQ(CombineRgn(a, b, nullptr, RGN_AND), ERROR);
    // Mode 9 lies outside the range RGN_AND (1) to RGN_COPY (5).
    EXPECT_EQ(CombineRgn(a, a, b, 9), ERROR);
    // Corners given the wrong way round are put in order.
    HRGN flipped = CreateRectRgn(5, 5, 1, 1);
    EXPECT_TRUE(PtInRegion(flipped, 1, 1));
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(flipped);
}

TEST(ClipTest, DrawingStaysInsideTheClipRegion) {
    DibDc dc(6, 4, 0);
    HRGN region = CreateRectRgn(1, 1, 5, 3);
    EXPECT_EQ(SelectClipRgn(dc.Dc(), region), SIMPLEREGION);
    DeleteObject(region);  // the DC keeps its own copy
    // The excluded rectangle is the single pixel (2, 1), which shows as the gap in the first drawn
    // row.
    EXPECT_EQ(ExcludeClipRect(dc.Dc(), 2, 1, 3, 2), COMPLEXREGION);
    RECT all{0, 0, 6, 4};
    FillRect(dc.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(dc.Picture({{0, '.'}, {0xFFFFFF, '#'}}),
              "......\n"
              ".#.##.\n"
              ".####.\n"
              "......\n");
    RECT box{};
    // The box spans the whole clip and ignores the gap, so it still runs from 1 to 5.
    EXPECT_EQ(GetClipBox(dc.Dc(), &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 5);
    EXPECT_EQ(box.bottom, 3);
    // A null region removes the clip, and the box grows back to the bitmap's width of 6.
    EXPECT_EQ(SelectClipRgn(dc.Dc(), nullptr), SIMPLEREGION);
    EXPECT_EQ(GetClipBox(dc.Dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 6);
}

TEST(ClipTest, IntersectClipRectNarrowsAndGetClipRgnCopiesIt) {
    DibDc dc(8, 8);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc.Dc(), out), 0);  // no clip region yet
    EXPECT_EQ(IntersectClipRect(dc.Dc(), 2, 2, 6, 6), SIMPLEREGION);
    // Clips accumulate: 2 to 6 cut with 4 to 10 leaves 4 to 6, which the box confirms below.
    EXPECT_EQ(IntersectClipRect(dc.Dc(), 4, 4, 10, 10), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(dc.Dc(), out), 1);
    RECT box{};
    GetRgnBox(out, &box);
    EXPECT_EQ(box.left, 4);
    EXPECT_EQ(box.right, 6);
    // An empty intersection is kept as an empty clip and is not the same as having none, so the
    // SetPixel that follows is rejected.
    EXPECT_EQ(IntersectClipRect(dc.Dc(), 0, 0, 1, 1), NULLREGION);
    EXPECT_EQ(SetPixel(dc.Dc(), 0, 0, RGB(1, 1, 1)), CLR_INVALID);
    DeleteObject(out);
}

TEST(ClipTest, ViewportOriginMovesDrawingAndClip) {
    DibDc dc(4, 4, 0);
    POINT old{};
    EXPECT_TRUE(SetViewportOrgEx(dc.Dc(), 2, 1, &old));
    EXPECT_EQ(old.x, 0);
    IntersectClipRect(dc.Dc(), 0, 0, 1, 2);  // device (2, 1) - (3, 3)
    // With the origin at (2, 1) this spans device x -3 to 7 and y -4 to 6, more than the bitmap,
    // so the clip alone shapes the picture.
    RECT all{-5, -5, 5, 5};
    FillRect(dc.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(dc.Picture({{0, '.'}, {0xFFFFFF, '#'}}),
              "....\n"
              "..#.\n"
              "..#.\n"
              "....\n");
    RECT box{};
    // GetClipBox answers in logical coordinates: device left 2 minus origin 2 is 0, and device top
    // 1 minus 1 is 0.
    GetClipBox(dc.Dc(), &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 1);
    // Logical (0, 0) is device (2, 1), one of the two pixels painted white.
    EXPECT_EQ(GetPixel(dc.Dc(), 0, 0), RGB(255, 255, 255));
}

TEST(ClipTest, BlitsAreClipped) {
    DibDc source(4, 4, 0x00ABCDEF);
    DibDc dest(4, 4, 0);
    IntersectClipRect(dest.Dc(), 1, 1, 3, 3);
    // The stretch would fill the whole destination from a 2x2 part of the source; the clip cuts it
    // to the middle four pixels.
    StretchBlt(dest.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(dest.Picture({{0, '.'}, {0xABCDEF, '#'}}),
              "....\n"
              ".##.\n"
              ".##.\n"
              "....\n");
}

}  // namespace
