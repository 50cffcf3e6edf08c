// Dialog windows from templates, and the dialog class's procedure (DefDlgProcW).
#include "dialog_window.h"

#include "control_look.h"
#include "dialog_state.h"

#include <nemar/trace.h>

#include <algorithm>
#include <string>
#include <vector>

// Builds dialog windows from parsed templates and answers the dialog class's messages.
// CreateDialogWindow makes the font, places and creates the hidden window, registers its state,
// adds the controls and then sends WM_INITDIALOG. DefDlgProcW offers each message to the dialog
// procedure first and passes what it declines to DefaultDialogHandling. The registered state
// carries the font, the default id and the modal flags between these steps until WM_NCDESTROY
// removes it.
NEMAR_TRACE_CHANNEL(dialog);

namespace nemar::dialogs {
namespace {

// Messages whose answer is the dialog procedure's own return value rather than DWL_MSGRESULT.
bool AnswersWithReturnValue(UINT msg) {
    return msg == WM_INITDIALOG || msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM ||
           (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC);
}

LPCWSTR ClassArgument(const NameOrOrdinal& value, std::u16string* storage) {
    // A name wins over an ordinal. The returned pointer may point into value or storage, so both
    // must outlive its use. Ordinal 0x80 becomes "BUTTON", an ordinal without a predefined name is
    // passed on as an atom, and neither name nor ordinal gives null.
    if (!value.name.empty())
        return value.name.c_str();
    if (value.hasOrdinal) {
        *storage = PredefinedClassName(value.ordinal);
        if (!storage->empty())
            return storage->c_str();
        return MAKEINTATOM(value.ordinal);
    }
    return nullptr;
}

// Where the dialog's window goes: a child dialog at its place in the parent; a top-level one
// relative to the owner's client area (or the screen with DS_ABSALIGN), or centred in the
// work area with DS_CENTER.
RECT PlaceDialog(const DialogTemplate& dialog, HWND owner, const DialogFontMetrics& metrics) {
    RECT rect{0, 0, DialogUnitsToPixelsX(dialog.cx, metrics),
              DialogUnitsToPixelsY(dialog.cy, metrics)};
    // The template's size is that of the client area. Growing it for the frame can make left and
    // top negative, which the final offset takes into account.
    AdjustWindowRectEx(&rect, dialog.style, FALSE, dialog.exStyle);
    POINT at{DialogUnitsToPixelsX(dialog.x, metrics), DialogUnitsToPixelsY(dialog.y, metrics)};
    const bool child = dialog.style & WS_CHILD;
    if (!child && (dialog.style & DS_CENTER)) {
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // Centres the whole window, frame included: a 400 pixel wide window in a work area from 0
        // to 1000 starts at 300.
        at.x = work.left + (work.right - work.left - (rect.right - rect.left)) / 2;
        at.y = work.top + (work.bottom - work.top - (rect.bottom - rect.top)) / 2;
    } else if (!child && owner && !(dialog.style & DS_ABSALIGN)) {
        // Only an owned top-level dialog needs this: a child's position is already relative to its
        // parent, and without an owner the position is taken as screen coordinates.
        ClientToScreen(owner, &at);
    }
    OffsetRect(&rect, at.x - rect.left, at.y - rect.top);
    return rect;
}

// A control the platform does not provide is left out, so a dialog that holds one still
// opens with the rest.
HWND CreateControl(HINSTANCE instance, HWND dialog, const DialogItem& item,
                   const DialogFontMetrics& metrics) {
    std::u16string classStorage;
    LPCWSTR className = ClassArgument(item.windowClass, &classStorage);
    const std::u16string& title = item.title.name;
    int x = DialogUnitsToPixelsX(item.x, metrics);
    int y = DialogUnitsToPixelsY(item.y, metrics);
    int cx = DialogUnitsToPixelsX(item.cx, metrics);
    int cy = DialogUnitsToPixelsY(item.cy, metrics);
    // A control without creation data gets null rather than a pointer into an empty vector.
    LPVOID data = item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data());
    HWND control = CreateWindowExW(item.exStyle, className, title.c_str(),
                                   item.style | WS_CHILD, x, y, cx, cy, dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)),
                                   instance, data);
    if (!control) {
        // An atom is not a pointer to text, so such a class is logged by its number.
        std::string name = className && !IS_INTRESOURCE(className)
                               ? nemar::trace::DebugStr(className)
                               : std::string("#") + std::to_string(item.windowClass.ordinal);
        NEMAR_FIXME("control %d of class %s left out (error %u)", item.id, name.c_str(),
                    static_cast<unsigned>(GetLastError()));
        return nullptr;
    }
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(metrics.font), FALSE);
    return control;
}

