// Window DCs draw into the top-level window's surface: a child's DC at the child's place and
// clipped to it, a DC kept while its window moves, a DC of a window that is gone.
#include "user/window_surface.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks where drawing on window DCs ends up by filling with red and then reading the top-level
// window's surface. The fixture makes a borderless 40 by 30 window with a 10 by 8 child at (5, 6)
// for each test. The surface is turned into lines of text, from which a bounding box of the red
// part is worked out. Tests draw through a DC first and read the surface afterwards, and the last
// one covers the screen DC and compatible bitmaps.
constexpr std::uint32_t kRed = 0x00FF0000;

class WindowDcTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"GdiWindowDcTest";
        // The result is not checked because the class may still be registered from an earlier
        // test; the window creation below shows whether it is usable.
        RegisterClassW(&wc);
        // WS_POPUP gives no caption or border, so client coordinates and surface coordinates are
        // the same and the expected numbers need no offset.
        m_top = CreateWindowExW(0, u"GdiWindowDcTest", u"top", WS_POPUP | WS_VISIBLE, 10, 20, 40,
                                30, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_top, nullptr);
        m_child = CreateWindowExW(0, u"GdiWindowDcTest", u"child", WS_CHILD | WS_VISIBLE, 5, 6,
                                  10, 8, m_top, nullptr, nullptr, nullptr);
        ASSERT_NE(m_child, nullptr);
    }
    void TearDown() override {
        // A test may have destroyed the window itself. Destroying the top window takes its child
        // along, so the child needs no step of its own.
        if (IsWindow(m_top))
            DestroyWindow(m_top);
    }
    // The top-level surface as text: '#' for red pixels, '.' for others.
    std::string Surface() {
        nemar::user::WindowSurfaceView view;
        EXPECT_TRUE(nemar::user::AcquireWindowSurface(m_top, nemar::user::SurfaceArea::Window,
                                                      &view));
        std::string out;
        for (int y = 0; y < view.height; ++y) {
            // The stride is in bytes, so the row address is worked out on a byte pointer before it
            // is read as pixels.
            auto* row = reinterpret_cast<const std::uint32_t*>(
                reinterpret_cast<const std::uint8_t*>(view.bits) + y * view.strideBytes);
            for (int x = 0; x < view.width; ++x)
                out += (row[x] & 0xFFFFFF) == kRed ? '#' : '.';
            out += '\n';
        }
        return out;
    }
    // The red part of the surface: its bounding box.
    RECT RedBox() {
        std::string s = Surface();
        // The start values lie outside the 40 by 30 surface. With no red at all the box stays
        // inverted, with left 1000 and right -1.
        RECT box{1000, 1000, -1, -1};
        int x = 0, y = 0;
        for (char c : s) {
            if (c == '\n') {
                ++y;
                x = 0;
                continue;
            }
            if (c == '#') {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
            ++x;
        }
        return box;
    }

    HWND m_top = nullptr;
    HWND m_child = nullptr;
};

TEST_F(WindowDcTest, ChildDrawsAtItsPlaceClippedToItself) {
    HDC dc = GetDC(m_child);
    ASSERT_NE(dc, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Larger than the child on each side, negative coordinates included, so the clipping alone
    // decides what is painted.
    RECT everything{-100, -100, 100, 100};
    EXPECT_EQ(FillRect(dc, &everything, red), 1);
    RECT box{};
    // The clip box is given in the child's own coordinates, hence 0 to 10 and 0 to 8 and not the
    // place in the parent.
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 8);
    EXPECT_EQ(ReleaseDC(m_child, dc), 1);
    EXPECT_EQ(ReleaseDC(m_child, dc), 0);  // released already
    DeleteObject(red);
    RECT drawn = RedBox();
    // The child's origin (5, 6) plus its size of 10 by 8 gives the exclusive edges 15 and 14.
    EXPECT_EQ(drawn.left, 5);
    EXPECT_EQ(drawn.top, 6);
    EXPECT_EQ(drawn.right, 15);
    EXPECT_EQ(drawn.bottom, 14);
}

TEST_F(WindowDcTest, ParentDcLeavesTheChildAlone) {
    HDC dc = GetDC(m_top);
    ASSERT_NE(dc, nullptr);
    RECT all{0, 0, 40, 30};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, red);
    ReleaseDC(m_top, dc);
    DeleteObject(red);
    std::string surface = Surface();
    EXPECT_EQ(surface[0], '#');
    // Row 7, column 6: 7 * 41 + 6 = 293. The child covers columns 5 to 14 and rows 6 to 13. It is
    // left out although the parent was created without WS_CLIPCHILDREN.
    EXPECT_EQ(surface[7 * 41 + 6], '.');  // inside the child (rows are 40 wide plus '\n')
}

TEST_F(WindowDcTest, AKeptDcFollowsItsWindow) {
    HDC dc = GetDC(m_child);  // kept across the move, as programs keep theirs
    ASSERT_TRUE(MoveWindow(m_child, 20, 2, 10, 8, FALSE));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // One pixel at the child's origin is enough to tell the new place (20, 2) from the old one (5,
    // 6).
    RECT one{0, 0, 1, 1};
    FillRect(dc, &one, red);
    RECT drawn = RedBox();
    EXPECT_EQ(drawn.left, 20);
    EXPECT_EQ(drawn.top, 2);
    EXPECT_EQ(drawn.right, 21);
    // After the window is gone the DC draws nowhere, and says nothing is visible.
    DestroyWindow(m_child);
    // Filling still reports success, so a program holding such a DC sees no error.
    EXPECT_EQ(FillRect(dc, &one, red), 1);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    ReleaseDC(nullptr, dc);
    DeleteObject(red);
}

TEST_F(WindowDcTest, ScreenDcAndCompatibleObjects) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 800);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 480);
    HDC window = GetDC(m_top);
    HBITMAP bitmap = CreateCompatibleBitmap(window, 4, 4);
    // The bitmap does not depend on the DC it was modelled on, so the DC can be released before
    // the bitmap is inspected.
    ReleaseDC(m_top, window);
    BITMAP bm{};
    GetObjectW(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    DeleteObject(bitmap);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    SetLastError(0);
    // An arbitrary value that belongs to no window must give no DC and set the error, unlike the
    // null handle, which means the screen.
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x7777)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
