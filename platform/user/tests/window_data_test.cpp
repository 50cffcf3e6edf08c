// Window data: the GWL_ slots and extra bytes, subclassing through GWL_WNDPROC, window text and
// its truncation, and the rectangle calls.
#include "user_test_support.h"

#include "rect_region.h"

namespace nemar::user::testing {
namespace {

// Valid offsets depend on the width of the access: with 16 extra bytes, a pointer fits up to
// offset 8 (bytes 8 to 15) and a 32-bit value up to 12 (bytes 12 to 15). One byte further is
// refused.
TEST(WindowData, SlotsAndExtraBytes) {
    RecordingClass cls(u"DataSlots");  // 16 extra bytes
    HWND hwnd = cls.Create(u"", WS_POPUP | WS_BORDER, 0, 0, 10, 10, nullptr, 0, WS_EX_TOOLWINDOW);
    // pointerSized picks the LongPtr calls over the 32-bit ones. The user data value needs more
    // than 32 bits, so a slot that cut it short would fail.
    struct Case {
        const char* what;
        int index;
        bool pointerSized;
        LONG_PTR value;
        bool ok;
    };
    const Case kCases[] = {
        {"user data keeps a pointer", GWL_USERDATA, true, LONG_PTR{0x123456789ABC}, true},
        {"extra bytes, first slot", 0, true, -5, true},
        {"extra bytes, last slot", 8, true, 77, true},
        {"extra bytes, past the end", 9, true, 1, false},
        {"extra bytes, 32-bit at the end", 12, false, 1234, true},
        {"extra bytes, 32-bit past the end", 13, false, 1, false},
        {"negative unknown index", -99, true, 1, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A returned 0 may be a stored value or a failure, and only the last error tells them
        // apart, so it is cleared before each case.
        SetLastError(0);
        if (c.pointerSized) {
            SetWindowLongPtrW(hwnd, c.index, c.value);
            EXPECT_EQ(GetWindowLongPtrW(hwnd, c.index), c.ok ? c.value : 0);
        } else {
            // This overwrites the upper half of the pointer slot at offset 8, which does no harm
            // because each case reads back its own value at once.
            SetWindowLongW(hwnd, c.index, static_cast<LONG>(c.value));
            EXPECT_EQ(GetWindowLongW(hwnd, c.index), c.ok ? c.value : 0);
        }
        EXPECT_EQ(GetLastError(), c.ok ? 0u : static_cast<DWORD>(ERROR_INVALID_INDEX));
    }
    // A pointer does not fit in the 32-bit forms.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_WNDPROC), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    // WS_POPUP is the top bit, which makes the LONG negative; both sides are compared as DWORD to
    // avoid a sign mismatch.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)), static_cast<DWORD>(WS_POPUP | WS_BORDER));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)), static_cast<DWORD>(WS_EX_TOOLWINDOW));
    // Setting WS_EX_TOPMOST through the style does not move the window between bands.
    SetWindowLongW(hwnd, GWL_EXSTYLE, WS_EX_TOPMOST);
    EXPECT_FALSE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    DestroyWindow(hwnd);
}

// A window procedure is a plain function and can't capture anything, so the procedure it replaces
// is kept in a global.
WNDPROC g_original = nullptr;
int g_subclassCalls = 0;

// Answers WM_USER + 9 itself and hands everything else to the former procedure, creation and
// destruction messages included, so g_original must be set before messages are passed on.
LRESULT CALLBACK Subclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER + 9) {
        ++g_subclassCalls;
        return 9;
    }
    return CallWindowProcW(g_original, hwnd, msg, wParam, lParam);
}

TEST(WindowData, SubclassingThroughTheProcedureSlot) {
    RecordingClass cls(u"DataSubclass");
    HWND hwnd = cls.Create(u"", WS_POPUP, 0, 0, 10, 10);
    // Storing a new procedure returns the old one, which is what Subclass has to call.
    g_original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)));
    ASSERT_TRUE(g_original);
    EXPECT_EQ(SendMessageW(hwnd, WM_USER + 9, 0, 0), 9);
    SendMessageW(hwnd, WM_USER + 10, 0, 0);  // passed on to the class procedure
    EXPECT_EQ(g_subclassCalls, 1);
    // The log is filled by the class procedure, so it shows what got past Subclass: WM_USER + 10
    // once, and WM_USER + 9 not at all.
    auto messages = cls.log().Messages(hwnd);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_USER + 10), 1);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_USER + 9), 0);
    DestroyWindow(hwnd);
}

