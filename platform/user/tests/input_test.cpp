// Input inside a program: touches reach the window under them (or the capture window) in client
// coordinates, double-clicks only for CS_DBLCLKS classes, keys go to the focus window and become
// characters, and activation, focus and stacking move as on the device.
#include "user_test_support.h"

#include "input_state.h"

namespace nemar::user::testing {
namespace {

// The pointer messages a window got, as (message, x, y, keys).
struct Touch {
    UINT message;
    int x;
    int y;
    // The MK_ flags from wParam: MK_LBUTTON on a down or a move, 0 on the lift because the button
    // is already up.
    WPARAM keys;
    bool operator==(const Touch&) const = default;
};

// Keeps the mouse messages of one window in the order they were logged. The coordinate macros read
// lParam as signed words, so a point left of or above the client area comes out negative.
std::vector<Touch> TouchesOf(MessageLog& log, HWND hwnd) {
    std::vector<Touch> touches;
    for (const Received& r : log.Take())
        if (r.hwnd == hwnd && r.message >= WM_MOUSEFIRST && r.message <= WM_MOUSELAST)
            touches.push_back({r.message, GET_X_LPARAM(r.lParam), GET_Y_LPARAM(r.lParam),
                               r.wParam});
    return touches;
}

// With no capture set, the window is looked up again for each phase, so a drag that leaves the
// child continues in its parent, in the parent's coordinates.
TEST(Input, TouchReachesTheChildUnderItInClientCoordinates) {
    RecordingClass cls(u"InputTouch");
    HWND top = cls.Create(u"", WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 50, 300, 200);
    // The child covers client points 20 to 70 across and 30 to 70 down, so the parent's (25, 35)
    // is (5, 5) in the child and (200, 100) lies outside it.
    HWND child = cls.Create(u"", WS_CHILD | WS_VISIBLE, 20, 30, 50, 40, top, 1);
    // Handle what creation queued and clear the log, so that only the touches below are compared.
    PumpMessages();
    cls.log().Clear();
    // The top level's client starts one pixel in (WS_BORDER): (101, 51) on the screen.
    DeliverPointer(top, TouchPhase::Down, {101 + 25, 51 + 35});
    DeliverPointer(top, TouchPhase::Move, {101 + 200, 51 + 100});  // leaves the child
    DeliverPointer(top, TouchPhase::Up, {101 + 200, 51 + 100});
    PumpMessages();
    auto log = cls.log().Take();
    std::vector<std::pair<HWND, Touch>> got;
    for (const Received& r : log)
        if (r.message >= WM_MOUSEFIRST && r.message <= WM_MOUSELAST)
            got.push_back({r.hwnd, {r.message, GET_X_LPARAM(r.lParam), GET_Y_LPARAM(r.lParam), r.wParam}});
    const std::vector<std::pair<HWND, Touch>> expected = {
        {child, {WM_LBUTTONDOWN, 5, 5, MK_LBUTTON}},
        {top, {WM_MOUSEMOVE, 200, 100, MK_LBUTTON}},
        {top, {WM_LBUTTONUP, 200, 100, 0}},
    };
    EXPECT_EQ(got, expected);
    DestroyWindow(top);
}

TEST(Input, CaptureTakesThePointerWhereverItGoes) {
    RecordingClass cls(u"InputCapture");
    HWND top = cls.Create(u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    HWND button = cls.Create(u"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, top, 1);
    // Behaves as a push button does: it takes the capture on the down and gives it back on the
    // lift. Returning nullopt leaves the message without an answer from this handler.
    cls.SetHandler([](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_LBUTTONDOWN)
            SetCapture(hwnd);
        if (msg == WM_LBUTTONUP)
            ReleaseCapture();
        return std::nullopt;
    });
    PumpMessages();
    cls.log().Clear();
    DeliverPointer(top, TouchPhase::Down, {15, 15});
    // The capture is set only when the handler receives the down, so the queue must be emptied
    // before the capture is checked and the touch moves away.
    PumpMessages();
    EXPECT_EQ(GetCapture(), button);
    DeliverPointer(top, TouchPhase::Move, {250, 150});
    DeliverPointer(top, TouchPhase::Up, {250, 150});
    PumpMessages();
    // The button's client area starts at (10, 10), so (250, 150) becomes (240, 140): far outside
    // its 50x20 pixels, yet still delivered to it.
    const std::vector<Touch> expected = {{WM_LBUTTONDOWN, 5, 5, MK_LBUTTON},
                                         {WM_MOUSEMOVE, 240, 140, MK_LBUTTON},
                                         {WM_LBUTTONUP, 240, 140, 0}};
    auto log = cls.log().Take();
    std::vector<Touch> got;
    for (const Received& r : log)
        if (r.hwnd == button && r.message >= WM_MOUSEFIRST && r.message <= WM_MOUSELAST)
            got.push_back({r.message, GET_X_LPARAM(r.lParam), GET_Y_LPARAM(r.lParam), r.wParam});
    EXPECT_EQ(got, expected);
    EXPECT_EQ(GetCapture(), nullptr);
    // The release must be reported exactly once in the whole gesture.
    auto changed = std::count_if(log.begin(), log.end(),
                                 [&](const Received& r) { return r.message == WM_CAPTURECHANGED; });
    EXPECT_EQ(changed, 1);
    DestroyWindow(top);
}

TEST(Input, DoubleClicksOnlyForClassesThatAskAndOnlyInTimeAndPlace) {
    struct Case {
        const char* what;
        UINT style;
        POINT second;
        UINT expected;
    };
    // The far case lands 20 pixels to the right of the first tap, well beyond the 4-pixel
    // SM_CXDOUBLECLK.
    const Case kCases[] = {
        {"CS_DBLCLKS, same place", CS_DBLCLKS, {20, 20}, WM_LBUTTONDBLCLK},
        {"CS_DBLCLKS, too far", CS_DBLCLKS, {40, 20}, WM_LBUTTONDOWN},
        {"no CS_DBLCLKS", 0, {20, 20}, WM_LBUTTONDOWN},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // CS_DBLCLKS belongs to the window class, not the window, so each case needs a class of
        // its own.
        RecordingClass cls(u"InputDouble", c.style);
        HWND top = cls.Create(u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
        PumpMessages();
        cls.log().Clear();
        for (POINT p : {POINT{20, 20}, c.second}) {
            DeliverPointer(top, TouchPhase::Down, p);
            DeliverPointer(top, TouchPhase::Up, p);
        }
        PumpMessages();
        auto touches = TouchesOf(cls.log(), top);
        // Two taps give down, up, down, up, which makes index 2 the second down. The assertion
        // stops the test before a short list is indexed.
        ASSERT_EQ(touches.size(), 4u);
        EXPECT_EQ(touches[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
        EXPECT_EQ(touches[2].message, c.expected);
        DestroyWindow(top);
    }
}

TEST(Input, DisabledWindowsTakeNoPointer) {
    RecordingClass cls(u"InputDisabled");
    HWND top = cls.Create(u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND child = cls.Create(u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, 1);
    EXPECT_FALSE(EnableWindow(child, FALSE));  // it was enabled
    EXPECT_TRUE(EnableWindow(child, FALSE));   // now it was disabled
    PumpMessages();
    cls.log().Clear();
    // The point lies within the child's 50x50 area at the parent's origin, so the disabled child
    // is the window under it.
    DeliverPointer(top, TouchPhase::Down, {10, 10});
    PumpMessages();
    EXPECT_TRUE(TouchesOf(cls.log(), child).empty());
    EXPECT_TRUE(TouchesOf(cls.log(), top).empty());
    DestroyWindow(top);
}

TEST(Input, KeysGoToTheFocusAndTranslateIntoCharacters) {
    RecordingClass cls(u"InputKeys");
    HWND top = cls.Create(u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND edit = cls.Create(u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top, 1);
    // Keys carry no window of their own; the focus decides where they go, so it must be on the
    // child before any are sent.
    SetFocus(edit);
    PumpMessages();
    // The loop below expects every logged message to belong to the child, so messages from
    // creation and the focus change must be gone first.
    cls.log().Clear();
    struct Press {
        BYTE vk;
        bool up;
    };
    // "aB!" typed: a, shift+b, shift+1.
    const Press kPresses[] = {{'A', false},      {'A', true},       {VK_SHIFT, false},
                              {'B', false},      {'B', true},       {'1', false},
                              {'1', true},       {VK_SHIFT, true},  {VK_CAPITAL, false},
                              {VK_CAPITAL, true}, {'C', false},     {'C', true}};
    for (const Press& p : kPresses)
        keybd_event(p.vk, 0, p.up ? KEYEVENTF_KEYUP : 0, 0);
    // Characters do not come from keybd_event itself: WM_CHAR appears as the key messages are
    // pumped and translated.
    PumpMessages();
    std::u16string typed;
    for (const Received& r : cls.log().Take()) {
        EXPECT_EQ(r.hwnd, edit);
        if (r.message == WM_CHAR)
            typed += static_cast<char16_t>(r.wParam);
    }
    EXPECT_EQ(typed, u"aB!C");  // caps lock on for the last key
    // The low bit of GetKeyState is the toggle state, which stays set after caps lock is released.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    // The high bit means the key is down and makes the SHORT negative, so zero or more means it is
    // up.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // up again
    // A second press turns caps lock off, which also keeps it from changing the characters of
    // later key tests.
    keybd_event(VK_CAPITAL, 0, 0, 0);
    keybd_event(VK_CAPITAL, 0, KEYEVENTF_KEYUP, 0);
    PumpMessages();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
    EXPECT_EQ(MapVirtualKeyW('Q', MAPVK_VK_TO_CHAR), static_cast<UINT>('Q'));
    DestroyWindow(top);
}

// Activation moves completely before the focus does, and in both steps the window that loses hears
// before the one that gains. Each focus message names the other window in wParam.
TEST(Input, ActivationAndFocusMessagesInOrder) {
    RecordingClass cls(u"InputActivate", 0, /*logNoise=*/true);
    HWND first = cls.Create(u"first", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HWND second = cls.Create(u"second", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    // The window created last is active, so the change to the first one below is a real one.
    EXPECT_EQ(GetForegroundWindow(), second);
    EXPECT_EQ(GetFocus(), second);
    cls.log().Clear();
    ASSERT_TRUE(SetForegroundWindow(first));
    struct Step {
        HWND hwnd;
        UINT message;
        WPARAM wParam;
    };
    const Step kExpected[] = {
        {second, WM_ACTIVATE, WA_INACTIVE},
        {first, WM_ACTIVATE, WA_ACTIVE},
        {second, WM_KILLFOCUS, reinterpret_cast<WPARAM>(first)},
        {first, WM_SETFOCUS, reinterpret_cast<WPARAM>(second)},
    };
    auto got = cls.log().Take();
    // The count must match exactly, so an extra or repeated message fails the test too.
    ASSERT_EQ(got.size(), std::size(kExpected));
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].hwnd, kExpected[i].hwnd);
        EXPECT_EQ(got[i].message, kExpected[i].message);
        // Only the low word is compared because the high word of WM_ACTIVATE's wParam holds the
        // minimised state.
        EXPECT_EQ(LOWORD(got[i].wParam), LOWORD(kExpected[i].wParam));
    }
    // Closing the active window hands the activation to the next one.
    DestroyWindow(first);
    EXPECT_EQ(GetForegroundWindow(), second);
    DestroyWindow(second);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
}

TEST(Input, StackingKeepsTopmostWindowsAboveAndTheLowBitRaisesOwnedOnes) {
    RecordingClass cls(u"InputStacking");
    HWND popupOnTop = cls.Create(u"topmost", WS_POPUP, 0, 0, 1, 1, nullptr, 0, WS_EX_TOPMOST);
    HWND owner = cls.Create(u"owner", WS_POPUP, 0, 0, 1, 1);
    HWND owned = cls.Create(u"owned", WS_POPUP, 0, 0, 1, 1, owner);
    HWND other = cls.Create(u"other", WS_POPUP, 0, 0, 1, 1);
    // Lists the top-level windows from the top down. The lambda passed to EnumWindows has to be a
    // plain function pointer and cannot capture, so the vector travels through LPARAM. Windows
    // left behind by another test would show up here as well.
    auto order = [] {
        std::vector<HWND> result;
        EnumWindows([](HWND h, LPARAM p) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            return TRUE;
        }, reinterpret_cast<LPARAM>(&result));
        return result;
    };
    // New windows go on top of the ordinary ones, so the last created comes first among them,
    // while the topmost window stays above although it is the oldest.
    EXPECT_EQ(order(), (std::vector<HWND>{popupOnTop, other, owned, owner}));
    SetForegroundWindow(owner);
    // A plain activation raises the owner alone and leaves its owned window behind, even below the
    // unrelated one.
    EXPECT_EQ(order(), (std::vector<HWND>{popupOnTop, owner, other, owned}));
    // The low bit of the handle is used as a flag, so the call must still find the owner and raise
    // its owned window along with it, directly above it.
    auto withLowBit = reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(owner) | 1);
    SetForegroundWindow(withLowBit);
    EXPECT_EQ(order(), (std::vector<HWND>{popupOnTop, owned, owner, other}));
    SetWindowPos(popupOnTop, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Losing topmost puts popupOnTop at the head of the ordinary windows, and other then moves
    // from the bottom to above them all.
    EXPECT_EQ(order(), (std::vector<HWND>{other, popupOnTop, owned, owner}));
    EXPECT_TRUE(GetWindowLongW(other, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(GetWindowLongW(popupOnTop, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The owned window is not in the list because destroying its owner destroys it as well.
    for (HWND h : {popupOnTop, owner, other})
        DestroyWindow(h);
}

TEST(Input, MinimiseHidesUntilBroughtBack) {
    RecordingClass cls(u"InputMinimise");
    HWND hwnd = cls.Create(u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    ShowWindow(hwnd, SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_TRUE(IsIconic(hwnd));
    // Activating a minimised window must restore it first, so it is visible again without a
    // ShowWindow call.
    SetForegroundWindow(hwnd);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_FALSE(IsIconic(hwnd));
    ShowWindow(hwnd, SW_MAXIMIZE);
    RECT rect;
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.right - rect.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(rect.bottom - rect.top, GetSystemMetrics(SM_CYSCREEN));
    // Restoring brings back the rectangle from before the maximise, whose right edge was 0 + 100.
    ShowWindow(hwnd, SW_RESTORE);
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.right, 100);
    DestroyWindow(hwnd);
}

}  // namespace
}  // namespace nemar::user::testing
