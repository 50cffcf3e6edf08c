// The class library subset: message maps, the handle map, dialogs with their modal loop and
// PreTranslateMessage, the event sink maps' argument conversion, CMap and CString::Format.
#include <afxtempl.h>
#include <afxwin.h>
#include <oleauto.h>

#include <nemar/testing.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Handlers and overrides append a line here as they run, and the tests compare the whole list,
// which checks the order of the calls as well as the absence of others. The fixture empties it
// before each of its tests.
std::vector<std::string> g_log;

// The number is assigned at run time, so the map entry cannot hold it as a constant and looks it
// up through this variable.
const UINT g_registered = RegisterWindowMessageW(u"MFC_TEST_REGISTERED");

// Each message handler logs its call and returns a number of its own (11, 12 or 13), so a
// SendMessage result tells which one answered.
class CProbeWnd : public CWnd {
public:
    int OnCreate(LPCREATESTRUCT cs) {
        g_log.push_back("create");
        return CWnd::OnCreate(cs);
    }
    LRESULT OnApp(WPARAM wParam, LPARAM) {
        g_log.push_back("base app " + std::to_string(wParam));
        return 11;
    }
    LRESULT OnApp2(WPARAM, LPARAM) {
        g_log.push_back("base app2");
        return 12;
    }
    LRESULT OnRegistered(WPARAM wParam, LPARAM) {
        g_log.push_back("registered " + std::to_string(wParam));
        return 13;
    }
    void OnLButtonUp(UINT, CPoint point) {
        g_log.push_back("up " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    void OnFive() { g_log.push_back("command 5"); }
    // The object is not deleted here, because the tests keep it on the stack. CView and CFrameWnd,
    // which are made with new, do delete themselves at this point.
    void PostNcDestroy() override { g_log.push_back("post nc destroy"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_APP + 1, OnApp)
    ON_MESSAGE(WM_APP + 2, OnApp2)
    ON_REGISTERED_MESSAGE(g_registered, OnRegistered)
    ON_WM_LBUTTONUP()
    ON_COMMAND(5, OnFive)
END_MESSAGE_MAP()

// A derived class's entry comes before its base's for the same message.
class CDerivedProbe : public CProbeWnd {
public:
    // Answers the same message as CProbeWnd::OnApp but returns 21 instead of 11, which shows whose
    // entry was found.
    LRESULT OnAppDerived(WPARAM, LPARAM) {
        g_log.push_back("derived app");
        return 21;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedProbe, CProbeWnd)
    ON_MESSAGE(WM_APP + 1, OnAppDerived)
END_MESSAGE_MAP()

class Mfc : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        g_log.clear();
    }
    static void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }
};

TEST_F(Mfc, MessageMapsRunTheMostDerivedEntryAndLeaveTheRestToTheWindowProcedure) {
    CDerivedProbe window;
    LPCWSTR cls = AfxRegisterWndClass(0);
    ASSERT_NE(cls, nullptr);
    ASSERT_TRUE(window.CreateEx(0, cls, u"probe", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    EXPECT_EQ(g_log, std::vector<std::string>{"create"});  // bound from the first message on
    EXPECT_EQ(CWnd::FromHandlePermanent(window.m_hWnd), &window);

    g_log.clear();
    // WM_APP + 1 has an entry in both classes and the derived one answers. WM_APP + 2 has one only
    // in the base, so it is found by walking up the chain.
    EXPECT_EQ(window.SendMessage(WM_APP + 1, 3), 21);
    EXPECT_EQ(window.SendMessage(WM_APP + 2), 12);
    EXPECT_EQ(window.SendMessage(g_registered, 4), 13);
    // MAKELPARAM puts x in the low word and y in the high word, and the handler gets them unpacked
    // as a CPoint, logged as "up 7,9".
    window.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(7, 9));
    // A bare 5 means id 5 with notification code 0, which is what the ON_COMMAND entry matches.
    window.SendMessage(WM_COMMAND, 5);
    window.SendMessage(WM_COMMAND, MAKEWPARAM(5, 1));  // another notification code: no entry
    EXPECT_EQ(g_log, (std::vector<std::string>{"derived app", "base app2", "registered 4",
                                               "up 7,9", "command 5"}));

    // Unhandled messages get the default handling.
    window.SetWindowText(u"renamed");
    CString text;
    window.GetWindowText(text);
    EXPECT_EQ(text, u"renamed");

    // The handle is saved because DestroyWindow clears m_hWnd, and the handle map is still to be
    // asked about it.
    HWND hwnd = window.m_hWnd;
    g_log.clear();
    EXPECT_TRUE(window.DestroyWindow());
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    EXPECT_EQ(g_log, std::vector<std::string>{"post nc destroy"});
}

// A window procedure outside the class library. It returns 99 where CProbeWnd returns 12, so the
// result shows which of the two handled WM_APP + 2.
LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP + 2) {
        g_log.push_back("plain app2");
        return 99;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(Mfc, SubclassingPutsTheMapInFrontOfTheWindowsOwnProcedureUntilUndone) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.lpszClassName = u"MfcPlain";
    ASSERT_TRUE(RegisterClassW(&wc));
    HWND hwnd = CreateWindowExW(0, u"MfcPlain", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    {
        // A window without an object gets a temporary one, which never enters the permanent map;
        // the lookup below therefore still gives null.
        CWnd* temporary = CWnd::FromHandle(hwnd);
        ASSERT_NE(temporary, nullptr);
        EXPECT_EQ(temporary->m_hWnd, hwnd);
        EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    }
    CProbeWnd window;
    ASSERT_TRUE(window.SubclassWindow(hwnd));
    // The unnamed object is destroyed at the end of this line. Its destructor must leave the real
    // binding alone, which the next line checks.
    EXPECT_FALSE(CProbeWnd().Attach(hwnd));  // one object per window
    EXPECT_EQ(CWnd::FromHandle(hwnd), &window);
    EXPECT_EQ(SendMessageW(hwnd, WM_APP + 1, 1, 0), 11);
    EXPECT_EQ(SendMessageW(hwnd, WM_APP + 2, 0, 0), 12);  // the map comes first
    // Neither the map nor PlainProc knows this message, so it runs on to DefWindowProcW, which
    // returns 0.
    EXPECT_EQ(SendMessageW(hwnd, WM_APP + 3, 0, 0), 0);

    EXPECT_EQ(window.UnsubclassWindow(), hwnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    EXPECT_EQ(SendMessageW(hwnd, WM_APP + 2, 0, 0), 99);  // its own procedure again
    // The object was unbound above, so the window is destroyed by its handle. It has to go first,
    // since a class cannot be unregistered while a window of it exists.
    DestroyWindow(hwnd);
    UnregisterClassW(u"MfcPlain", nullptr);
}

// A dialog that plays a script: the messages in m_toPost are queued when it opens and the modal
// loop then works through them. One of them must end the dialog, or DoModal would not return.
class CTestDialog : public CDialog {
public:
    CTestDialog() : CDialog(200) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Logs "init 1" when the template contains control 10 and "init 0" when it does not.
        g_log.push_back("init " + std::to_string(GetDlgItem(10) != nullptr));
        // Posting leaves the messages in the queue until the modal loop runs. A null hwnd stands
        // for the dialog, whose handle does not exist yet when a test fills the list.
        for (const MSG& msg : m_toPost)
            ::PostMessageW(msg.hwnd ? msg.hwnd : m_hWnd, msg.message, msg.wParam, msg.lParam);
        return TRUE;
    }
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 10, m_edit); }
    void OnCancel() override {
        g_log.push_back("cancel");
        CDialog::OnCancel();
    }
    // wParam becomes the result of DoModal, so a test chooses the value with the message it posts.
    LRESULT OnEnd(WPARAM wParam, LPARAM) {
        EndDialog(static_cast<int>(wParam));
        return 0;
    }
    std::vector<MSG> m_toPost;

    // The edit box's object: it swallows the key 'Q' before the edit box sees it.
    class CKeyEater : public CWnd {
    public:
        // TRUE marks the message as used up, so it is neither translated nor dispatched; FALSE
        // lets it go on its way.
        BOOL PreTranslateMessage(MSG* msg) override {
            if (msg->message == WM_KEYDOWN && msg->wParam == 'Q') {
                g_log.push_back("ate Q");
                return TRUE;
            }
            return FALSE;
        }
    } m_edit;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
    ON_MESSAGE(WM_APP + 7, OnEnd)
END_MESSAGE_MAP()

TEST_F(Mfc, DoModalReturnsWhatEndDialogWasGiven) {
    CTestDialog dialog;
    dialog.m_toPost.push_back({nullptr, WM_APP + 7, 42, 0});
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_EQ(g_log, std::vector<std::string>{"init 1"});
    EXPECT_EQ(dialog.m_hWnd, nullptr);  // the window went with the loop
}

TEST_F(Mfc, EscapeCancelsThroughTheMapAndControlsPreTranslateTheirKeysFirst) {
    CTestDialog dialog;
    // Posted to the dialog itself: the dialog manager answers Escape with IDCANCEL; the edit
    // box's object sees its keys before anyone else.
    dialog.m_toPost.push_back({nullptr, WM_KEYDOWN, 'Q', 0});
    dialog.m_toPost.push_back({nullptr, WM_KEYDOWN, VK_ESCAPE, 0});
    // Escape becomes the IDCANCEL command, which reaches OnCancel through the map. That logs the
    // call and lets CDialog end the loop with IDCANCEL.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(g_log, (std::vector<std::string>{"init 1", "cancel"}));
}

TEST_F(Mfc, AMissingTemplateFailsDoModal) {
    // The test relies on there being no dialog template with id 999. DoModal reports that as -1,
    // which no command id can be mistaken for.
    CDialog dialog(999);
    EXPECT_EQ(dialog.DoModal(), -1);
}

class CEventTarget : public CCmdTarget {
public:
    // The text must not be null, since wcslen reads it; the sink map passes an empty string for a
    // null BSTR. Each character is narrowed to one byte, which suits the plain ASCII used here.
    void OnThree(const WCHAR* text, long number, BOOL flag) {
        g_log.push_back(std::string(text, text + wcslen(text)) + " " + std::to_string(number) +
                        " " + std::to_string(flag));
    }
    void OnNone() { g_log.push_back("none"); }
    DECLARE_EVENTSINK_MAP()
};

// Each entry names the control id, the event id, the handler and its argument types. OnEvent calls
// the handler only when both ids and the number of arguments agree.
BEGIN_EVENTSINK_MAP(CEventTarget, CCmdTarget)
    ON_EVENT(CEventTarget, 7, 1, OnThree, VTS_BSTR VTS_I4 VTS_BOOL)
    ON_EVENT(CEventTarget, 7, 2, OnNone, VTS_NONE)
END_EVENTSINK_MAP()

TEST_F(Mfc, EventSinkMapsPassTheArgumentsInOrderAndRefuseOtherCounts) {
    g_log.clear();
    CEventTarget target;
    VARIANT args[3];
    args[2].vt = VT_BSTR;  // the first argument is last in DISPPARAMS
    args[2].bstrVal = SysAllocString(u"word");
    args[1].vt = VT_I4;
    args[1].lVal = 17;
    args[0].vt = VT_BOOL;
    args[0].boolVal = VARIANT_TRUE;
    DISPPARAMS params{args, nullptr, 3, 0};
    EXPECT_TRUE(target.OnEvent(7, 1, &params));
    // Starting at args + 1 drops the boolean and leaves the number and the string.
    DISPPARAMS two{args + 1, nullptr, 2, 0};
    EXPECT_FALSE(target.OnEvent(7, 1, &two));  // the wrong count: not handled
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_TRUE(target.OnEvent(7, 2, &none));
    EXPECT_FALSE(target.OnEvent(8, 2, &none));  // another control
    EXPECT_FALSE(target.OnEvent(7, 3, &none));  // an event without an entry
    // A null string argument reads as empty.
    SysFreeString(args[2].bstrVal);
    // Clearing the pointer keeps the next call from reading the freed string. The log line then
    // starts with a space, because nothing comes before the separator.
    args[2].bstrVal = nullptr;
    EXPECT_TRUE(target.OnEvent(7, 1, &params));
    EXPECT_EQ(g_log, (std::vector<std::string>{"word 17 1", "none", " 17 1"}));
}

TEST(MfcMap, KeysFindTheirValuesAndAWalkVisitsEachOnce) {
    // 40 keys over the 17 buckets: most buckets hold chains.
    CMap<int, int, CString, const WCHAR*> map;
    // The keys are the multiples of 16 from 0 to 624.
    for (int key = 0; key < 40; ++key) {
        CString value;
        value.Format(u"v%d", key);
        map.SetAt(key * 16, value);  // keys that share their low bits, as handles do
    }
    map.SetAt(16, u"again");  // a key set twice keeps one entry
    EXPECT_EQ(map.GetCount(), 40);
    CString found;
    ASSERT_TRUE(map.Lookup(16, found));
    EXPECT_EQ(found, u"again");
    EXPECT_TRUE(map.RemoveKey(32));
    EXPECT_FALSE(map.RemoveKey(32));
    EXPECT_FALSE(map.Lookup(32, found));
    // 17 is not a multiple of 16, so it was never a key, unlike 32, which was removed.
    EXPECT_FALSE(map.Lookup(17, found));
    std::vector<int> seen;
    // GetNextAssoc moves the position on before it returns and sets it to null after the last
    // entry, which ends the loop.
    for (POSITION at = map.GetStartPosition(); at;) {
        int key = 0;
        CString value;
        map.GetNextAssoc(at, key, value);
        seen.push_back(key);
    }
    // The walk follows the buckets and promises no order, so the keys are sorted before they are
    // compared.
    std::sort(seen.begin(), seen.end());
    std::vector<int> expected;
    // Index 2 is left out because its key, 2 * 16 = 32, was removed above; 39 keys remain.
    for (int key = 0; key < 40; ++key)
        if (key != 2)
            expected.push_back(key * 16);
    EXPECT_EQ(seen, expected);
    map.RemoveAll();
    EXPECT_EQ(map.GetStartPosition(), nullptr);

    CMap<CString, const WCHAR*, int, int> byName;
    // The subscript adds a missing key and returns a reference to its value, so this line inserts.
    byName[u"CDicEdit"] = 2;
    byName.SetAt(u"CFilelistCtrl", 1);
    int value = 0;
    EXPECT_TRUE(byName.Lookup(u"CDicEdit", value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(byName.Lookup(u"cdicedit", value));  // keys compare exactly
}

TEST(MfcString, FormatFollowsTheDeviceFormats) {
    CString text;
    // The doubled percent sign prints as a single one.
    text.Format(u"%s %d%%", u"Speed", 150);
    EXPECT_EQ(text, u"Speed 150%");
    // A leading 0 with a width pads the number: 5 becomes "05" and 7 becomes "007".
    text.Format(u"%02d:%02d.%03d", 1, 5, 7);
    EXPECT_EQ(text, u"01:05.007");
    // 600 characters and the two brackets make the expected 602.
    std::u16string longText(600, u'x');
    text.Format(u"[%s]", longText.c_str());
    EXPECT_EQ(text.GetLength(), 602);  // longer than any fixed buffer
}

}  // namespace
