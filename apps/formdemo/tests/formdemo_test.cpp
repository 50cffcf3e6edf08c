// formdemo's document, frame and form view made in the test process from its template: what
// each message-map entry hears, the order of a subclassed edit's WM_CHAR and its EN_CHANGE, the
// list view's header notices, and the options dialog's data exchange both ways.
#include "event_log.h"
#include "formdemo_app.h"
#include "formdemo_view.h"
#include "options_dialog.h"
#include "resource.h"

#include <nemar/testing.h>
#include <nemar/testing/posted_input.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace formdemo {
namespace {

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!AfxPreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

class FormDemo : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Events().Clear();
        m_template.reset(MakeDocTemplate());
        CDocument* document = m_template->OpenDocumentFile(nullptr);
        ASSERT_NE(document, nullptr);
        m_view = dynamic_cast<CFormDemoView*>(document->GetFirstView());
        ASSERT_NE(m_view, nullptr);
        m_frame = m_view->GetParent()->m_hWnd;
        Pump();
    }
    void TearDown() override {
        if (IsWindow(m_frame))
            DestroyWindow(m_frame);  // the frame and the view delete themselves
        m_template.reset();
        DeviceTest::TearDown();
    }
    // What the handlers logged since the last call.
    std::vector<std::string> Heard() {
        Pump();
        std::vector<std::string> lines = Events().Lines();
        Events().Clear();
        return lines;
    }

    std::unique_ptr<CDocTemplate> m_template;
    CFormDemoView* m_view = nullptr;
    HWND m_frame = nullptr;
};

