// Making a dialog window from a template: the window of the dialog class (or the template's
// own class), its controls in template order, the font, and WM_INITDIALOG.
#pragma once

#include "dialog_template.h"

#include <windows.h>

namespace nemar::dialogs {

// The class dialogs get unless their template names another.
inline constexpr WCHAR kDialogClass[] = u"Dialog";

// Reads template `name` of `instance`; nothing (with the last error set) when it is missing or
// broken.
std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE instance, LPCWSTR name);

// Creates the dialog hidden, its controls, and sends WM_INITDIALOG. Null when the window could
// not be made, or when the dialog was destroyed while it initialised.
HWND CreateDialogWindow(HINSTANCE instance, const DialogTemplate& dialog, HWND owner,
                        DLGPROC proc, LPARAM param, bool modal);

// Runs a dialog made from `dialog` modally, as DialogBoxParamW does with a template resource.
INT_PTR RunModalDialog(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                       LPARAM param);

// The first enabled, visible control with WS_TABSTOP after `from` (or from the start), going
// backwards with `previous`; wraps around. Null when the dialog has none.
HWND NextTabStop(HWND dialog, HWND from, bool previous);

// The id Enter stands for: DM_SETDEFID's, else the first BS_DEFPUSHBUTTON's, else IDOK.
int DefaultCommandId(HWND dialog);

}  // namespace nemar::dialogs
