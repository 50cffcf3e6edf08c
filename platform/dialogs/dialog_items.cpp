// The calls on a dialog's controls by id, and MapDialogRect.
#include "dialog_state.h"

#include <windows.h>

using namespace nemar::dialogs;

// Forwards text and message calls to the control GetDlgItem finds for an id, and turns a rectangle
// of dialog units into pixels. The calls by id keep no state and answer zero when no control has
// the id. MapDialogRect works from the metrics AddDialogState recorded, so it fails for a window
// that is not in that table.
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int maxCount) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // Gives the caller an empty string for a missing control, so the buffer never keeps stale
        // text.
        if (text && maxCount > 0)
            text[0] = 0;
        return 0;
    }
    int copied = GetWindowTextW(item, text, maxCount);
    return copied > 0 ? static_cast<UINT>(copied) : 0;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageW(item, msg, wParam, lParam) : 0;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    std::shared_ptr<DialogState> state = FindDialogState(dialog);
    if (!state || !rect) {
        // The handle is judged first: an unknown dialog with a null rect reports the bad handle.
        SetLastError(state ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const DialogFontMetrics& metrics = state->metrics;
    rect->left = DialogUnitsToPixelsX(rect->left, metrics);
    rect->right = DialogUnitsToPixelsX(rect->right, metrics);
    rect->top = DialogUnitsToPixelsY(rect->top, metrics);
    rect->bottom = DialogUnitsToPixelsY(rect->bottom, metrics);
    return TRUE;
}
