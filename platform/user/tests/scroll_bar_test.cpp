// Window scroll bars: the space they take beside the client area, what SetScrollInfo keeps, and
// the WM_VSCROLL codes a touch on each part of a bar sends.
#include "user_test_support.h"

#include "input_state.h"

namespace nemar::user::testing {
namespace {

constexpr int kBar = 13;  // SM_CXVSCROLL

// Picks one window's WM_VSCROLL messages out of the log, in order, as pairs of scroll code (low
// word) and position (high word). The position is zero except for the thumb codes.
std::vector<std::pair<WORD, WORD>> ScrollCodesOf(MessageLog& log, HWND hwnd) {
    std::vector<std::pair<WORD, WORD>> codes;
    for (const Received& r : log.Take())
        if (r.hwnd == hwnd && r.message == WM_VSCROLL)
            codes.push_back({LOWORD(r.wParam), HIWORD(r.wParam)});
    return codes;
}

// The popup has no border, so the two bars alone shrink the client area, to 187 by 87.
TEST(ScrollBar, TakesItsWidthFromTheClientArea) {
    RecordingClass cls(u"ScrollClient");
    HWND top = cls.Create(u"", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 200, 100);
    RECT client;
    GetClientRect(top, &client);
    EXPECT_EQ(client.right, 200 - kBar);
    EXPECT_EQ(client.bottom, 100 - kBar);
    DestroyWindow(top);
}

// The highest position is max - page + 1, so that the last page ends at the maximum: 99 - 10 + 1 =
// 90. Without a page it is the maximum itself, and a page larger than the range leaves only the
// minimum.
TEST(ScrollBar, KeepsThePositionInsideTheRangeLessThePage) {
    RecordingClass cls(u"ScrollInfo");
    HWND top = cls.Create(u"", WS_POPUP | WS_VSCROLL, 0, 0, 100, 100);
    struct Case {
        const char* name;
        int min, max;
        UINT page;
        int pos;
        int expected;
    };
    const Case kCases[] = {
        {"inside", 0, 99, 10, 40, 40},
        {"past the last page", 0, 99, 10, 95, 90},
        {"before the start", 5, 50, 0, 2, 5},
        {"no page: up to the maximum", 0, 20, 0, 25, 20},
        {"page larger than the range", 0, 9, 20, 3, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, c.min, c.max, c.page,
                        c.pos, 0};
        EXPECT_EQ(SetScrollInfo(top, SB_VERT, &info, FALSE), c.expected);
        // With no drag under way, the tracking position must equal the settled one.
        SCROLLINFO read{sizeof(SCROLLINFO), SIF_ALL};
        ASSERT_TRUE(GetScrollInfo(top, SB_VERT, &read));
        EXPECT_EQ(read.nPos, c.expected);
        EXPECT_EQ(read.nTrackPos, c.expected);
        EXPECT_EQ(read.nPage, c.page);
        EXPECT_EQ(GetScrollPos(top, SB_VERT), c.expected);
    }
    // The 0 comes from the last case above, so a case added after it changes what is expected
    // here.
    EXPECT_EQ(SetScrollPos(top, SB_VERT, 1, FALSE), 0);  // the previous position
    EXPECT_EQ(SetScrollInfo(top, SB_CTL, nullptr, FALSE), 0);
    // This structure is valid, so the refusal can only be about SB_CTL on a window that is not a
    // scroll bar control.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS};
    EXPECT_EQ(SetScrollInfo(top, SB_CTL, &info, FALSE), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    DestroyWindow(top);
}

TEST(ScrollBar, TouchesOnItsPartsSendTheirCodes) {
    RecordingClass cls(u"ScrollTouch");
    // A 300-pixel bar: arrows at 0..12 and 287..299, a 274-pixel track, a page of a tenth: a
    // 27-pixel thumb travels 247 pixels over positions 0..90.
    HWND top = cls.Create(u"", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 300);
    // x is 94, inside the bar's columns 87 to 99. The window stands at (0, 0), so screen and
    // window coordinates are the same.
    const int x = 100 - kBar / 2;
    struct Case {
        const char* name;
        std::vector<std::pair<TouchPhase, int>> touch;  // phases at y on the bar
        std::vector<std::pair<WORD, WORD>> codes;
    };
    // The drag holds the thumb where it was touched: from 20 to 150 is 130 pixels, and 130 * 90 /
    // 247 is 47 after rounding. At 400 the finger is past the track and the position stops at 90.
    const Case kCases[] = {
        {"up arrow", {{TouchPhase::Down, 5}, {TouchPhase::Up, 5}},
         {{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}},
        {"down arrow", {{TouchPhase::Down, 295}, {TouchPhase::Up, 295}},
         {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"track below the thumb", {{TouchPhase::Down, 200}, {TouchPhase::Up, 200}},
         {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"thumb dragged to the end and past it",
         {{TouchPhase::Down, 20}, {TouchPhase::Move, 150}, {TouchPhase::Move, 400},
          {TouchPhase::Up, 400}},
         {{SB_THUMBTRACK, 47}, {SB_THUMBTRACK, 90}, {SB_THUMBPOSITION, 90}, {SB_ENDSCROLL, 0}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Every case starts at position 0, with the thumb at 13 to 39: y 20 hits it and y 200 is
        // the track below.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
        SetScrollInfo(top, SB_VERT, &info, TRUE);
        // Messages caused by the setup are dispatched and dropped first, so the log holds only
        // what the touch sent.
        PumpMessages();
        cls.log().Clear();
        for (const auto& [phase, y] : c.touch)
            DeliverPointer(top, phase, {x, y});
        PumpMessages();
        EXPECT_EQ(ScrollCodesOf(cls.log(), top), c.codes);
    }
    // A touch on the bar is the bar's: the window's client sees no button message.
    DeliverPointer(top, TouchPhase::Down, {x, 5});
    DeliverPointer(top, TouchPhase::Up, {x, 5});
    PumpMessages();
    for (const Received& r : cls.log().Take())
        EXPECT_FALSE(r.message >= WM_MOUSEFIRST && r.message <= WM_MOUSELAST);
    DestroyWindow(top);
}

}  // namespace
}  // namespace nemar::user::testing
