// The framework's message box: layout, painting, answers and its modal loop.
#include "timed_message_box.h"

#include <windows.h>

#include <memory>

namespace qvevl {
namespace {

// Shows a message box and waits on the caller's thread until it has an answer. RunTimedMessageBox
// keeps a BoxState on its stack and hands its address to the window, where BoxProc finds it again
// for each message. A tap, a key, the timer or WM_CLOSE ends in Answer, which marks the state
// done; the loop then stops and the window is destroyed. Painting and hit testing take their
// buttons from the same table and the same ButtonRect, so what is drawn is what answers.
struct ButtonSet {
    UINT type;  // the low four MB_ bits
    // A zero ends the row, so no button may answer 0: {IDOK} leaves two zeros and counts as one
    // button.
    int answers[3];
    const WCHAR* labels[3];
};

// The button rows of the box types the tools use; an unknown type gets the first row.
const ButtonSet kButtonSets[] = {
    {MB_OK, {IDOK}, {u"확인"}},
    {MB_OKCANCEL, {IDOK, IDCANCEL}, {u"확인", u"취소"}},
    {MB_YESNO, {IDYES, IDNO}, {u"예", u"아니오"}},
    {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, {u"예", u"아니오", u"취소"}},
    {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, {u"다시 시도", u"취소"}},
};

constexpr UINT kTimeoutTimer = 1;
// The MB_ bits that choose the buttons (the low four).
constexpr UINT kTypeMask = 0x0F;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 40;
constexpr int kButtonGap = 16;
constexpr int kCaptionHeight = 36;

const ButtonSet& SetOf(UINT flags) {
    // Icon and other bits are masked off first: MB_YESNO with MB_ICONHAND is 0x14, and its low
    // four bits give 4, the MB_YESNO row.
    for (const ButtonSet& set : kButtonSets)
        if (set.type == (flags & kTypeMask))
            return set;
    return kButtonSets[0];
}

struct BoxState {
    // The texts are pointers, not copies; they have to last until RunTimedMessageBox returns.
    const WCHAR* text;
    const WCHAR* caption;
    UINT flags;
    int answer = 0;
    bool done = false;
};

// Hides the box but does not destroy it, so the window and its state stay valid for the rest of
// the message being handled.
void Answer(HWND box, BoxState* state, int answer) {
    state->answer = answer;
    state->done = true;
    ShowWindow(box, SW_HIDE);
}

void PaintBox(HWND box, const BoxState& state) {
    PAINTSTRUCT ps;
    // BeginPaint also marks the area as painted; without it WM_PAINT would keep coming back.
    HDC dc = BeginPaint(box, &ps);
    RECT all{0, 0, kMessageBoxWidth, kMessageBoxHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT caption{0, 0, kMessageBoxWidth, kCaptionHeight};
    HBRUSH band = CreateSolidBrush(RGB(0x33, 0x55, 0x88));
    FillRect(dc, &caption, band);
    DeleteObject(band);
    // Keeps DrawTextW from filling a background behind the letters, over the band and the button
    // faces.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT captionText{12, 0, kMessageBoxWidth - 12, kCaptionHeight};
    DrawTextW(dc, state.caption, -1, &captionText, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    SetTextColor(dc, RGB(0, 0, 0));
    // The text runs from 44 down to 136, and the buttons start at 146, so long text is clipped
    // before it reaches them.
    RECT body{16, kCaptionHeight + 8, kMessageBoxWidth - 16,
              kMessageBoxHeight - kButtonHeight - 24};
    DrawTextW(dc, state.text, -1, &body, DT_CENTER | DT_WORDBREAK);
    const ButtonSet& set = SetOf(state.flags);
    int count = ButtonCount(state.flags);
    for (int i = 0; i < count; ++i) {
        RECT r = ButtonRect(i, count).ToRECT();
        HBRUSH face = CreateSolidBrush(RGB(0xDD, 0xE4, 0xEE));
        FillRect(dc, &r, face);
        DeleteObject(face);
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        DrawTextW(dc, set.labels[i], -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    EndPaint(box, &ps);
}

LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_CREATE has stored it. Windows sends some messages earlier, and those go to the
    // default procedure below.
    auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrW(box, GWLP_USERDATA));
    if (message == WM_CREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return 0;
    }
    if (!state)
        return DefWindowProcW(box, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        PaintBox(box, *state);
        return 0;
    case WM_TIMER:
        if (wParam == kTimeoutTimer)
            Answer(box, state, 0);
        return 0;
    case WM_LBUTTONUP: {
        // Through short, a coordinate left of or above the box stays negative: 0xFFFB is -5, not
        // 65531.
        int x = short(LOWORD(lParam)), y = short(HIWORD(lParam));
        int count = ButtonCount(state->flags);
        // The buttons lie 16 apart, so at most one contains the point; a tap in a gap leaves the
        // box open.
        for (int i = 0; i < count; ++i)
            if (ButtonRect(i, count).Contains(x, y))
                Answer(box, state, ButtonAnswer(state->flags, i));
        return 0;
    }
    case WM_KEYDOWN:
        // With a single button, Enter and Escape give the same answer, as the first button is also
        // the last.
        if (wParam == VK_RETURN)
            Answer(box, state, ButtonAnswer(state->flags, 0));
        else if (wParam == VK_ESCAPE)
            Answer(box, state, ButtonAnswer(state->flags, ButtonCount(state->flags) - 1));
        return 0;
    case WM_CLOSE:
        Answer(box, state, 0);
        return 0;
    default:
        return DefWindowProcW(box, message, wParam, lParam);
    }
}

void RegisterBoxClass() {
    WNDCLASSW wc{};
    if (GetClassInfoW(nullptr, kMessageBoxClass, &wc))
        return;
    wc.lpfnWndProc = BoxProc;
    wc.lpszClassName = kMessageBoxClass;
    RegisterClassW(&wc);
}

}  // namespace

int ButtonCount(UINT flags) {
    const ButtonSet& set = SetOf(flags);
    int count = 0;
    // The bound is tested first, so a full row of three never reads past its end.
    while (count < 3 && set.answers[count])
        ++count;
    return count;
}

int ButtonAnswer(UINT flags, int index) {
    // An index outside the row gives 0, the value that also means no button was chosen.
    return index >= 0 && index < ButtonCount(flags) ? SetOf(flags).answers[index] : 0;
}

Rect ButtonRect(int index, int count) {
    // Three buttons take 3 * 110 + 2 * 16 = 362, so the row starts at 29 and the buttons at 29,
    // 155 and 281, leaving 29 free on the right as well.
    int rowWidth = count * kButtonWidth + (count - 1) * kButtonGap;
    int left = (kMessageBoxWidth - rowWidth) / 2 + index * (kButtonWidth + kButtonGap);
    return {left, kMessageBoxHeight - kButtonHeight - 14, kButtonWidth, kButtonHeight};
}

int RunTimedMessageBox(HWND owner, const WCHAR* text, const WCHAR* caption, UINT flags,
                       DWORD timeoutMs) {
    RegisterBoxClass();
    // A null text or caption becomes an empty one, so the painting code needs no check.
    BoxState state{text ? text : u"", caption ? caption : u"", flags};
    int x = (GetSystemMetrics(SM_CXSCREEN) - kMessageBoxWidth) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - kMessageBoxHeight) / 2;
    HWND box = CreateWindowExW(WS_EX_TOPMOST, kMessageBoxClass, state.caption,
                               WS_POPUP | WS_VISIBLE | WS_BORDER, x, y, kMessageBoxWidth,
                               kMessageBoxHeight, owner, nullptr, nullptr, &state);
    // Leaves before the owner is disabled, so there is nothing to undo.
    if (!box)
        return 0;
    if (timeoutMs)
        SetTimer(box, kTimeoutTimer, timeoutMs, nullptr);
    // An owner that was already disabled, perhaps by another modal window, is left alone and not
    // enabled at the end.
    bool ownerEnabled = owner && IsWindowEnabled(owner);
    if (ownerEnabled)
        EnableWindow(owner, FALSE);
    SetForegroundWindow(box);
    UpdateWindow(box);
    MSG msg;
    while (!state.done) {
        // Takes messages for all windows of this thread, so the others go on painting while the
        // box waits.
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            // The program is ending: give WM_QUIT back to its own loop and answer nothing.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Enabled before the box is destroyed: a disabled owner could not take the activation back,
    // and Windows would pass it to another window.
    if (ownerEnabled)
        EnableWindow(owner, TRUE);
    KillTimer(box, kTimeoutTimer);
    // The window holds the address of the local state, so it must be gone before this function
    // returns.
    DestroyWindow(box);
    return state.answer;
}

}  // namespace qvevl