TEST_F(FormDemo, TemplateMakesTheFrameTheViewAndTheBoundControls) {
    WCHAR title[32] = {};
    GetWindowTextW(m_frame, title, 32);
    EXPECT_EQ(std::u16string(title), u"FORMDEMO");
    EXPECT_EQ(GetWindowLongW(m_frame, GWL_STYLE) & (WS_POPUP | WS_VISIBLE), WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(m_view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    RECT frameClient, view;
    GetClientRect(m_frame, &frameClient);
    m_view->GetClientRect(&view);
    EXPECT_EQ(view.right, frameClient.right);
    EXPECT_EQ(view.bottom, frameClient.bottom);
    EXPECT_TRUE(m_view->IsKindOf(RUNTIME_CLASS(CFormView)));
    EXPECT_STREQ(m_view->m_nameEdit.GetRuntimeClass()->m_lpszClassName, "CTypedEdit");
    // The controls were bound by the exchange and filled at the initial update.
    EXPECT_EQ(CWnd::FromHandlePermanent(m_view->m_table.m_hWnd), &m_view->m_table);
    EXPECT_EQ(m_view->m_list.GetCount(), 12);
    EXPECT_EQ(m_view->m_kind.GetCurSel(), 1);
    EXPECT_EQ(m_view->m_table.GetItemCount(), 40);
    EXPECT_EQ(m_view->m_table.GetItemText(3, 1), u"Caption number 4");
    CString name;
    m_view->m_nameEdit.GetWindowText(name);
    EXPECT_EQ(name, u"Lesson 1");
}

TEST_F(FormDemo, EachMapEntryHearsItsNotification) {
    CFormDemoView& v = *m_view;
    const int row = static_cast<int>(v.m_list.SendMessage(LB_GETITEMHEIGHT));
    RECT tableRow;
    v.m_table.GetItemRect(2, &tableRow, LVIR_BOUNDS);
    Heard();
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> heard;
    };
    // The form gave its first control the focus when the frame came up.
    EXPECT_EQ(CWnd::GetFocus(), &v.m_nameEdit);
    const Case kCases[] = {
        // The subclass sees the character before the edit takes it and reports the change.
        {"typing", [&] { v.m_nameEdit.SendMessage(WM_CHAR, u'z'); },
         {"WM_CHAR z", "EN_CHANGE 1001"}},
        {"list row tapped", [&] { nemar::testing::PostTap(v.m_list, 5, 2 * row + 2); },
         {"EN_KILLFOCUS 1001", "LBN_SELCHANGE 1006 2"}},
        {"list row double-tapped",
         [&] { nemar::testing::PostPen(v.m_list, nemar::testing::Pen::DoubleTap, 5, 2 * row + 2); },
         {"LBN_DBLCLK 1006 2"}},
        {"combo gets the focus", [&] { v.m_kind.SetFocus(); }, {"CBN_SETFOCUS 1007"}},
        {"combo key down", [&] { v.m_kind.SendMessage(WM_KEYDOWN, VK_DOWN); },
         {"CBN_SELCHANGE 1007 2 3"}},
        {"check box", [&] { v.m_repeatBox.SendMessage(BM_CLICK); }, {"BN_CLICKED 1002 1"}},
        {"owner-drawn button", [&] { v.m_play.SendMessage(BM_CLICK); }, {"BN_CLICKED 1004"}},
        {"list view row", [&] { nemar::testing::PostTap(v.m_table, 100, tableRow.top + 2); },
         {"NM_CLICK 2 1"}},
        {"edit gets the focus back", [&] { v.m_nameEdit.SetFocus(); }, {"EN_SETFOCUS 1001"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(Heard(), c.heard);
    }
}

TEST_F(FormDemo, HeaderNoticesReachTheView) {
    CHeaderCtrl* header = m_view->m_table.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    Heard();
    // The Time column's right edge (x = 90) dragged to 130; then Length (630..730) moved first.
    nemar::testing::PostPen(*header, {{nemar::testing::Pen::Down, 90, 5},
                                      {nemar::testing::Pen::Move, 110, 5},
                                      {nemar::testing::Pen::Move, 130, 5},
                                      {nemar::testing::Pen::Up, 130, 5},
                                      {nemar::testing::Pen::Down, 680, 5},
                                      {nemar::testing::Pen::Move, 10, 5},
                                      {nemar::testing::Pen::Up, 10, 5}});
    EXPECT_EQ(Heard(), (std::vector<std::string>{"HDN_ENDTRACK 0 130", "HDN_ENDDRAG 2 0"}));
    EXPECT_EQ(m_view->m_table.GetColumnWidth(0), 130);
    int order[3] = {};
    ASSERT_TRUE(header->GetOrderArray(order, 3));
    EXPECT_EQ(std::vector<int>(order, order + 3), (std::vector<int>{2, 0, 1}));
}

TEST_F(FormDemo, OptionsDialogExchangesItsDataBothWays) {
    // What the dialog showed when it opened, read from inside its modal loop.
    static std::u16string s_shownTitle;
    static int s_shownSpeed = -1;
    s_shownTitle.clear();
    s_shownSpeed = -1;
    SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR timer, DWORD) {
        HWND dialog = FindWindowW(nullptr, u"Options");
        WCHAR title[32] = {};
        if (!dialog || !GetDlgItemTextW(dialog, IDC_OPT_TITLE, title, 32))
            return;  // not up yet
        KillTimer(nullptr, timer);
        s_shownTitle = title;
        s_shownSpeed = static_cast<int>(SendDlgItemMessageW(dialog, IDC_OPT_SPEED, CB_GETCURSEL, 0, 0));
        SetDlgItemTextW(dialog, IDC_OPT_TITLE, u"Lesson 2");
        SendDlgItemMessageW(dialog, IDC_OPT_LOOP, BM_CLICK, 0, 0);
        SendDlgItemMessageW(dialog, IDC_OPT_SPEED, CB_SETCURSEL, 3, 0);
        SendDlgItemMessageW(dialog, IDC_OPT_VOICE, LB_SETCURSEL, 2, 0);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    Heard();
    // The Options button reaches the view's OnCommand override, which runs the dialog.
    m_view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTIONS, BN_CLICKED),
                        reinterpret_cast<LPARAM>(m_view->GetDlgItem(IDC_OPTIONS)->m_hWnd));
    EXPECT_EQ(s_shownTitle, u"Lesson 1");
    EXPECT_EQ(s_shownSpeed, 1);
    // The dialog takes the focus from the name; its end writes the name back.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"OnCommand 1003", "EN_KILLFOCUS 1001",
                                                 "EN_CHANGE 1001", "OPTIONS Lesson 2 1 3 2"}));
    CString name;
    m_view->m_nameEdit.GetWindowText(name);
    EXPECT_EQ(name, u"Lesson 2");
    EXPECT_EQ(m_view->m_repeatBox.GetCheck(), BST_CHECKED);
}

}  // namespace
}  // namespace formdemo
