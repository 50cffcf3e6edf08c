// What the platform keeps for each dialog beyond its window: the font and its units, and how a
// modal dialog ends. Looked up by window handle from any thread of the process.
#pragma once

#include "dialog_units.h"

#include <memory>
#include <mutex>
#include <vector>

namespace nemar::dialogs {

struct DialogState {
    DialogFontMetrics metrics;
    std::mutex lock;  // guards the fields below
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    int defaultId = 0;  // DM_SETDEFID; 0 lets the default push button decide
    std::vector<HWND> controls;  // the template's controls, in template order
};

std::shared_ptr<DialogState> AddDialogState(HWND dialog, const DialogFontMetrics& metrics);
std::shared_ptr<DialogState> FindDialogState(HWND dialog);
// The children of `parent` in dialog order (tab order, radio groups): a dialog's template
// controls in template order, then the other children in the order they were made.
std::vector<HWND> ControlsInOrder(HWND parent);

// Forgets the dialog (at WM_NCDESTROY) and deletes the font made for it.
void RemoveDialogState(HWND dialog);

}  // namespace nemar::dialogs
