// A skinned window end to end: the window procedure hands its messages to the dispatcher, which
// hit-tests touches, draws press feedback, paints and calls the current page's handlers.
// Pixels are read back from the window. The script is tests/art/pages.skin: a 100x60 backdrop,
// button 10 at (0, 50) on every page, button 11 at (10, 0) on page 1; the cells bitmap shows
// red released and blue pressed.
#include "skin/skin_dispatcher.h"

#include "skin/skin_manager.h"
#include "skin_test_support.h"

#include <nemar/testing.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace skin;
using namespace skin::testing;

constexpr int kPagesScript = 200;

LRESULT CALLBACK SkinnedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CSkinEventDispatcher* dispatcher = CSkinEventDispatcher::Current();
    if (dispatcher && CSkinView::Current() && CSkinView::Current()->CurrentPage() != 0 &&
        (message == WM_PAINT || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)) {
        dispatcher->Dispatch(window, message, wParam, lParam, false, true);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

struct Call {
    UINT message;
    int controlId;
    int tag;
};
std::vector<Call> g_calls;

void Record(WPARAM, LPARAM, int controlId, void* userData, void*, void*, void*) {
    g_calls.push_back({0, controlId, static_cast<int>(reinterpret_cast<std::intptr_t>(userData))});
}

void* Tag(int tag) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(tag)); }

LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

class SkinDispatcherTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        g_calls.clear();
        WNDCLASSW wc{};
        wc.lpfnWndProc = SkinnedWindowProc;
        wc.lpszClassName = u"SkinDispatcherTest";
        RegisterClassW(&wc);
        m_window = CreateWindowExW(0, u"SkinDispatcherTest", u"skin", WS_POPUP | WS_VISIBLE, 0, 0,
                                   100, 60, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        m_manager.SetWindow(m_window);
        m_manager.SetCurrentPage(1);
        m_manager.LoadSkin(kPagesScript, nullptr, kLoadFirstPage);
        m_dispatcher.ActivatePage();
    }
    void TearDown() override {
        DestroyWindow(m_window);
        DeviceTest::TearDown();
    }
    void Repaint() {
        InvalidateRect(m_window, nullptr, FALSE);
        UpdateWindow(m_window);
    }
    std::uint32_t At(int x, int y) {
        HDC dc = GetDC(m_window);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(m_window, dc);
        return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    void Touch(UINT message, int x, int y, bool force = false) {
        m_dispatcher.Dispatch(m_window, message, 0, Point(x, y), force, true);
    }
    int PostedRedraws() {
        int count = 0;
        MSG msg;
        while (PeekMessageW(&msg, m_window, WM_SKIN_REDRAW, WM_SKIN_REDRAW, PM_REMOVE))
            ++count;
        return count;
    }
    // Files a control line of the current page into the visible list.
    void AddVisible(std::u16string_view line) { AddLine(m_manager.Store(), line, true); }

    CSkinEventDispatcher m_dispatcher;
    CSkinManager m_manager;
    HWND m_window = nullptr;
};

