// The property sheet run modally with taps posted to the window: the order of the pages'
// operations for OK, Cancel, Reset, the close button and a tab, pages refusing, and painting
// while the sheet waits.
#include "widget_fixture.h"

#include <nemar/testing/eventually.h>

#include <string>

namespace {

// Runs a property sheet on messages that are mostly queued before DoModal starts, and checks what
// its pages were asked to do. Two pages, tagged A and B, add each operation to this one list, as
// in "A:kill", so the order across both pages can be compared. SetUp clears the list, and the
// table test clears it again before each case. DoModal is called without a time-out, so each test
// has to queue or trigger something that ends the sheet.
std::vector<std::string> g_calls;

class RecordingPage : public EvlPropertyPage {
public:
    RecordingPage(EvlManager* manager, const char* tag)
        : EvlPropertyPage(manager, u"page", nullptr), m_tag(tag) {}
    void OnOk() override { Note("ok"); }
    void OnCancel() override { Note("cancel"); }
    void OnApply() override { Note("apply"); }
    // Reset gives in: the page accepts leaving and cancelling from then on.
    void OnReset() override {
        Note("reset");
        keep = refuseCancel = false;
    }
    // Answer 0 refuses to let the page go, which stops a tab switch or an OK before anything is
    // stored; 1 agrees.
    int OnKillActive() override {
        Note("kill");
        return keep ? 0 : 1;
    }
    int OnSetActive() override {
        Note("active");
        return 1;
    }
    // Answer 0 refuses the cancel: the sheet stays open and no page gets OnCancel.
    int OnQueryCancel() override {
        Note("query");
        return refuseCancel ? 0 : 1;
    }
    bool keep = false;
    bool refuseCancel = false;

private:
    void Note(const char* what) { g_calls.push_back(m_tag + ":" + what); }
    std::string m_tag;
};

class SheetTest : public qvevl_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        g_calls.clear();
        const Rect& screen = Manager()->GetRoot()->GetRect();
        m_sheet = std::make_unique<EvlPropertySheet>(Manager(), u"", nullptr, screen, 0, 1, 0);
        m_first = std::make_unique<RecordingPage>(Manager(), "A");
        m_second = std::make_unique<RecordingPage>(Manager(), "B");
        App().SetPropertySheetAttributes(m_sheet.get());
        m_sheet->AddPage(m_first.get());
        m_sheet->AddPage(m_second.get());
    }
    void TearDown() override {
        // The pages and the sheet were made with the frame's manager, so they have to go before
        // WidgetTest::TearDown ends the frame.
        m_second.reset();
        m_first.reset();
        m_sheet.reset();
        WidgetTest::TearDown();
    }
    // Only posts the tap; the sheet sees it once DoModal takes messages from the queue.
    void TapButton(EvlSheetButton which) {
        const Rect& r = m_sheet->GetButton(which)->GetRect();
        Tap(r.GetX() + r.GetWidth() / 2, r.GetY() + r.GetHeight() / 2);
    }
    void TapTab(int index) {
        EVLPROPSHATTRIB a;
        m_sheet->GetAttributes(&a);
        Rect bar = m_sheet->GetTabBarRect();
        // The tab rectangles count from the tab bar's corner, so its position is added. A tab at
        // 80 in a bar at 10 is tapped at 95, five pixels inside.
        Tap(bar.GetX() + a.tabRects[index].GetX() + 5, bar.GetY() + a.tabRects[index].GetY() + 5);
    }
    std::unique_ptr<EvlPropertySheet> m_sheet;
    std::unique_ptr<RecordingPage> m_first, m_second;
};

