// The toolkit with a real window: invalidating one control by its id through groups and object
// tables, the WM_PAINT handlers with painting suspended and resumed, and the rectangle helpers.
#include "uikit/ui_toolkit.h"

#include "uikit_test_support.h"

namespace {

// Takes type and data before the geometry, unlike UICTRL, where visible comes second and type and
// data last; a record is visible unless the last argument says otherwise.
UICTRL Rec(DWORD id, UINT type, UIData data, int x, int y, int w, int h, BYTE visible = 1) {
    return UICTRL{id, visible, x, y, w, h, type, data};
}
// Each table must finish with this record: the walks stop only at type kUiEnd and are given no
// length.
const UICTRL kEnd{0, 1, 0, 0, 0, 0, kUiEnd, 0};

// An object whose own table InvalidateControl searches.
struct TableObject : IUIObject {
    UICTRL* table = nullptr;
    UICTRL* GetControls() override { return table; }
};

class UiWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window = uikit::testing::MakeRecordingWindow(u"screen", 300, 200);
        ASSERT_NE(m_window, nullptr);
        // A new visible window starts out invalid, which would blur the first TakeUpdate.
        ValidateRect(m_window, nullptr);
    }
    void TearDown() override { DestroyWindow(m_window); }

    // The invalid area of the window, then valid again; empty when nothing was invalidated.
    RECT TakeUpdate() {
        RECT r{};
        if (!GetUpdateRect(m_window, &r, FALSE))
            r = RECT{};
        // Invalid areas accumulate, so without this the next case would get the union of both
        // rectangles.
        ValidateRect(m_window, nullptr);
        return r;
    }

    nemar::testing::TempDeviceRoot m_root;
    HWND m_window = nullptr;
    CUIToolkit m_toolkit;
};

TEST_F(UiWindowTest, InvalidateControlFindsTheFirstRecordWithTheId) {
    UICTRL objectTable[] = {Rec(30, kUiColorFill, 0, 1, 2, 3, 4), kEnd};
    TableObject object;
    object.table = objectTable;
    UICTRL inner[] = {Rec(20, kUiColorFill, 0, 5, 6, 10, 10), kEnd};
    // Origins add up through the nesting: the inner record 20 lies at 10 + 100 + 5 = 115 and 20 +
    // 0 + 6 = 26, and its 10 x 10 size gives the right and bottom edges 125 and 36.
    UICTRL group[] = {Rec(0, kUiColorFill, 0, 1, 1, 4, 4), Rec(0, kUiGroup, inner, 100, 0, 0, 0),
                      Rec(10, kUiColorFill, 0, 2, 2, 8, 8), kEnd};
    UICTRL table[] = {
        Rec(0, kUiColorFill, 0, 0, 0, 300, 200),
        Rec(40, kUiGroup, group, 10, 20, 50, 50),
        Rec(0, kUiObject, &object, 200, 100, 50, 50),
        Rec(50, kUiColorFill, 0, 7, 8, 9, 10, 0),  // hidden, still found
        Rec(20, kUiColorFill, 0, 0, 0, 1, 1),      // a later record with an id found before
        kEnd,
    };
    struct Case {
        DWORD id;
        bool found;
        RECT rect;
    };
    const Case kCases[] = {
        {0, true, {0, 0, 300, 200}},       // id 0: the first record with id 0
        {40, true, {10, 20, 60, 70}},      // a group with the id is itself the hit
        {10, true, {12, 22, 20, 30}},      // after a nested group: the group's origin only
        {20, true, {115, 26, 125, 36}},    // two groups deep
        {30, true, {201, 102, 204, 106}},  // in the object's table
        {50, true, {7, 8, 16, 18}},       {99, false, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id);
        // Compares a BOOL with a bool, so a hit has to be exactly 1, not just nonzero.
        EXPECT_EQ(m_toolkit.InvalidateControl(m_window, table, c.id, FALSE), c.found);
        RECT r = TakeUpdate();
        EXPECT_EQ(r.left, c.rect.left);
        EXPECT_EQ(r.top, c.rect.top);
        EXPECT_EQ(r.right, c.rect.right);
        EXPECT_EQ(r.bottom, c.rect.bottom);
    }
    // The origin shifts the whole table: 5 + 10 + 2 = 17 and 6 + 20 + 2 = 28.
    XYWH origin{5, 6, 0, 0};
    EXPECT_TRUE(m_toolkit.InvalidateControl(m_window, table, 10, FALSE, &origin));
    RECT r = TakeUpdate();
    EXPECT_EQ(r.left, 17);
    EXPECT_EQ(r.top, 28);
}

