// GDI objects and DCs: stock objects, selection, deletion while selected, stale handles,
// GetObject for bitmaps and DIB sections, compatible bitmaps, saved DC states.
#include <nemar/testing/dib_dc.h>

using nemar::testing::DibDc;
using nemar::testing::DibInfo;
using nemar::testing::MakeInfo;

namespace {

TEST(StockObjectTest, BrushesAndPensHaveTheDeviceColours) {
    struct Case {
        int index;
        UINT style;
        COLORREF color;
    };
    const Case kBrushes[] = {
        {WHITE_BRUSH, BS_SOLID, RGB(255, 255, 255)}, {LTGRAY_BRUSH, BS_SOLID, RGB(192, 192, 192)},
        {GRAY_BRUSH, BS_SOLID, RGB(128, 128, 128)},  {DKGRAY_BRUSH, BS_SOLID, RGB(64, 64, 64)},
        {BLACK_BRUSH, BS_SOLID, RGB(0, 0, 0)},       {NULL_BRUSH, BS_NULL, 0},
    };
    for (const Case& c : kBrushes) {
        SCOPED_TRACE(c.index);
        LOGBRUSH brush{};
        // GetObject returns the number of bytes it wrote, so comparing with the structure's size
        // proves that it was filled whole.
        ASSERT_EQ(GetObject(GetStockObject(c.index), sizeof brush, &brush),
                  static_cast<int>(sizeof brush));
        EXPECT_EQ(brush.lbStyle, c.style);
        EXPECT_EQ(brush.lbColor, c.color);
        EXPECT_EQ(GetObjectType(GetStockObject(c.index)), static_cast<DWORD>(OBJ_BRUSH));
    }
    LOGPEN pen{};
    ASSERT_EQ(GetObject(GetStockObject(NULL_PEN), sizeof pen, &pen), static_cast<int>(sizeof pen));
    EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_NULL));
    EXPECT_EQ(GetStockObject(9), nullptr);  // no stock object has this index
    EXPECT_EQ(GetStockObject(-1), nullptr);
}

TEST(StockObjectTest, DeletingAStockObjectLeavesItUsable) {
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    // Deleting a stock object reports success but has no effect, so code that deletes whatever
    // brush it was given does no harm to other users of the stock one.
    EXPECT_TRUE(DeleteObject(black));
    LOGBRUSH brush{};
    EXPECT_NE(GetObject(black, sizeof brush, &brush), 0);
}