TEST_F(SheetTest, PageOperationsComeInTheirOrder) {
    struct Case {
        const char* name;
        std::function<void()> act;
        int answer;
        std::vector<std::string> calls;
    };
    // OnKillActive and OnQueryCancel go to the page shown alone, while ok, apply and cancel go to
    // both pages in the order they were added. All ok calls come before the first apply. In the
    // last case B is the page shown, so OK asks B to leave, yet storing still begins with A.
    const Case kCases[] = {
        {"OK stores every page",
         [&] { TapButton(EVLPSB_OK); },
         IDOK,
         {"A:active", "A:kill", "A:ok", "B:ok", "A:apply", "B:apply"}},
        {"Cancel stores nothing",
         [&] { TapButton(EVLPSB_CANCEL); },
         IDCANCEL,
         {"A:active", "A:query", "A:cancel", "B:cancel"}},
        {"the close button cancels",
         [&] { TapButton(EVLPSB_CLOSE); },
         IDCANCEL,
         {"A:active", "A:query", "A:cancel", "B:cancel"}},
        {"Reset asks the page shown and stays; a tab switches",
         [&] {
             TapButton(EVLPSB_RESET);
             TapTab(1);
             TapButton(EVLPSB_RESET);
             TapButton(EVLPSB_OK);
         },
         IDOK,
         {"A:active", "A:reset", "A:kill", "B:active", "B:reset", "B:kill", "A:ok", "B:ok",
          "A:apply", "B:apply"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        c.act();
        // The same sheet runs once per case, so DoModal has to work again after an earlier run has
        // hidden the sheet.
        EXPECT_EQ(m_sheet->DoModal(), c.answer);
        EXPECT_EQ(g_calls, c.calls);
        EXPECT_FALSE(m_sheet->IsVisible());
    }
}

TEST_F(SheetTest, APageThatRefusesKeepsTheSheetOpen) {
    m_first->keep = true;
    m_first->refuseCancel = true;
    TapTab(1);                 // refused by A's kill
    TapButton(EVLPSB_OK);      // refused by A's kill
    TapButton(EVLPSB_CANCEL);  // refused by A's query
    TapButton(EVLPSB_RESET);   // A gives in
    // The reset has cleared keep, so the same button that was refused above now ends the sheet.
    TapButton(EVLPSB_OK);
    EXPECT_EQ(m_sheet->DoModal(), IDOK);
    // Each refused tap leaves a single entry, its kill or query, and nothing after it. B never
    // becomes active, because the tab was refused, but it still gets ok and apply.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"A:active", "A:kill", "A:kill", "A:query", "A:reset",
                                        "A:kill", "A:ok", "B:ok", "A:apply", "B:apply"}));
    EXPECT_EQ(m_sheet->GetActivePage(), m_first.get());
}

int g_paints = 0;
HWND g_window = nullptr;
Rect g_ok;

// Counts the page's paints; the first one taps OK, so the sheet can only end after it painted.
int PaintThenOk(Evl*, EVLEVENT event, LPARAM, LPARAM) {
    // The count goes up for paint events only, and the old value is compared, so just the first
    // paint posts the tap.
    if (event == EVL_PAINT && g_paints++ == 0) {
        LPARAM at = MAKELPARAM(g_ok.GetX() + 5, g_ok.GetY() + 5);
        PostMessageW(g_window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(g_window, WM_LBUTTONUP, 0, at);
    }
    return 0;
}

TEST_F(SheetTest, TheSheetPaintsWhileItWaits) {
    g_paints = 0;
    g_window = Window();
    // PaintThenOk is a plain function and cannot reach the fixture, so the window and the button's
    // place are handed over in globals before the sheet runs.
    g_ok = m_sheet->GetButton(EVLPSB_OK)->GetRect();
    m_first->SetCallback(PaintThenOk);
    // No tap is queued beforehand: without a paint, this call would not return.
    EXPECT_EQ(m_sheet->DoModal(), IDOK);
    EXPECT_GE(g_paints, 1);
}

TEST_F(SheetTest, ACloseDuringTheSheetEndsItBeforeTheWindowGoes) {
    // Queued before DoModal, so it is the sheet's own loop that meets the close.
    PostMessageW(Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(m_sheet->DoModal(), IDCANCEL);
    EXPECT_NE(Window(), nullptr) << "the sheet's widgets still stand when DoModal returns";
    MSG msg;
    // The window goes only when the queue runs again after DoModal has returned, so the test runs
    // it here until the handle is no longer a window.
    ASSERT_TRUE(nemar::testing::Eventually([&] {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        return !IsWindow(Window());
    }));
}

}  // namespace
