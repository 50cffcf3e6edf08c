// The message box: a topmost window of class "40AAA087-F22C-4ea3-9F49-A4ED26444116" in the
// middle of the panel, with the text and one or two buttons, run in a loop of its own inside
// MsgBox so the caller's other windows keep receiving messages. It closes when a button is
// tapped (or Enter / Escape pressed), when its time-out runs out, when CloseMsgBox is called
// from any thread, or when anyone destroys the window.
//
// Types: the low four bits choose the buttons (3: Yes and No, 1: OK and Cancel, others: OK);
// the next four bits an icon, which this box shows as the colour of its title band.
// Results: 1 for OK or Yes; 0 for No, Cancel, the time-out or a box closed from outside.
#include <windows.h>

#include <string>

namespace {

constexpr WCHAR kBoxClass[] = u"40AAA087-F22C-4ea3-9F49-A4ED26444116";
constexpr int kBoxWidth = 480;
constexpr int kBoxHeight = 220;
constexpr int kButtonWidth = 140;
constexpr int kButtonHeight = 50;
constexpr UINT_PTR kTimeoutTimer = 1;

struct BoxState {
    std::u16string text;
    int type = 0;
    int result = 0;
    bool done = false;
};

struct Button {
    RECT rect;
    const WCHAR* label;
    int result;
};

int ButtonCount(int type) {
    int kind = type & 0x0F;
    return (kind == 3 || kind == 1) ? 2 : 1;
}

Button ButtonAt(int type, int index) {
    const int count = ButtonCount(type);
    const int gap = 30;
    const int total = count * kButtonWidth + (count - 1) * gap;
    const int left = (kBoxWidth - total) / 2 + index * (kButtonWidth + gap);
    const int top = kBoxHeight - kButtonHeight - 20;
    RECT rect{left, top, left + kButtonWidth, top + kButtonHeight};
    if (count == 1) return {rect, u"OK", 1};
    bool question = (type & 0x0F) == 3;
    if (index == 0) return {rect, question ? u"Yes" : u"OK", 1};
    return {rect, question ? u"No" : u"Cancel", 0};
}

COLORREF BandColour(int type) {
    switch (type & 0xF0) {
    case 0x10: return RGB(190, 40, 40);   // stop
    case 0x20: return RGB(40, 90, 190);   // question
    case 0x30: return RGB(220, 150, 20);  // warning
    case 0x40: return RGB(40, 140, 70);   // information
    default: return RGB(90, 90, 90);
    }
}

BoxState* StateOf(HWND box) {
    return reinterpret_cast<BoxState*>(GetWindowLongPtrW(box, GWLP_USERDATA));
}

void Finish(HWND box, int result) {
    if (BoxState* state = StateOf(box)) state->result = result;
    DestroyWindow(box);
}

void Paint(HWND box, const BoxState& state) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(box, &paint);
    RECT all{0, 0, kBoxWidth, kBoxHeight};
    HBRUSH frame = CreateSolidBrush(RGB(60, 60, 60));
    FillRect(dc, &all, frame);
    DeleteObject(frame);
    RECT inside{2, 2, kBoxWidth - 2, kBoxHeight - 2};
    FillRect(dc, &inside, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT band{2, 2, kBoxWidth - 2, 12};
    HBRUSH bandBrush = CreateSolidBrush(BandColour(state.type));
    FillRect(dc, &band, bandBrush);
    DeleteObject(bandBrush);

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT textRect{24, 24, kBoxWidth - 24, kBoxHeight - kButtonHeight - 30};
    DrawTextW(dc, state.text.c_str(), -1, &textRect, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);

    HBRUSH buttonBrush = CreateSolidBrush(RGB(225, 225, 225));
    for (int i = 0; i < ButtonCount(state.type); ++i) {
        Button button = ButtonAt(state.type, i);
        FillRect(dc, &button.rect, buttonBrush);
        DrawTextW(dc, button.label, -1, &button.rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    DeleteObject(buttonBrush);
    EndPaint(box, &paint);
}

LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    BoxState* state = StateOf(box);
    switch (message) {
    case WM_PAINT:
        if (state) {
            Paint(box, *state);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (state) {
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            for (int i = 0; i < ButtonCount(state->type); ++i) {
                Button button = ButtonAt(state->type, i);
                if (PtInRect(&button.rect, at)) Finish(box, button.result);
            }
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) Finish(box, 1);
        if (wParam == VK_ESCAPE) Finish(box, 0);
        return 0;
    case WM_TIMER:
        if (wParam == kTimeoutTimer) Finish(box, 0);
        return 0;
    case WM_CLOSE:
        DestroyWindow(box);
        return 0;
    case WM_DESTROY:
        KillTimer(box, kTimeoutTimer);
        if (state) state->done = true;
        return 0;
    default: break;
    }
    return DefWindowProcW(box, message, wParam, lParam);
}

// The class lives while the library is loaded: a class left registered after an unload would
// send the next box's messages to a procedure that is gone, so unloading unregisters it.
class BoxClass {
public:
    void Register() {
        if (m_registered) return;
        WNDCLASSW wc = {};
        wc.lpfnWndProc = BoxProc;
        wc.lpszClassName = kBoxClass;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        m_registered = RegisterClassW(&wc) != 0;
    }
    ~BoxClass() {
        if (m_registered) UnregisterClassW(kBoxClass, nullptr);
    }

private:
    bool m_registered = false;
};

BoxClass g_boxClass;

void RegisterBoxClass() { g_boxClass.Register(); }

}  // namespace

extern "C" int MsgBox(HWND owner, const WCHAR* text, int type, int timeoutMs, int, int) {
    RegisterBoxClass();
    BoxState state;
    state.text = text ? text : u"";
    state.type = type;
    HWND box = CreateWindowExW(WS_EX_TOPMOST, kBoxClass, u"", WS_POPUP,
                               (800 - kBoxWidth) / 2, (480 - kBoxHeight) / 2, kBoxWidth,
                               kBoxHeight, owner, nullptr, nullptr, nullptr);
    if (!box) return -1;
    SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    if (timeoutMs > 0) SetTimer(box, kTimeoutTimer, static_cast<UINT>(timeoutMs), nullptr);
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    ShowWindow(box, SW_SHOW);
    SetForegroundWindow(box);
    UpdateWindow(box);

    // The box's own loop. A WM_QUIT that arrives meanwhile ends the box and is posted again
    // for the caller's loop.
    while (!state.done) {
        MSG msg;
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) {
                DestroyWindow(box);
                PostQuitMessage(static_cast<int>(msg.wParam));
            }
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    if (IsWindow(box)) {
        SetWindowLongPtrW(box, GWLP_USERDATA, 0);
        DestroyWindow(box);
    }
    return state.result;
}

extern "C" int CloseMsgBox() {
    HWND box = FindWindowW(kBoxClass, nullptr);
    if (!box) return 0;
    PostMessageW(box, WM_CLOSE, 0, 0);
    return 1;
}