TEST_F(SkinDispatcherTest, FirstPaintDrawsThePageAndFinishesTheLoad) {
    static HDC s_memoryDc;
    m_dispatcher.RegisterHandler(
        nullptr, SKIN_AFTER_PAINT,
        [](WPARAM, LPARAM, int controlId, void*, void* paintDc, void* memoryDc, void* update) {
            EXPECT_EQ(controlId, 0);
            ASSERT_NE(paintDc, nullptr);
            s_memoryDc = *static_cast<HDC*>(memoryDc);
            // The page's own addition, drawn over the composed controls before the copy.
            RECT mark{90, 0, 100, 10};
            FillRect(s_memoryDc, &mark, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        },
        1);
    m_dispatcher.ActivatePage();
    Repaint();
    EXPECT_EQ(At(50, 30), kBackdrop);
    EXPECT_EQ(At(5, 55), kRed);   // button 10, every page
    EXPECT_EQ(At(15, 5), kRed);   // button 11, page 1
    EXPECT_EQ(At(95, 5), 0xFFFFFFu);
    EXPECT_NE(s_memoryDc, nullptr);
    EXPECT_EQ(m_manager.Store().All().size(), 7u);  // the deferred parse ran
    EXPECT_EQ(PostedRedraws(), 1);
    Repaint();  // the program has not cleared the flag yet: each paint posts again
    EXPECT_EQ(PostedRedraws(), 1);
    m_manager.Store().SetReloadPending(false);
    Repaint();
    EXPECT_EQ(PostedRedraws(), 0);
}

TEST_F(SkinDispatcherTest, RepaintLeavesOutOverlaysAndHiddenCommonControls) {
    AddVisible(u"1:1|2:1 N|3:40 0 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:40|10:O|");
    Repaint();
    EXPECT_EQ(At(45, 5), kBackdrop);
    m_manager.SetShowCommon(false);
    Repaint();
    EXPECT_EQ(At(5, 55), 0u);    // neither button 10 nor the backdrop of page -1
    EXPECT_EQ(At(15, 5), kRed);  // page 1's button
}

TEST_F(SkinDispatcherTest, PressAndReleaseFeedbackAndCallbacks) {
    m_dispatcher.RegisterHandler(Tag(1), WM_LBUTTONDOWN, Record, 1);
    m_dispatcher.RegisterHandler(Tag(2), WM_LBUTTONUP, Record, 1);
    m_dispatcher.RegisterHandler(Tag(3), WM_LBUTTONUP, Record, 1);  // a duplicate: never called
    m_dispatcher.ActivatePage();
    Repaint();

    Touch(WM_LBUTTONDOWN, 15, 5);
    EXPECT_EQ(At(15, 5), kBlue);
    Touch(WM_LBUTTONUP, 15, 5);
    EXPECT_EQ(At(15, 5), kRed);
    Touch(WM_LBUTTONDOWN, 50, 30);  // the backdrop is never touched
    Touch(WM_LBUTTONUP, 50, 30);
    ASSERT_EQ(g_calls.size(), 4u);
    const int expected[][2] = {{11, 1}, {11, 2}, {-1, 1}, {-1, 2}};
    for (size_t i = 0; i < g_calls.size(); ++i) {
        EXPECT_EQ(g_calls[i].controlId, expected[i][0]) << i;
        EXPECT_EQ(g_calls[i].tag, expected[i][1]) << i;
    }
}

TEST_F(SkinDispatcherTest, LiftingOverNothingReleasesThePressedButton) {
    Repaint();
    Touch(WM_LBUTTONDOWN, 15, 5);
    EXPECT_EQ(At(15, 5), kBlue);
    Touch(WM_LBUTTONUP, 50, 5);  // slid along the row onto the backdrop
    EXPECT_EQ(At(15, 5), kRed);
    for (const SkinControlInfo& c : m_manager.Store().Visible())
        EXPECT_NE(c.state, kStatePressed) << c.id;
}

TEST_F(SkinDispatcherTest, HitTestRules) {
    CSkinStore& store = m_manager.Store();
    AddVisible(u"1:1|2:1 N|3:40 0 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:40|10:U|");
    AddVisible(u"1:1|2:0 N|3:40 0 10 10|4:0 0|5:-1|6:-1|7:-1|8:R 100|9:41|10:U|");
    AddVisible(u"1:1|2:0 S|3:60 0 1 10 20 10|4:0 0|5:-1|6:-1|7:-1|8:R 100|9:60|10:U|");
    AddVisible(u"1:1|2:0 F|3:60 20 80 30|4:0 0|5:1 1 1|6:-1|7:-1|8:-1|9:61|10:U|");
    AddVisible(u"1:1|2:1 N|3:60 40 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:62|10:NE|");
    AddVisible(u"1:1|2:1 N|3:80 40 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:63|10:D|");
    AddVisible(u"1:1|2:0 N|3:0 0 100 60|4:0 0|5:-1|6:-1|7:-1|8:R 100|9:987|10:U|");

    struct Case {
        int x, y;
        int id;
    };
    const Case cases[] = {
        {45, 5, 40},   // the button before the image at the same place
        {79, 5, 60},   // a stretched image is hit at its drawn size
        {70, 25, 61},  // a fill's rectangle is left, top, right, bottom
        {80, 25, 987}, // right edge excluded
        {65, 45, 987}, // never touched ("NE")
        {85, 45, 987}, // hidden
        {50, 30, 987}, // the full-screen touch area answers what nothing earlier does
        {5, 55, 10},   // a common button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(store.HitTest(WM_LBUTTONDOWN, Point(c.x, c.y)), c.id);
    }
    EXPECT_EQ(store.HitTest(WM_MOUSEMOVE, Point(45, 5)), -1);

    // A disabled button ends the search even with a control under it.
    store.Visible()[store.Visible().size() - 7].state = kStateDisabled;  // button 40
    EXPECT_EQ(store.HitTest(WM_LBUTTONDOWN, Point(45, 5)), -1);

    // With the show-common flag clear, page -1 is not hit.
    m_manager.SetShowCommon(false);
    EXPECT_EQ(store.HitTest(WM_LBUTTONDOWN, Point(5, 55)), 987);
}

TEST_F(SkinDispatcherTest, ReleaseCountsWhereTheTouchWentDownWhenItSlidBothWays) {
    CSkinStore& store = m_manager.Store();
    AddVisible(u"1:1|2:1 N|3:40 30 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:40|10:U|");
    AddVisible(u"1:1|2:1 N|3:40 0 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:41|10:U|");
    EXPECT_EQ(store.HitTest(WM_LBUTTONDOWN, Point(15, 5)), 11);
    EXPECT_EQ(store.HitTest(WM_LBUTTONUP, Point(45, 35)), 11);  // slid right and down
    EXPECT_EQ(store.HitTest(WM_LBUTTONDOWN, Point(15, 5)), 11);
    EXPECT_EQ(store.HitTest(WM_LBUTTONUP, Point(45, 5)), 41);   // slid along the row
    EXPECT_EQ(store.HitTest(WM_LBUTTONDOWN, Point(15, 5)), 11);
    EXPECT_EQ(store.HitTest(WM_LBUTTONUP, Point(55, 5)), -1);
}

TEST_F(SkinDispatcherTest, HiddenTouchableControlAnswersButIsNeverDrawn) {
    AddVisible(u"1:1|2:1 N|3:40 0 10 10|4:0 0 10 0|5:-1|6:-1|7:-1|8:R 100 100|9:40|10:U|");
    m_manager.ShowHideControl(40, false, true);  // hidden, still touchable
    m_dispatcher.RegisterHandler(Tag(1), WM_LBUTTONDOWN, Record, 1);
    m_dispatcher.ActivatePage();
    Repaint();
    EXPECT_EQ(At(45, 5), kBackdrop);
    Touch(WM_LBUTTONDOWN, 45, 5);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].controlId, 40);
    EXPECT_EQ(At(45, 5), kBackdrop);  // no pressed image
    Touch(WM_LBUTTONDOWN, 15, 5);
    Touch(WM_LBUTTONUP, 15, 5);       // releasing all pressed buttons skips it too
    EXPECT_EQ(At(45, 5), kBackdrop);
}

