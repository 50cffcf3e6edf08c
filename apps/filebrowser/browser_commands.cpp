// foldernav's commands: what each button does, the three layouts, the two button sets, and the
// new folder. The file work itself is the list object's; around the long kinds of it (paste,
// and a delete the list says is long) the shell is asked to hold its power auto-off.
#include "browser_window.h"

#include "browser_strings.h"

#include "device/message_box.h"
#include "device/program_messages.h"
#include "device/registry_helpers.h"

#include <iterator>
#include <string>

namespace foldernav {
namespace {

struct LayoutPlace {
    XYWH tree;
    XYWH list;
};
constexpr LayoutPlace kLayouts[kLayoutCount] = {
    {{55, 0, 310, 448}, {365, 0, 380, 448}},  // Normal
    {{55, 0, 465, 448}, {520, 0, 225, 448}},  // Expand L: the tree wide
    {{55, 0, 195, 448}, {250, 0, 495, 448}},  // Expand R: the list wide
};

constexpr int kMessageKind = 49;
constexpr int kMessageMs = 2000;

}  // namespace

LRESULT CFileBrowserWnd::OnCommand(WPARAM code) {
    if (!m_list || !m_tree) {
        if (code == kCommandClose)
            OnClose();
        return code <= kCommandLayoutExpandR ? 0 : -1;
    }
    bool treeKeys = m_mode == 1;  // Expand L: the page and Enter buttons work the tree
    switch (code) {
        case kCommandHome:
            GoHome();
            return 0;
        case kCommandClose:
            OnClose();
            return 0;
        case kCommandPageUp:
            if (treeKeys)
                m_tree->PageUp();
            else
                m_list->PageUp(m_window, kCommandPageUp);
            return 0;
        case kCommandPageDown:
            if (treeKeys)
                m_tree->PageDown();
            else
                m_list->PageDown(m_window, kCommandPageDown);
            return 0;
        case kCommandDelete:
            DeleteCurrent();
            return 0;
        case kCommandEnter:
            Enter();
            return 0;
        case kCommandFolder:
            m_list->OnFolderButton(m_window, kCommandFolder);
            return 0;
        case kCommandNewFolder:
            NewFolder();
            return 0;
        case kCommandCopy:
            m_list->Copy(m_window, kCommandCopy);
            return 0;
        case kCommandCut:
            m_list->Cut(m_window, kCommandCut);
            return 0;
        case kCommandPaste:
            PasteHere();
            return 0;
        case kCommandLayoutNormal:
        case kCommandLayoutExpandL:
        case kCommandLayoutExpandR:
            SetLayout(static_cast<int>(code - kCommandLayoutNormal));
            return 0;
        default:
            return -1;
    }
}

void CFileBrowserWnd::GoHome() {
    if (HWND shell = ShellWindow()) {
        SetFocus(shell);
        SetForegroundWindow(shell);
    }
    ShowWindow(m_window, SW_MINIMIZE);
}

void CFileBrowserWnd::Enter() {
    if (m_mode == 1)
        m_tree->OpenSelected();
    else if (m_list->GetCurrentItemFlags(0) & nemar::list::kItemFolder)
        m_list->OpenCurrentItem();
}

void CFileBrowserWnd::HoldPowerOff(bool hold) {
    PostToShell(WM_POWER_AUTOOFF_STATE, kProgramFileBrowser, hold ? 1 : 0);
}

void CFileBrowserWnd::DeleteCurrent() {
    // The device released the hold only when the list still called the work long afterwards,
    // so a hold could stay for good; a hold posted here is always released.
    bool held = m_list->NeedsPowerHold() == 1;
    if (held)
        HoldPowerOff(true);
    if (m_list->Delete(m_window, kCommandDelete) == 1)
        m_tree->RefreshSelected();
    InvalidateRect(m_window, nullptr, FALSE);
    bool longAfter = m_list->NeedsPowerHold() == 1;
    if (held || longAfter)
        HoldPowerOff(false);
}

void CFileBrowserWnd::PasteHere() {
    HoldPowerOff(true);
    m_list->Paste();
    InvalidateRect(m_window, nullptr, FALSE);
    HoldPowerOff(false);
}

void CFileBrowserWnd::SetLayout(int mode) {
    if (mode < 0 || mode >= kLayoutCount)
        return;
    const LayoutPlace& place = kLayouts[mode];
    m_mode = mode;
    m_controls.SetLayoutRadio(mode);
    if (m_tree)
        m_tree->Layout(place.tree.x, place.tree.y, place.tree.width, place.tree.height, false);
    if (m_list)
        m_list->SetPosition(place.list.x, place.list.y, place.list.width, place.list.height, 0);
    InvalidateRect(m_window, nullptr, FALSE);
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kBrowserSettingsKey, u"Mode", static_cast<DWORD>(mode));
}

void CFileBrowserWnd::SetButtonSet(int set) {
    m_controls.ShowButtonSet(set);
    m_buttonSet = set;
    InvalidateRect(m_window, nullptr, FALSE);
}

void CFileBrowserWnd::NewFolder() {
    const WCHAR* shown = m_list->GetFolder(0);
    if (!shown)
        return;
    std::u16string folder(shown);  // valid only until the list's next call
    if (folder == u"\\") {
        // The top level holds only the flash and the cards.
        ShowMsgBox(BrowserString(kStringNoTopFolder), kMessageKind, kMessageMs);
        return;
    }
    std::u16string base = folder + u"\\New Folder";
    std::u16string candidate = base;
    for (int n = 1; GetFileAttributesW(candidate.c_str()) != INVALID_FILE_ATTRIBUTES; ++n) {
        std::string number = "(" + std::to_string(n) + ")";
        candidate = base + std::u16string(number.begin(), number.end());
    }
    if (!CreateDirectoryW(candidate.c_str(), nullptr)) {
        ShowMsgBox(BrowserString(kStringFolderFailed), kMessageKind, kMessageMs);
        return;
    }
    m_list->Refresh(0);
    m_tree->RefreshSelected();
    m_list->SelectPath(0, candidate.c_str(), 1);
}

}  // namespace foldernav