UICTRL g_paintTable[] = {Rec(0, kUiColorFill, RGB(255, 0, 0), 0, 0, 300, 200), kEnd};
// PaintProc uses this without a null check, so it must be set before the window gets its first
// WM_PAINT.
CUIToolkit* g_paintToolkit = nullptr;

LRESULT CALLBACK PaintProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_PAINT)
        return g_paintToolkit->OnPaintIfEnabled(hwnd, wParam, lParam, g_paintTable);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(UiWindowTest, PaintingWaitsWhileSuspended) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PaintProc;
    wc.lpszClassName = u"UikitPaint";
    // The result is not checked because a failed registration shows up as a null window below; a
    // class left from an earlier run in the same process still serves.
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, u"UikitPaint", u"", WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    g_paintToolkit = &m_toolkit;
    auto pixel = [&] {
        HDC dc = GetDC(window);
        COLORREF c = GetPixel(dc, 150, 100);
        ReleaseDC(window, dc);
        return c;
    };
    // Drops the area left from creation, so the sampled pixel is one the toolkit has not painted.
    ValidateRect(window, nullptr);
    COLORREF before = pixel();
    // If the pixel were already red, the checks below could not tell a suspended paint from a
    // completed one.
    ASSERT_NE(before, RGB(255, 0, 0));

    m_toolkit.paintSuspended = 1;
    InvalidateRect(window, nullptr, FALSE);
    // UpdateWindow sends WM_PAINT straight to the procedure, so the test needs no message loop.
    // While suspended, the handler returns without BeginPaint, which leaves the area invalid.
    UpdateWindow(window);
    EXPECT_EQ(pixel(), before);
    RECT pending;
    EXPECT_TRUE(GetUpdateRect(window, &pending, FALSE));  // the area waits for the next paint

    m_toolkit.paintSuspended = 0;
    // Nothing is invalidated again: WM_PAINT arrives only because the suspended one left its area
    // pending.
    UpdateWindow(window);
    EXPECT_EQ(pixel(), RGB(255, 0, 0));
    EXPECT_FALSE(GetUpdateRect(window, &pending, FALSE));
    DestroyWindow(window);
    g_paintToolkit = nullptr;
}

TEST(UiGeometryTest, PointsAndRectangles) {
    XYWH box;
    EXPECT_EQ(CUIToolkit::MakeRect(&box, 10, 20, 30, 40), 1);
    struct PointCase {
        int x, y;
        BOOL inside;
    };
    // The box covers x 10 to 39 and y 20 to 59, so 39 = 10 + 30 - 1 is the last column inside and
    // 40 the first outside.
    const PointCase kPoints[] = {{10, 20, TRUE},  {39, 59, TRUE}, {40, 20, FALSE},
                                 {10, 60, FALSE}, {9, 30, FALSE}, {20, 19, FALSE}};
    for (const PointCase& p : kPoints)
        EXPECT_EQ(CUIToolkit::PtInControl(&box, p.x, p.y), p.inside) << p.x << "," << p.y;

    struct RectCase {
        RECT a, b;
        bool intersect;
    };
    const RectCase kRects[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false},  // a shared edge only
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true},
        {{0, 0, 10, 10}, {-5, -5, 0, 0}, false},
    };
    for (const RectCase& r : kRects) {
        EXPECT_EQ(CUIToolkit::RectsIntersect(&r.a, &r.b), r.intersect)
            << r.b.left << "," << r.b.top;
        // Overlap is symmetric, so swapping the arguments must not change the answer.
        EXPECT_EQ(CUIToolkit::RectsIntersect(&r.b, &r.a), r.intersect)
            << r.b.left << "," << r.b.top;
    }
}

}  // namespace
