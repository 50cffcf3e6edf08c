/*
 * Checks the drawing helpers on real windows, device contexts and bitmaps, reading the results
 * back as bitmap sizes, raw pixels and GetPixel colours. The geometry test needs none of these and
 * works on plain rectangles.
 */
#include "device/drawing_helpers.h"

#include <gtest/gtest.h>

namespace {

HWND MakeWindow(int width, int height) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"DrawingHelpersTest";
    // The result is ignored: registering the class again fails, but the window can still be
    // created from the first registration.
    RegisterClassW(&wc);
    // WS_POPUP has no border or caption, so the client area is the full size asked for.
    return CreateWindowExW(0, u"DrawingHelpersTest", u"", WS_POPUP, 0, 0, width, height, nullptr,
                           nullptr, nullptr, nullptr);
}

TEST(DrawingHelpersTest, BackBuffersMatchTheWindow) {
    HWND window = MakeWindow(120, 80);
    BackBuffer buffer;
    CreateBackBuffer(window, &buffer);
    ASSERT_NE(buffer.memoryDC, nullptr);
    BITMAP info{};
    GetObjectW(buffer.bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 120);
    EXPECT_EQ(info.bmHeight, 80);
    ReleaseBackBuffer(&buffer);
    EXPECT_EQ(buffer.memoryDC, nullptr);

    DIBBackBuffer dib;
    ASSERT_TRUE(CreateDIBBackBuffer(&dib, window, 0, 0, 40, 20, TRUE, RGB(255, 0, 0), TRUE));
    ASSERT_NE(dib.pixels, nullptr);
    const WORD* first = static_cast<const WORD*>(dib.pixels);
    // Pure red in 16-bit 5-6-5 form. Rows of 40 pixels take 80 bytes, a multiple of 4, so there is
    // no padding and index 799 is the last pixel.
    EXPECT_EQ(first[0], 0xF800);
    EXPECT_EQ(first[40 * 20 - 1], 0xF800);
    ReleaseDIBBackBuffer(&dib);
    EXPECT_EQ(dib.windowDC, nullptr);
    EXPECT_FALSE(CreateDIBBackBuffer(&dib, nullptr, 0, 0, 4, 4, FALSE, 0, FALSE));
    DestroyWindow(window);
}

TEST(DrawingHelpersTest, TransparentBlitLeavesTheKeyOut) {
    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HDC dest = CreateCompatibleDC(screen);
    HBITMAP sourceBitmap = CreateCompatibleBitmap(screen, 2, 1);
    HBITMAP destBitmap = CreateCompatibleBitmap(screen, 2, 1);
    ReleaseDC(nullptr, screen);
    SelectObject(source, sourceBitmap);
    SelectObject(dest, destBitmap);
    SetPixel(source, 0, 0, kTransparentKey);
    SetPixel(source, 1, 0, RGB(0, 0, 255));
    RECT all{0, 0, 2, 1};
    FillRectColor(dest, &all, FALSE, 0, RGB(255, 255, 255));

    DrawTransparent(dest, sourceBitmap, 0, 0, 2, 1, 0, 0, 2, 1);
    EXPECT_EQ(GetPixel(dest, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dest, 1, 0), RGB(0, 0, 255));
    // The contexts go first, because a bitmap cannot be deleted while it is selected into one.
    DeleteDC(source);
    DeleteDC(dest);
    DeleteObject(sourceBitmap);
    DeleteObject(destBitmap);
}

TEST(DrawingHelpersTest, Geometry) {
    RECT r{10, 10, 20, 20};
    EXPECT_TRUE(RectOverlapsXYWH(&r, {15, 15, 10, 10}));
    EXPECT_FALSE(RectOverlapsXYWH(&r, {20, 10, 5, 5}));   // touching edges do not overlap
    EXPECT_FALSE(RectOverlapsXYWH(&r, {0, 0, 10, 10}));
    RECT made = RectFromXYWH({1, 2, 3, 4});
    EXPECT_EQ(made.right, 4);
    EXPECT_EQ(made.bottom, 6);
    // Given as edges, not as a size: the two rectangles share only the pixel at 19, 19.
    RECT other{19, 19, 30, 30};
    EXPECT_TRUE(RectsIntersect(&r, &other));
}

}  // namespace