TEST(SelectObjectTest, ReturnsThePreviousObjectOfEachKind) {
    DibDc dc(2, 2);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    // A new DC starts with the stock black pen and white brush, and these are what the first
    // selections return.
    EXPECT_EQ(SelectObject(dc.Dc(), pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc.Dc(), brush), GetStockObject(WHITE_BRUSH));
    // Both objects are taken out of the DC before they are deleted, so their handles die at once.
    // Deletion while still selected is the next test's subject.
    EXPECT_EQ(SelectObject(dc.Dc(), GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(SelectObject(dc.Dc(), GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_EQ(GetCurrentObject(dc.Dc(), OBJ_BITMAP), dc.Bitmap());
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    // The last error is cleared first, so the code read below must come from the failed selection
    // and not from an earlier call.
    SetLastError(0);
    EXPECT_EQ(SelectObject(dc.Dc(), brush), nullptr);  // deleted: the handle is dead
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(SelectObjectTest, ABrushDeletedWhileSelectedStillPaints) {
    DibDc dc(1, 1);
    HBRUSH brush = CreateSolidBrush(RGB(0x10, 0x20, 0x30));
    HGDIOBJ old = SelectObject(dc.Dc(), brush);
    // Deletion succeeds although the DC still uses the brush. The handle is dead for lookups from
    // here on, but the DC goes on painting with it until another brush is selected.
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(PatBlt(dc.Dc(), 0, 0, 1, 1, PATCOPY));
    // At gives 0xRRGGBB, so RGB(0x10, 0x20, 0x30) reads as 0x102030 rather than in COLORREF order.
    EXPECT_EQ(dc.At(0, 0), 0x102030u);
    EXPECT_EQ(SelectObject(dc.Dc(), old), brush);  // the old handle, no longer live
    EXPECT_EQ(GetObjectType(brush), 0u);
}

TEST(SelectObjectTest, ABitmapGoesIntoOneDcAtATime) {
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(first, bitmap);
    ASSERT_NE(old, nullptr);
    // The bitmap is still in the first DC, so the second DC refuses it. Selecting the old bitmap
    // back into the first is what frees it.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    SelectObject(first, old);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);  // free again
    DeleteDC(second);  // lets go of the bitmap
    EXPECT_NE(SelectObject(first, bitmap), nullptr);
    // Deleting the DC lets go of the bitmap it still holds, so the bitmap can then be deleted.
    DeleteDC(first);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(BitmapTest, GetObjectDescribesDibSections) {
    struct Case {
        const char* name;
        DibInfo info;
        WORD bitsPixel;
        LONG widthBytes;
        DWORD masks[3];
    };
    // Rows are padded to a multiple of 4 bytes: 33 pixels at 1 bit need 33 bits and take 8 bytes,
    // and 3 pixels at 24 bits need 9 bytes and take 12. The masks are zero for palette and 24-bit
    // formats. A 16-bit header without masks means 555.
    const Case kCases[] = {
        {"1", MakeInfo(33, 2, 1), 1, 8, {0, 0, 0}},
        {"4", MakeInfo(3, 2, 4), 4, 4, {0, 0, 0}},
        {"8", MakeInfo(5, 2, 8), 8, 8, {0, 0, 0}},
        {"565", MakeInfo(3, -2, 16, 0xF800, 0x07E0, 0x001F), 16, 8, {0xF800, 0x07E0, 0x001F}},
        {"555", MakeInfo(3, 2, 16), 16, 8, {0x7C00, 0x03E0, 0x001F}},
        {"24", MakeInfo(3, 2, 24), 24, 12, {0, 0, 0}},
        {"32", MakeInfo(3, 2, 32), 32, 12, {0xFF0000, 0xFF00, 0xFF}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        DibDc dc(c.info);
        DIBSECTION ds{};
        // The buffer size chooses the answer: a DIBSECTION's size gets the full description, a
        // BITMAP's size gets just that part, and a null buffer gets the size needed.
        ASSERT_EQ(GetObject(dc.Bitmap(), sizeof ds, &ds), static_cast<int>(sizeof ds));
        EXPECT_EQ(ds.dsBm.bmWidth, c.info.header.biWidth);
        // bmHeight is positive even for the top-down 565 case, whose header says -2. The sign
        // survives in dsBmih.biHeight alone.
        EXPECT_EQ(ds.dsBm.bmHeight, 2);
        EXPECT_EQ(ds.dsBm.bmBitsPixel, c.bitsPixel);
        EXPECT_EQ(ds.dsBm.bmWidthBytes, c.widthBytes);
        EXPECT_EQ(ds.dsBm.bmBits, dc.Bits());
        EXPECT_EQ(ds.dsBmih.biHeight, c.info.header.biHeight);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ds.dsBitfields[i], c.masks[i]);
        BITMAP bm{};
        EXPECT_EQ(GetObject(dc.Bitmap(), sizeof bm, &bm), static_cast<int>(sizeof bm));
        EXPECT_EQ(GetObject(dc.Bitmap(), 0, nullptr), static_cast<int>(sizeof(DIBSECTION)));
    }
}

TEST(BitmapTest, BottomUpBitsStartWithTheBottomRow) {
    DibDc dc(MakeInfo(2, 2, 32));
    // A positive height means bottom-up, so the first pixel in memory is (0, 1), the left end of
    // the last row. The mask below drops the unused top byte.
    SetPixel(dc.Dc(), 0, 1, RGB(0x11, 0x22, 0x33));  // bottom-left
    EXPECT_EQ(dc.Pixels32()[0] & 0xFFFFFF, 0x112233u);
}

TEST(BitmapTest, BadDibHeadersAreRefused) {
    struct Case {
        const char* name;
        DibInfo info;
    };
    DibInfo rle = MakeInfo(4, 4, 8);
    rle.header.biCompression = BI_RLE8;
    DibInfo planes = MakeInfo(4, 4, 32);
    // The size field is shorter than a BITMAPINFOHEADER, which takes 40 bytes.
    planes.header.biSize = 12;
    // The red mask has bits 15 to 12 and 3 to 0 set with a hole between them; a channel's bits
    // must be contiguous.
    DibInfo gapMask = MakeInfo(4, 4, 16, 0xF00F, 0x0F0, 0x000);
    // The huge case would need 100000 x 100000 x 4 = 40,000,000,000 bytes, more than a 32-bit size
    // can hold, so a size calculation that wraps round could let it through.
    const Case kCases[] = {
        {"zero width", MakeInfo(0, 4, 32)},
        {"zero height", MakeInfo(4, 0, 32)},
        {"huge", MakeInfo(100000, 100000, 32)},
        {"bit count 7", MakeInfo(4, 4, 7)},
        {"RLE", rle},
        {"short header", planes},
        {"broken mask", gapMask},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        DibInfo info = c.info;
        // The pointer starts out non-null, so finding null afterwards shows that the failing call
        // cleared it.
        void* bits = reinterpret_cast<void*>(1);
        SetLastError(0);
        EXPECT_EQ(CreateDIBSection(nullptr, info.Get(), DIB_RGB_COLORS, &bits, nullptr, 0),
                  nullptr);
        EXPECT_EQ(bits, nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

TEST(BitmapTest, CompatibleBitmapFollowsTheDc) {
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(memory, 8, 8);
    BITMAP bm{};
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);  // a fresh memory DC holds the 1x1 monochrome bitmap
    // A compatible bitmap is not a DIB section, so GetObject gives no address for its bits.
    EXPECT_EQ(bm.bmBits, nullptr);

    HDC window = GetDC(nullptr);
    HBITMAP color = CreateCompatibleBitmap(window, 800, 480);
    GetObject(color, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidth, 800);
    EXPECT_EQ(ReleaseDC(nullptr, window), 1);

    // The format follows the bitmap selected in the DC, not the DC itself: the same memory DC that
    // gave 1 bit per pixel above gives 32 once the colour bitmap is in it.
    HGDIOBJ old = SelectObject(memory, color);
    HBITMAP likeColor = CreateCompatibleBitmap(memory, 2, 2);
    GetObject(likeColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);

    // The colour bitmap is taken out of the DC before it is deleted.
    SelectObject(memory, old);
    DeleteObject(likeColor);
    DeleteObject(color);
    DeleteObject(mono);
    DeleteDC(memory);
}

TEST(BitmapTest, CreateBitmapReadsRowsPaddedToSixteenBits) {
    // 3 pixels of 565 = 6 bytes a row, no padding at 16 bits; two rows.
    const std::uint16_t pixels[6] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0xF800};
    // Rows run from the top down, so pixel (x, y) is pixels[y * 3 + x]: (0, 1) is pixels[3],
    // white, and (2, 1) is pixels[5], red.
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 16, pixels);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 0, 0));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_EQ(CreateBitmap(2, 2, 2, 16, nullptr), nullptr);  // one plane only
}

TEST(SaveDcTest, RestoresColoursObjectsAndClip) {
    DibDc dc(4, 4);
    SetTextColor(dc.Dc(), RGB(1, 1, 1));
    // SaveDC returns the depth of the saved state, and the first one is 1.
    int saved = SaveDC(dc.Dc());
    EXPECT_EQ(saved, 1);
    SetTextColor(dc.Dc(), RGB(2, 2, 2));
    SelectObject(dc.Dc(), GetStockObject(BLACK_BRUSH));
    IntersectClipRect(dc.Dc(), 0, 0, 1, 1);
    // A negative number counts back from the latest save, so -1 restores that one and removes it
    // from the stack.
    EXPECT_TRUE(RestoreDC(dc.Dc(), -1));
    EXPECT_EQ(GetTextColor(dc.Dc()), RGB(1, 1, 1));
    EXPECT_EQ(GetCurrentObject(dc.Dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    RECT box{};
    // The clip had been cut to one pixel; a right edge of 4 shows that the whole bitmap can be
    // drawn on again.
    EXPECT_EQ(GetClipBox(dc.Dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 4);
    EXPECT_FALSE(RestoreDC(dc.Dc(), 1));  // nothing saved any more
}

TEST(DcTest, StateSettersReturnThePreviousValue) {
    DibDc dc(1, 1);
    EXPECT_EQ(SetBkMode(dc.Dc(), TRANSPARENT), OPAQUE);
    EXPECT_EQ(GetBkMode(dc.Dc()), TRANSPARENT);
    // A value that is not a mode is refused with 0, which no valid mode uses. SetROP2 below does
    // the same.
    EXPECT_EQ(SetBkMode(dc.Dc(), 7), 0);
    EXPECT_EQ(SetBkColor(dc.Dc(), RGB(9, 9, 9)), RGB(255, 255, 255));
    EXPECT_EQ(SetROP2(dc.Dc(), R2_XORPEN), R2_COPYPEN);
    EXPECT_EQ(SetROP2(dc.Dc(), 0), 0);
    EXPECT_EQ(SetStretchBltMode(dc.Dc(), COLORONCOLOR), BLACKONWHITE);
    // For a handle that is no DC the answer is CLR_INVALID. Zero would not do as a failure value
    // here, because it is black.
    EXPECT_EQ(SetTextColor(reinterpret_cast<HDC>(0x80000004), 0), CLR_INVALID);
    EXPECT_EQ(GetDeviceCaps(dc.Dc(), BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc.Dc(), LOGPIXELSY), 96);
    EXPECT_FALSE(DeleteObject(dc.Dc()));  // a DC is deleted with DeleteDC
}

}  // namespace
