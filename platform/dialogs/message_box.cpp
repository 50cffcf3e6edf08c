// MessageBoxW: the platform's own modal box. It is an ordinary dialog made from a template
// built in memory (a text and one to three push buttons), so it shares the dialogs' modal loop
// and keys; its size follows the text, measured with the dialog's font when it opens.
#include "dialog_window.h"

#include "kernel/guarded_call.h"

#include <algorithm>
#include <vector>

namespace nemar::dialogs {
namespace {

constexpr int kTextId = 0xFFFF;
constexpr int kMargin = 16;         // pixels around the text and below the buttons
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 30;
constexpr int kButtonGap = 12;
constexpr int kMaxTextWidth = 560;  // the panel is 800 wide: leave room around the box
constexpr int kMinTextHeight = 20;

struct ButtonSpec {
    int id;
    const char16_t* label;
};

std::vector<ButtonSpec> ButtonsFor(UINT type) {
    switch (type & 0x0F) {
        case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, u"Abort"}, {IDRETRY, u"Retry"}, {IDIGNORE, u"Ignore"}};
        case MB_YESNOCANCEL: return {{IDYES, u"Yes"}, {IDNO, u"No"}, {IDCANCEL, u"Cancel"}};
        case MB_YESNO: return {{IDYES, u"Yes"}, {IDNO, u"No"}};
        case MB_RETRYCANCEL: return {{IDRETRY, u"Retry"}, {IDCANCEL, u"Cancel"}};
        default: return {{IDOK, u"OK"}};
    }
}

// What the box was asked to show, kept for its dialog procedure.
struct BoxRequest {
    std::u16string text;
    UINT type = 0;
    std::vector<ButtonSpec> buttons;
};

DialogTemplate MakeTemplate(const BoxRequest& request, LPCWSTR caption) {
    DialogTemplate box;
    box.style = WS_POPUP | WS_BORDER | DS_MODALFRAME;
    box.exStyle = (request.type & MB_TOPMOST) ? WS_EX_TOPMOST : 0;
    box.title = caption ? caption : u"Error";
    DialogItem text;
    text.style = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    text.id = kTextId;
    text.windowClass.hasOrdinal = true;
    text.windowClass.ordinal = 0x82;  // STATIC
    text.title.name = request.text;
    box.items.push_back(text);
    const int defaultIndex = (request.type & MB_DEFBUTTON2) ? 1 : 0;
    for (std::size_t i = 0; i < request.buttons.size(); ++i) {
        DialogItem button;
        const bool isDefault = static_cast<int>(i) == defaultIndex;
        button.style = WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        button.id = request.buttons[i].id;
        button.windowClass.hasOrdinal = true;
        button.windowClass.ordinal = 0x80;  // BUTTON
        button.title.name = request.buttons[i].label;
        box.items.push_back(button);
    }
    return box;
}

SIZE MeasureText(HWND textControl, const std::u16string& text) {
    HDC dc = GetDC(textControl);
    auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(textControl, WM_GETFONT, 0, 0));
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    RECT rect{0, 0, kMaxTextWidth, 0};
    DrawTextW(dc, text.c_str(), -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(textControl, dc);
    return {std::min<LONG>(rect.right - rect.left, kMaxTextWidth),
            std::max<LONG>(rect.bottom - rect.top, kMinTextHeight)};
}

// Sizes the box around its text and buttons and centres it on the screen.
void LayOut(HWND box, const BoxRequest& request) {
    const SIZE text = MeasureText(GetDlgItem(box, kTextId), request.text);
    const int count = static_cast<int>(request.buttons.size());
    const int buttonsWidth = count * kButtonWidth + (count - 1) * kButtonGap;
    const int clientWidth = std::max<int>(text.cx, buttonsWidth) + 2 * kMargin;
    const int clientHeight = kMargin + text.cy + kMargin + kButtonHeight + kMargin;
    MoveWindow(GetDlgItem(box, kTextId), kMargin, kMargin, clientWidth - 2 * kMargin, text.cy,
               FALSE);
    int x = (clientWidth - buttonsWidth) / 2;
    const int y = kMargin + text.cy + kMargin;
    for (const ButtonSpec& button : request.buttons) {
        MoveWindow(GetDlgItem(box, button.id), x, y, kButtonWidth, kButtonHeight, FALSE);
        x += kButtonWidth + kButtonGap;
    }
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(box, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    MoveWindow(box, (screenWidth - width) / 2, (screenHeight - height) / 2, width, height, FALSE);
}

bool HasButton(const BoxRequest& request, int id) {
    return std::any_of(request.buttons.begin(), request.buttons.end(),
                       [id](const ButtonSpec& button) { return button.id == id; });
}

// Escape (and closing) stands for Cancel when there is one, and for OK on a box with only OK;
// a Yes/No or Abort/Retry/Ignore box has to be answered with one of its buttons.
int AnswerFor(const BoxRequest& request, int id) {
    if (HasButton(request, id))
        return id;
    if (id == IDCANCEL && request.buttons.size() == 1)
        return request.buttons.front().id;
    return 0;
}

INT_PTR CALLBACK BoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG: {
            SetWindowLongPtrW(box, DWLP_USER, lParam);
            const auto& request = *reinterpret_cast<const BoxRequest*>(lParam);
            LayOut(box, request);
            if (request.type & MB_SETFOREGROUND)
                SetForegroundWindow(box);
            const int defaultIndex = (request.type & MB_DEFBUTTON2) && request.buttons.size() > 1;
            SetFocus(GetDlgItem(box, request.buttons[static_cast<std::size_t>(defaultIndex)].id));
            return FALSE;  // the focus is set
        }
        case WM_COMMAND: {
            const auto* request = reinterpret_cast<const BoxRequest*>(GetWindowLongPtrW(box, DWLP_USER));
            if (!request)
                return FALSE;
            if (int answer = AnswerFor(*request, LOWORD(wParam)))
                EndDialog(box, answer);
            return TRUE;
        }
        case WM_CLOSE:
            SendMessageW(box, WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        default: return FALSE;
    }
}

int ShowMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    BoxRequest request;
    request.text = text ? text : u"";
    request.type = type;
    request.buttons = ButtonsFor(type);
    // A box owned by the desktop has no owner to disable.
    if (owner == GetDesktopWindow())
        owner = nullptr;
    const DialogTemplate box = MakeTemplate(request, caption);
    const INT_PTR result = RunModalDialog(nullptr, box, owner, BoxProc,
                                          reinterpret_cast<LPARAM>(&request));
    return result > 0 ? static_cast<int>(result) : 0;
}

}  // namespace
}  // namespace nemar::dialogs

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    return nemar::kernel::Guarded<int>(0, [&] {
        return nemar::dialogs::ShowMessageBox(owner, text, caption, type);
    });
}
