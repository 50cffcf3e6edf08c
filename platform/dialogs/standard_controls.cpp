// Registers the dialog class, the standard control classes and the common controls (list view,
// header) in every process, as the device has them before a program starts; InitCommonControls
// has nothing left to do.
#include "control_look.h"
#include "dialog_window.h"
#include "standard_controls.h"

#include <commctrl.h>
#include <winuser.h>

namespace nemar::dialogs {
namespace {

struct StandardClass {
    LPCWSTR name;
    WNDPROC proc;
    UINT style;
    int extraBytes;
};

bool RegisterStandardClasses() {
    const StandardClass kClasses[] = {
        {kDialogClass, DefDlgProcW, CS_DBLCLKS, DLGWINDOWEXTRA},
        {u"STATIC", StaticProc, 0, kControlExtraBytes},
        {u"BUTTON", ButtonProc, CS_DBLCLKS, kControlExtraBytes},
        {u"EDIT", EditProc, CS_DBLCLKS, kControlExtraBytes},
        {u"LISTBOX", ListBoxProc, CS_DBLCLKS, kControlExtraBytes},
        {u"COMBOBOX", ComboBoxProc, CS_DBLCLKS, kControlExtraBytes},
        {u"ComboLBox", ComboListProc, 0, kControlExtraBytes},
        {WC_LISTVIEWW, ListViewProc, CS_DBLCLKS, kControlExtraBytes},
        {WC_HEADERW, HeaderProc, 0, kControlExtraBytes},
    };
    for (const StandardClass& cls : kClasses) {
        WNDCLASSW wc{};
        wc.style = cls.style;
        wc.lpfnWndProc = cls.proc;
        wc.cbWndExtra = cls.extraBytes;
        wc.lpszClassName = cls.name;
        RegisterClassW(&wc);
    }
    return true;
}

[[maybe_unused]] const bool kRegistered = RegisterStandardClasses();

}  // namespace
}  // namespace nemar::dialogs

void InitCommonControls() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    return init && init->dwSize == sizeof(INITCOMMONCONTROLSEX);
}