// The size counts the terminator and the result does not: a buffer of 11 just holds the ten
// letters, 5 leaves room for "Calc", and 1 for the terminator alone.
TEST(WindowData, TextIsTruncatedAndTerminated) {
    RecordingClass cls(u"DataText");
    HWND hwnd = cls.Create(u"Calculator", WS_POPUP, 0, 0, 10, 10);
    struct Case {
        int size;
        int copied;
        const char16_t* text;
    };
    const Case kCases[] = {{64, 10, u"Calculator"}, {11, 10, u"Calculator"}, {5, 4, u"Calc"},
                           {1, 0, u""}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.size);
        WCHAR buffer[64];
        // The filler makes a missing terminator visible: the string built from the buffer would
        // run on into the # signs.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(GetWindowTextW(hwnd, buffer, c.size), c.copied);
        EXPECT_EQ(std::u16string(buffer), c.text);
    }
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 10);
    // A null text is accepted and empties the title.
    EXPECT_TRUE(SetWindowTextW(hwnd, nullptr));
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 0);
    DestroyWindow(hwnd);
}

TEST(WindowData, GeometryOfNestedWindows) {
    RecordingClass cls(u"DataGeometry");
    HWND top = cls.Create(u"", WS_POPUP | WS_BORDER, 100, 50, 300, 200);
    HWND child = cls.Create(u"", WS_CHILD | WS_BORDER, 10, 20, 60, 40, top, 3);
    RECT rect;
    GetWindowRect(child, &rect);
    // A child is placed in its parent's client area: 100 + 1 for the border + 10 = 111 across, and
    // 50 + 1 + 20 = 71 down.
    RECT expected{111, 71, 171, 111};  // top's client starts at (101, 51)
    EXPECT_TRUE(EqualRect(&rect, &expected));
    GetClientRect(child, &rect);
    RECT client{0, 0, 58, 38};
    EXPECT_TRUE(EqualRect(&rect, &client));
    POINT p{0, 0};
    ClientToScreen(child, &p);
    // The child's own border adds one more pixel, giving (112, 72). Seen from top's client origin
    // at (101, 51), that is (11, 21).
    EXPECT_EQ(p.x, 112);
    EXPECT_EQ(p.y, 72);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 21);
    EXPECT_EQ(GetDlgItem(top, 3), child);
    EXPECT_EQ(GetDlgCtrlID(child), 3);
    // The points are in top's client coordinates. One that misses every child gives the parent
    // itself, not null.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{15, 25}), child);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{5, 5}), top);
    DestroyWindow(top);
}

TEST(Rectangles, EdgesAndSetOperations) {
    RECT r{10, 10, 20, 20};
    struct PointCase {
        POINT p;
        bool inside;
    };
    // The left and top edges belong to a rectangle, the right and bottom ones don't.
    const PointCase kPoints[] = {{{10, 10}, true}, {{19, 19}, true}, {{20, 15}, false},
                                 {{15, 20}, false}, {{9, 15}, false}};
    for (const PointCase& c : kPoints)
        EXPECT_EQ(PtInRect(&r, c.p) != 0, c.inside) << c.p.x << "," << c.p.y;
    RECT out;
    RECT apart{30, 30, 40, 40};
    // Without an overlap the call returns FALSE and also empties the output, which held nothing
    // defined before.
    EXPECT_FALSE(IntersectRect(&out, &r, &apart));
    EXPECT_TRUE(IsRectEmpty(&out));
    RECT left{0, 0, 15, 30};
    // The result has to be a single rectangle, so a part is cut off only where it spans a full
    // side: left covers all of r's height and removes x 10 to 14.
    EXPECT_TRUE(SubtractRect(&out, &r, &left));  // covers the whole left side
    RECT rest{15, 10, 20, 20};
    EXPECT_TRUE(EqualRect(&out, &rest));

    RectRegion region(RECT{0, 0, 100, 100});
    region.Subtract(RECT{10, 10, 20, 20});
    region.Subtract(RECT{50, 0, 60, 100});
    EXPECT_FALSE(region.Contains({15, 15}));
    EXPECT_FALSE(region.Contains({55, 5}));
    EXPECT_TRUE(region.Contains({5, 5}));
    EXPECT_TRUE(region.Contains({99, 99}));
    // The sum equals the covered area only if no two pieces overlap, so one number checks both the
    // holes and the disjointness.
    long area = 0;
    for (const RECT& piece : region.Rects())
        area += (piece.right - piece.left) * (piece.bottom - piece.top);
    EXPECT_EQ(area, 10000 - 100 - 1000);  // pieces stay disjoint
    // Adding the full square over the pieces fills the holes, and the total must return to 10000
    // with nothing counted twice.
    region.Add(RECT{0, 0, 100, 100});
    EXPECT_EQ(region.Bounds().right, 100);
    area = 0;
    for (const RECT& piece : region.Rects())
        area += (piece.right - piece.left) * (piece.bottom - piece.top);
    EXPECT_EQ(area, 10000);
}

}  // namespace
}  // namespace nemar::user::testing
