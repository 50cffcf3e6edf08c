// DialogBoxParamW with its modal loop, CreateDialogParamW and EndDialog.
#include "dialog_state.h"
#include "dialog_window.h"

#include "kernel/guarded_call.h"

namespace nemar::dialogs {
namespace {

HWND TopLevelOf(HWND window) {
    while (window && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        window = GetParent(window);
    return window;
}

bool Ended(DialogState& state) {
    std::lock_guard lock(state.lock);
    return state.ended;
}

void SendCommand(HWND dialog, int id) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The control whose turn it is: the focus when it is inside the dialog, else the key's window.
HWND FocusIn(HWND dialog, HWND fallback) {
    HWND focus = GetFocus();
    return focus && IsChild(dialog, focus) ? focus : fallback;
}

// The keys a dialog answers itself: Enter (the focused push button, else the default command),
// Escape (IDCANCEL) and Tab (the next or, with Shift, the previous control with WS_TABSTOP),
// unless the control with the focus asks for them through WM_GETDLGCODE.
bool HandleDialogKey(HWND dialog, const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !msg.hwnd || (msg.hwnd != dialog && !IsChild(dialog, msg.hwnd)))
        return false;
    if (msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE && msg.wParam != VK_TAB)
        return false;
    HWND target = FocusIn(dialog, msg.hwnd);
    LRESULT code = SendMessageW(target, WM_GETDLGCODE, msg.wParam,
                                reinterpret_cast<LPARAM>(&msg));
    if (code & DLGC_WANTALLKEYS)
        return false;
    switch (msg.wParam) {
        case VK_RETURN:
            if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
                SendCommand(dialog, GetDlgCtrlID(target));
            else
                SendCommand(dialog, DefaultCommandId(dialog));
            return true;
        case VK_ESCAPE: SendCommand(dialog, IDCANCEL); return true;
        case VK_TAB:
            if (code & DLGC_WANTTAB)
                return false;
            if (HWND next = NextTabStop(dialog, target, GetKeyState(VK_SHIFT) < 0))
                SetFocus(next);
            return true;
        default: return false;
    }
}

// Runs the thread's messages until the dialog ends or its window goes. Returns false when a
// WM_QUIT arrived (it is posted again for the caller's own loop).
bool RunModalLoop(HWND dialog, DialogState& state) {
    while (!Ended(state) && IsWindow(dialog)) {
        MSG msg;
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (got < 0)
            return true;
        if (!HandleDialogKey(dialog, msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

}  // namespace

INT_PTR RunModalDialog(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND owner,
                       DLGPROC proc, LPARAM param) {
    HWND dialog = CreateDialogWindow(instance, dialogTemplate, owner, proc, param, true);
    if (!dialog)
        return -1;
    std::shared_ptr<DialogState> state = FindDialogState(dialog);
    if (!state)
        return -1;
    // The owner takes no input while the dialog runs.
    HWND ownerTop = TopLevelOf(owner);
    const bool disableOwner = ownerTop && IsWindowEnabled(ownerTop);
    if (disableOwner)
        EnableWindow(ownerTop, FALSE);
    if (!Ended(*state)) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    const bool quit = !RunModalLoop(dialog, *state);
    if (disableOwner)
        EnableWindow(ownerTop, TRUE);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    std::lock_guard lock(state->lock);
    return quit ? 0 : state->result;
}

}  // namespace nemar::dialogs

using namespace nemar::dialogs;

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc,
                        LPARAM param) {
    return nemar::kernel::Guarded<INT_PTR>(-1, [&] {
        std::optional<DialogTemplate> dialogTemplate = LoadDialogTemplate(instance, name);
        if (!dialogTemplate)
            return INT_PTR{-1};
        return RunModalDialog(instance, *dialogTemplate, owner, proc, param);
    });
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc,
                        LPARAM param) {
    return nemar::kernel::Guarded<HWND>(nullptr, [&]() -> HWND {
        std::optional<DialogTemplate> dialogTemplate = LoadDialogTemplate(instance, name);
        if (!dialogTemplate)
            return nullptr;
        return CreateDialogWindow(instance, *dialogTemplate, owner, proc, param, false);
    });
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    std::shared_ptr<DialogState> state = FindDialogState(dialog);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bool modal = false;
    {
        std::lock_guard lock(state->lock);
        if (state->ended)
            return TRUE;
        state->ended = true;
        state->result = result;
        modal = state->modal;
    }
    if (modal)
        PostMessageW(dialog, WM_NULL, 0, 0);  // wakes the loop in GetMessage
    else
        ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
    if (!dialog || !msg)
        return FALSE;
    return nemar::kernel::Guarded<BOOL>(FALSE, [&] {
        return HandleDialogKey(dialog, *msg) ? TRUE : FALSE;
    });
}
