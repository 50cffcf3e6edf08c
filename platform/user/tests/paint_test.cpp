// Painting: update regions and WM_PAINT, erasing, validation, what moves and hides expose, and
// the pixels a paint DC may touch on the top level's surface (children and siblings clip).
#include "user_test_support.h"

#include "panel_link.h"
#include "rect_region.h"

#include "user/window_surface.h"

namespace nemar::user::testing {
namespace {

// Drives painting from the message queue and checks its two results: the rectangles that paint
// handlers are given, and the pixels left on the top-level window's surface. A typical test
// creates a window with FillOnPaint as its handler, pumps the queue for the first paint, clears
// what was recorded, then invalidates, moves or shows something and pumps again. Without the first
// pump and the clearing, the initial full paint would mix with the one under test. Children draw
// on their top-level window's surface, so their pixels are read through the parent, in its
// coordinates.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
// A COLORREF keeps red in its lowest byte, a surface pixel in bits 16 to 23: RGB(255, 0, 0) is
// 0x0000FF as a number but 0xFF0000 on the surface. Comparing a pixel with kRed would therefore
// match blue.
constexpr std::uint32_t kRedPixel = 0xFF0000;
constexpr std::uint32_t kBluePixel = 0x0000FF;
constexpr std::uint32_t kWhitePixel = 0xFFFFFF;

// The colour of a surface pixel of a top-level window, from its surface.
std::uint32_t PixelAt(HWND topLevel, int x, int y) {
    WindowSurfaceView view;
    // The value returned on failure has its top byte set. Pixels are masked to 24 bits, so it can
    // equal none of the expected colours.
    if (!AcquireWindowSurface(topLevel, SurfaceArea::Window, &view) || !view.bits)
        return 0xDEADBEEF;
    // The stride is in bytes and the pixels are 32 bits wide, hence the division: with 400 bytes a
    // row, pixel (5, 2) is at index 2 * 100 + 5 = 205.
    return view.bits[y * (view.strideBytes / 4) + x] & 0xFFFFFF;
}

// A paint handler that fills the whole client area (the DC clips) with a colour.
RecordingClass::Handler FillOnPaint(COLORREF color, std::vector<RECT>* painted = nullptr) {
    // The handler keeps the bare pointer `painted`, so the caller's vector must live as long as
    // the window can still paint.
    return [color, painted](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region. A handler that skipped it would be sent
        // WM_PAINT again and again.
        HDC dc = BeginPaint(hwnd, &ps);
        if (painted)
            painted->push_back(ps.rcPaint);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    };
}

TEST(Paint, InvalidationGivesOnePaintWithTheBoundsOfTheUpdate) {
    RecordingClass cls(u"PaintBounds", 0, true);
    std::vector<RECT> painted;
    cls.SetHandler(FillOnPaint(kRed, &painted));
    HWND hwnd = cls.Create(u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
    PumpMessages();
    ASSERT_EQ(painted.size(), 1u);  // shown: everything once
    EXPECT_TRUE(EqualRect(&painted[0], std::array<RECT, 1>{RECT{0, 0, 100, 80}}.data()));

    struct Case {
        const char* what;
        std::vector<RECT> invalid;
        RECT expected;
    };
    // The expected value is the bounding box of the update, not a list of its parts: {10, 10, 20,
    // 20} and {50, 40, 60, 70} give {10, 10, 60, 70}. In the last case the client size of 100 by
    // 80 cuts 200, 200 down to 100, 80.
    const Case kCases[] = {
        {"one rectangle", {{10, 10, 20, 20}}, {10, 10, 20, 20}},
        {"two merge into one paint", {{10, 10, 20, 20}, {50, 40, 60, 70}}, {10, 10, 60, 70}},
        {"clipped to the client area", {{90, 70, 200, 200}}, {90, 70, 100, 80}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        painted.clear();
        // Nothing is pumped between the invalidations, so they gather in one update region and
        // lead to a single WM_PAINT.
        for (const RECT& r : c.invalid)
            InvalidateRect(hwnd, &r, FALSE);
        PumpMessages();
        ASSERT_EQ(painted.size(), 1u);
        EXPECT_TRUE(EqualRect(&painted[0], &c.expected));
    }
    painted.clear();
    // A rectangle wholly outside the client area adds nothing, and validating everything before
    // the pump takes back the full invalidation, so no paint is left to deliver.
    RECT outside{200, 200, 300, 300};
    InvalidateRect(hwnd, &outside, FALSE);
    InvalidateRect(hwnd, nullptr, FALSE);
    ValidateRect(hwnd, nullptr);
    PumpMessages();
    EXPECT_TRUE(painted.empty());
    DestroyWindow(hwnd);
}

TEST(Paint, EraseFillsTheClassBrushOnlyWhenAskedFor) {
    RecordingClass cls(u"PaintErase", 0, true,
                       reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    bool erasedBeforePaint = false;
    cls.SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        // Looked at right after BeginPaint, which has the background erased: fErase is then FALSE
        // and the class brush is already on the surface, before the handler could draw.
        erasedBeforePaint = !ps.fErase && PixelAt(hwnd, 5, 5) == kWhitePixel;
        EndPaint(hwnd, &ps);
        return 0;
    });
    HWND hwnd = cls.Create(u"", WS_POPUP | WS_VISIBLE, 0, 0, 30, 30);
    PumpMessages();
    EXPECT_TRUE(erasedBeforePaint);
    // Red pixels stay where an invalidation without erase is painted by a handler that draws
    // nothing; with erase they become the class brush.
    HDC dc = GetDC(hwnd);
    RECT all{0, 0, 30, 30};
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(dc, &all, red);
    DeleteObject(red);
    ReleaseDC(hwnd, dc);
    // The first paint erased the background as well; its WM_ERASEBKGND must not enter the count
    // below.
    cls.log().Clear();
    InvalidateRect(hwnd, nullptr, FALSE);
    PumpMessages();
    EXPECT_EQ(PixelAt(hwnd, 5, 5), kRedPixel);
    auto messages = cls.log().Messages(hwnd);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_ERASEBKGND), 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    PumpMessages();
    // The paint handler draws nothing, so white here can come only from the erase.
    EXPECT_EQ(PixelAt(hwnd, 5, 5), kWhitePixel);
    DestroyWindow(hwnd);
}

TEST(Paint, HiddenWindowsDoNotPaintAndShowingPaintsAll) {
    RecordingClass cls(u"PaintHidden", 0, true);
    std::vector<RECT> painted;
    cls.SetHandler(FillOnPaint(kRed, &painted));
    HWND hwnd = cls.Create(u"", WS_POPUP, 0, 0, 40, 40);
    // The window was created without WS_VISIBLE, so even an explicit invalidation yields no
    // WM_PAINT until it is shown.
    InvalidateRect(hwnd, nullptr, TRUE);
    PumpMessages();
    EXPECT_TRUE(painted.empty());
    ShowWindow(hwnd, SW_SHOW);
    PumpMessages();
    ASSERT_EQ(painted.size(), 1u);
    RECT all{0, 0, 40, 40};
    EXPECT_TRUE(EqualRect(&painted[0], &all));
    DestroyWindow(hwnd);
}

// The parent's paint DC does not reach a visible child; a sibling above clips the one below.
TEST(Paint, ChildrenAndSiblingsClipEachOther) {
    RecordingClass parentClass(u"PaintParent");
    parentClass.SetHandler(FillOnPaint(kRed));
    HWND parent = parentClass.Create(u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    PumpMessages();
    WindowSurfaceView view;
    ASSERT_TRUE(AcquireWindowSurface(parent, SurfaceArea::Client, &view));
    // The parent has no children yet, so nothing cuts its client area into several rectangles.
    ASSERT_EQ(view.clip.size(), 1u);

    RecordingClass childClass(u"PaintChild");
    childClass.SetHandler(FillOnPaint(kBlue));
    HWND below = childClass.Create(u"", WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, parent, 1);
    HWND above = childClass.Create(u"", WS_CHILD | WS_VISIBLE, 30, 30, 40, 40, parent, 2);
    PumpMessages();
    // Paints the parent once more after its children. If its DC were not clipped, the red fill
    // would now cover the blue.
    InvalidateRect(parent, nullptr, FALSE);
    PumpMessages();
    struct Probe {
        int x, y;
        std::uint32_t pixel;
    };
    // The children cover 10 to 49 and 30 to 69 in both directions. (45, 45) lies in their overlap,
    // (69, 69) is the last pixel of the upper one, and (70, 70) is already the parent's, since
    // right and bottom edges are exclusive.
    const Probe kProbes[] = {{5, 5, kRedPixel}, {15, 15, kBluePixel}, {45, 45, kBluePixel},
                             {80, 80, kRedPixel}, {69, 69, kBluePixel}, {70, 70, kRedPixel}};
    for (const Probe& p : kProbes) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(PixelAt(parent, p.x, p.y), p.pixel);
    }
    // What the lower child may draw: its rectangle less the one above it.
    ASSERT_TRUE(AcquireWindowSurface(below, SurfaceArea::Client, &view));
    // The upper child takes the corner from (30, 30) to (50, 50), in the parent's coordinates, out
    // of the lower one. The L shape that is left needs more than one rectangle, so the clip list
    // is gathered into a region before points are tested.
    RectRegion visible;
    for (const RECT& r : view.clip)
        visible.Add(r);
    EXPECT_TRUE(visible.Contains({15, 15}));
    EXPECT_FALSE(visible.Contains({35, 35}));
    EXPECT_FALSE(visible.Contains({55, 15}));
    ASSERT_TRUE(AcquireWindowSurface(above, SurfaceArea::Client, &view));
    EXPECT_EQ(view.clip.size(), 1u);  // nothing above the top sibling
    DestroyWindow(parent);
}

// Moving a child repaints what it uncovered in the parent, and the child where it now is.
TEST(Paint, MovingAChildExposesTheParent) {
    RecordingClass parentClass(u"PaintMoveParent");
    std::vector<RECT> parentPaints;
    parentClass.SetHandler(FillOnPaint(kRed, &parentPaints));
    HWND parent = parentClass.Create(u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    RecordingClass childClass(u"PaintMoveChild");
    childClass.SetHandler(FillOnPaint(kBlue));
    HWND child = childClass.Create(u"", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent, 1);
    PumpMessages();
    parentPaints.clear();
    MoveWindow(child, 50, 50, 20, 20, TRUE);
    PumpMessages();
    ASSERT_FALSE(parentPaints.empty());
    RECT old{0, 0, 20, 20};
    // Only the last paint is compared, so earlier ones would be allowed. Its bounds are the place
    // the child left, not the whole parent.
    EXPECT_TRUE(EqualRect(&parentPaints.back(), &old));
    EXPECT_EQ(PixelAt(parent, 5, 5), kRedPixel);
    EXPECT_EQ(PixelAt(parent, 55, 55), kBluePixel);
    DestroyWindow(parent);
}

TEST(Paint, InvalidateRgnPaintsOnlyTheRegion) {
    RecordingClass cls(u"PaintRegion");
    HWND hwnd = cls.Create(u"", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60);
    PumpMessages();
    HDC dc = GetDC(hwnd);
    // Blue is laid over the whole client area outside of any paint, so that pixels the later paint
    // may not touch can be told from the red ones.
    RECT all{0, 0, 60, 60};
    HBRUSH blue = CreateSolidBrush(kBlue);
    FillRect(dc, &all, blue);
    DeleteObject(blue);
    ReleaseDC(hwnd, dc);
    // This handler fills the entire client area, so only the clipping of the paint DC can keep the
    // hole blue.
    cls.SetHandler(FillOnPaint(kRed));
    // Everything except a hole in the middle, as a program that keeps one area untouched.
    HRGN region = CreateRectRgn(0, 0, 60, 60);
    HRGN hole = CreateRectRgn(20, 20, 40, 40);
    CombineRgn(region, region, hole, RGN_DIFF);
    ASSERT_TRUE(InvalidateRgn(hwnd, region, FALSE));
    PumpMessages();
    EXPECT_EQ(PixelAt(hwnd, 5, 5), kRedPixel);
    EXPECT_EQ(PixelAt(hwnd, 30, 30), kBluePixel);
    EXPECT_EQ(PixelAt(hwnd, 50, 50), kRedPixel);
    // InvalidateRgn does not take over the region handle, so both regions are still the caller's
    // to delete.
    DeleteObject(region);
    DeleteObject(hole);
    SetLastError(0);
    EXPECT_FALSE(InvalidateRgn(hwnd, reinterpret_cast<HRGN>(std::uintptr_t{0x1234}), FALSE));
    DestroyWindow(hwnd);
}

TEST(Paint, UpdateWindowPaintsAtOnceAndReportsDamage) {
    std::vector<std::pair<HWND, RECT>> damage;
    SetDamageSink([&](HWND top, const std::vector<RECT>& rects) {
        // One report may hold several rectangles; they are stored singly, each with its top-level
        // window.
        for (const RECT& r : rects)
            damage.emplace_back(top, r);
    });
    RecordingClass cls(u"PaintUpdateNow");
    std::vector<RECT> painted;
    cls.SetHandler(FillOnPaint(kRed, &painted));
    HWND hwnd = cls.Create(u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    PumpMessages();  // the first paint, of everything
    painted.clear();
    damage.clear();
    RECT part{10, 10, 20, 30};
    InvalidateRect(hwnd, &part, FALSE);
    // UpdateWindow sends WM_PAINT straight to the window procedure and returns after it is
    // handled, which is why `painted` is already filled on the next line.
    UpdateWindow(hwnd);  // no message loop in between
    ASSERT_EQ(painted.size(), 1u);
    ASSERT_FALSE(damage.empty());
    EXPECT_EQ(damage.back().first, hwnd);
    // The handler filled all 50 by 50 pixels, but the reported damage is the clipped part that
    // could change, {10, 10, 20, 30}.
    EXPECT_TRUE(EqualRect(&damage.back().second, &part));
    // The sink captured the local `damage` by reference, so it is replaced with an empty one while
    // that vector still exists.
    SetDamageSink({});
    DestroyWindow(hwnd);
}

}  // namespace
}  // namespace nemar::user::testing