// Makes the end of the dialog visible to a modal loop waiting in GetMessage.
void WakeModalLoop(DialogState& state) {
    std::lock_guard lock(state.lock);
    // A modeless dialog has no loop to wake, and one that has already ended is not marked or woken
    // again.
    if (!state.modal || state.ended)
        return;
    // Set under the lock and before the post, so a loop woken by the message finds the flag in
    // place.
    state.ended = true;
    // WM_NULL does nothing except make GetMessage return. A window's messages run on the thread
    // that created it, so during WM_NCDESTROY the current thread is the dialog's own.
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

bool IsTabStop(HWND control) {
    LONG style = GetWindowLongW(control, GWL_STYLE);
    // Tests the control's own WS_VISIBLE bit, not IsWindowVisible, which would reject every
    // control while the dialog is still hidden during creation.
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

LRESULT DefaultDialogHandling(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_ERASEBKGND: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            // Sent as a message so the dialog procedure can supply its own brush; a null answer
            // falls back to the face brush.
            auto brush = reinterpret_cast<HBRUSH>(
                SendMessageW(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
            RECT client;
            GetClientRect(dialog, &client);
            FillRect(dc, &client, brush ? brush : FaceBrush());
            return 1;
        }
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORMSGBOX:
            // Text drawn with an opaque background then matches the brush returned here.
            SetBkColor(reinterpret_cast<HDC>(wParam), kFaceColor);
            return reinterpret_cast<LRESULT>(FaceBrush());
        case WM_CLOSE: {
            // As tapping Cancel would, unless the Cancel button is disabled.
            HWND cancel = GetDlgItem(dialog, IDCANCEL);
            // A dialog without a Cancel button still gets the command, with a null control handle.
            if (!cancel || IsWindowEnabled(cancel))
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             reinterpret_cast<LPARAM>(cancel));
            return 0;
        }
        case WM_SETFOCUS:
            // Focus given to the dialog itself moves on to its first tab stop; without one it
            // stays.
            if (HWND first = NextTabStop(dialog, nullptr, false))
                SetFocus(first);
            return 0;
        case WM_GETFONT:
            if (auto state = FindDialogState(dialog))
                return reinterpret_cast<LRESULT>(state->metrics.font);
            return 0;
        case DM_GETDEFID: {
            int id = DefaultCommandId(dialog);
            return id ? MAKELONG(id, DC_HASDEFID) : 0;
        }
        case DM_SETDEFID:
            if (auto state = FindDialogState(dialog)) {
                std::lock_guard lock(state->lock);
                // Storing 0 brings back the search for a default push button in DefaultCommandId.
                state->defaultId = static_cast<int>(wParam);
            }
            return TRUE;
        case WM_NCDESTROY:
            // The loop is woken before the removal, because the state can no longer be found
            // afterwards.
            if (auto state = FindDialogState(dialog))
                WakeModalLoop(*state);
            RemoveDialogState(dialog);
            break;
        default: break;
    }
    return DefWindowProcW(dialog, msg, wParam, lParam);
}

}  // namespace

std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE instance, LPCWSTR name) {
    HRSRC found = FindResourceW(instance, name, RT_DIALOG);
    if (!found)
        return std::nullopt;
    // Null data makes ReadDialogTemplate return nothing, so a failed load ends in the same error
    // as a broken template.
    const void* data = LockResource(LoadResource(instance, found));
    auto dialog = ReadDialogTemplate(data, SizeofResource(instance, found));
    if (!dialog) {
        NEMAR_ERR("dialog template is broken");
        // Set after the trace call so that logging cannot overwrite it.
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    }
    return dialog;
}