TEST_F(SkinDispatcherTest, FeedbackKeysOutGreenButReleaseKeysTheControlsOwnColour) {
    // The keyed bitmap: a magenta column at x 10, green elsewhere at y 0. The control's own key
    // is magenta.
    AddVisible(u"1:1|2:1 N T|3:40 0 10 10|4:0 0 10 0|5:-1|6:255 0 255|7:-1|8:R 101 101|9:40|10:U|");
    // A stretched touch area with "B" gets no feedback at all.
    AddVisible(u"1:1|2:0 S B|3:60 0 1 10 20 10|4:0 0|5:-1|6:-1|7:-1|8:R 100|9:60|10:U|");
    Repaint();
    EXPECT_EQ(At(40, 0), kGreen);     // the repaint keys out magenta only
    Touch(WM_LBUTTONDOWN, 45, 5);
    EXPECT_EQ(At(40, 0), kMagenta);   // pressed source (10, 0) drawn with green as the key
    Touch(WM_LBUTTONUP, 45, 5);
    EXPECT_EQ(At(40, 0), kGreen);     // the release of all pressed buttons keys out magenta

    // Button 11 pressed, lifted over the "B" area along the same row: the area draws nothing
    // and releases nothing, so 11 keeps its pressed look.
    Touch(WM_LBUTTONDOWN, 15, 5);
    Touch(WM_LBUTTONUP, 70, 5);
    EXPECT_EQ(At(15, 5), kBlue);
    EXPECT_EQ(At(70, 5), kRed);
}

TEST_F(SkinDispatcherTest, TouchLock) {
    m_dispatcher.RegisterHandler(Tag(1), WM_LBUTTONDOWN, Record, 1);
    m_dispatcher.RegisterHandler(Tag(2), WM_PAINT, Record, 1);
    m_dispatcher.ActivatePage();
    Repaint();
    g_calls.clear();
    m_dispatcher.SetTouchLock(true);
    Touch(WM_LBUTTONDOWN, 15, 5);
    EXPECT_EQ(At(15, 5), kRed);
    EXPECT_TRUE(g_calls.empty());
    Repaint();  // paints still run
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].tag, 2);
    Touch(WM_LBUTTONDOWN, 15, 5, true);  // forced through
    EXPECT_EQ(At(15, 5), kBlue);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].controlId, 11);
}

TEST_F(SkinDispatcherTest, HandlersFollowThePageOnlyAfterActivation) {
    m_manager.Store().SetReloadPending(false);
    m_manager.ContinueLoading();
    m_dispatcher.RegisterHandler(Tag(3), WM_LBUTTONDOWN, Record, 3);
    m_dispatcher.RegisterHandler(Tag(-1), WM_LBUTTONDOWN, Record, -1);

    m_manager.SetCurrentPage(3);
    m_manager.ShowPage();
    Touch(WM_LBUTTONDOWN, 50, 25);
    EXPECT_TRUE(g_calls.empty());  // page 3 is current but not yet activated
    m_dispatcher.ActivatePage();
    Touch(WM_LBUTTONDOWN, 50, 25);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].tag, 3);
    EXPECT_EQ(g_calls[0].controlId, 31);  // page 3's fill with an id

    m_dispatcher.ClearHandlers();
    Touch(WM_LBUTTONDOWN, 50, 25);
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(SkinDispatcherTest, BarRatio) {
    // Background 185 from x 10 to 90, fill 186, mark 188, range 189, thumb 1862 (10 wide).
    for (const char16_t* line :
         {u"1:1|2:0 F|3:10 20 90 24|4:0 0|5:1 1 1|6:-1|7:-1|8:-1|9:185|10:B|",
          u"1:1|2:0 F|3:0 0 0 0|4:0 0|5:1 1 1|6:-1|7:-1|8:-1|9:186|10:B|",
          u"1:1|2:0 F|3:0 0 0 0|4:0 0|5:1 1 1|6:-1|7:-1|8:-1|9:188|10:B|",
          u"1:1|2:0 F|3:0 0 0 0|4:0 0|5:1 1 1|6:-1|7:-1|8:-1|9:189|10:B|",
          u"1:1|2:0 N|3:0 16 10 12|4:0 0|5:-1|6:-1|7:-1|8:R 100|9:1862|10:B|"})
        AddVisible(line);
    struct Case {
        int position, total, start, end, mode;
        LONG fillRight, markLeft, markRight, rangeLeft, rangeRight, thumbLeft;
    };
    const Case cases[] = {
        {0, 100, 0, 0, 0, 10, 0, 0, 0, 0, 5},          // empty fill, thumb centred on x 10
        {100, 100, 0, 0, 0, 90, 0, 0, 0, 0, 85},       // full bar
        {50, 100, 25, 75, 1, 50, 30, 70, 0, 0, 45},    // A-B marked, range emptied
        {50, 100, 25, 75, 2, 50, 0, 0, 30, 70, 45},    // mode 2: the range spans them
        {50, 100, 75, 25, 1, 50, 0, 0, 0, 0, 45},      // end before start: nothing marked
        // Millisecond positions of a long video: no 32-bit overflow in width x position.
        {36'000'000, 72'000'000, 0, 0, 0, 50, 0, 0, 0, 0, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.position << "/" << c.total << " mode " << c.mode);
        m_manager.SetBarRatio(185, 186, 188, 189, 1862, c.position, c.total, c.start, c.end,
                              c.mode, true);
        RECT fill, mark, range, thumb;
        ASSERT_TRUE(m_manager.GetControlRect(186, &fill));
        ASSERT_TRUE(m_manager.GetControlRect(188, &mark));
        ASSERT_TRUE(m_manager.GetControlRect(189, &range));
        ASSERT_TRUE(m_manager.GetControlRect(1862, &thumb));
        EXPECT_EQ(fill.left, 10);
        EXPECT_EQ(fill.right, c.fillRight);
        EXPECT_EQ(mark.left, c.markLeft);
        EXPECT_EQ(mark.right, c.markRight);
        EXPECT_EQ(range.left, c.rangeLeft);
        EXPECT_EQ(range.right, c.rangeRight);
        EXPECT_EQ(thumb.left, c.thumbLeft);
    }
    // Total 0 changes nothing.
    m_manager.SetBarRatio(185, 186, 188, 189, 1862, 0, 0, 0, 0, 0, true);
    RECT fill;
    m_manager.GetControlRect(186, &fill);
    EXPECT_EQ(fill.right, 50);
}

}  // namespace