HWND CreateDialogWindow(HINSTANCE instance, const DialogTemplate& dialog, HWND owner,
                        DLGPROC proc, LPARAM param, bool modal) {
    // Comes before the window because its size and position are computed from the font.
    DialogFontMetrics metrics = MakeDialogFont(dialog.font);
    std::u16string classStorage;
    LPCWSTR className = ClassArgument(dialog.windowClass, &classStorage);
    if (!className)
        className = kDialogClass;
    if (dialog.menu.hasOrdinal || !dialog.menu.name.empty())
        NEMAR_FIXME("dialog menus are not provided");
    RECT rect = PlaceDialog(dialog, owner, metrics);
    HWND window = CreateWindowExW(dialog.exStyle, className, dialog.title.c_str(),
                                  dialog.style & ~WS_VISIBLE, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, owner,
                                  nullptr, instance, nullptr);
    if (!window) {
        // Until AddDialogState runs, nothing else knows of this font. After that,
        // RemoveDialogState deletes it.
        if (metrics.ownsFont)
            DeleteObject(metrics.font);
        return nullptr;
    }
    auto state = AddDialogState(window, metrics);
    state->modal = modal;
    // Installed only after CreateWindowExW returns, so the dialog procedure does not see the
    // messages sent during creation.
    SetWindowLongPtrW(window, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(metrics.font), FALSE);
    for (const DialogItem& item : dialog.items) {
        HWND control = CreateControl(instance, window, item, metrics);
        // Locked only after CreateControl returns: creating a control can send messages to the
        // dialog, and handlers such as DM_SETDEFID's take this same non-recursive mutex.
        std::lock_guard lock(state->lock);
        if (control)
            state->controls.push_back(control);
    }

    HWND focus = NextTabStop(window, nullptr, false);
    // A nonzero answer asks for the default focus; zero means the procedure has dealt with the
    // focus itself.
    LRESULT setFocus = SendMessageW(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param);
    // The handler may have destroyed the dialog, which leaves a handle that must not be used or
    // returned.
    if (!IsWindow(window))
        return nullptr;
    if ((setFocus || !proc) && focus)
        SetFocus(focus);
    bool ended = false;
    {
        std::lock_guard lock(state->lock);
        ended = state->ended;
    }
    // A dialog that ended while initialising is not shown, and a modal one is returned still
    // hidden.
    if (!modal && !ended && (dialog.style & WS_VISIBLE))
        ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

HWND NextTabStop(HWND dialog, HWND from, bool previous) {
    std::vector<HWND> stops;
    for (HWND child : ControlsInOrder(dialog))
        if (IsTabStop(child))
            stops.push_back(child);
    if (stops.empty())
        return nullptr;
    auto at = std::find(stops.begin(), stops.end(), from);
    // A null from, or a control that is not a tab stop, starts at the first stop, or at the last
    // when going backwards.
    if (at == stops.end())
        return previous ? stops.back() : stops.front();
    std::size_t index = static_cast<std::size_t>(at - stops.begin());
    std::size_t count = stops.size();
    // With 3 stops, going back from index 0 gives (0 + 3 - 1) % 3 = 2. Adding count first keeps
    // the unsigned index from wrapping below zero.
    return stops[previous ? (index + count - 1) % count : (index + 1) % count];
}

int DefaultCommandId(HWND dialog) {
    if (auto state = FindDialogState(dialog)) {
        std::lock_guard lock(state->lock);
        if (state->defaultId)
            return state->defaultId;
    }
    // Runs after the lock above is released, because ControlsInOrder takes the same mutex.
    for (HWND child : ControlsInOrder(dialog)) {
        // A longer class name is cut to fit, and so cannot compare equal to BUTTON.
        WCHAR name[16];
        if (GetClassNameW(child, name, 16) && _wcsicmp(name, u"BUTTON") == 0 &&
            (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return GetDlgCtrlID(child);
    }
    return IDOK;
}

}  // namespace nemar::dialogs

using namespace nemar::dialogs;

LRESULT DefDlgProcW(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
    if (proc) {
        INT_PTR handled = proc(dialog, msg, wParam, lParam);
        // Zero means the procedure declined the message, which then gets the default handling.
        if (handled) {
            if (AnswersWithReturnValue(msg))
                return handled;
            // The procedure may have destroyed the dialog while handling the message, and then no
            // stored result is left to read.
            return IsWindow(dialog) ? GetWindowLongPtrW(dialog, DWLP_MSGRESULT) : 0;
        }
    }
    return DefaultDialogHandling(dialog, msg, wParam, lParam);
}
