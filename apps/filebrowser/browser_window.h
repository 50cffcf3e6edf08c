// CFileBrowserWnd: foldernav's one full-screen window. It hosts the outside list library's
// object (the file list and the file work: copy, cut, paste, delete, moves through folders),
// the folder tree pane, the button columns and the status strip, keeps the tree and the list in
// step, makes new folders, switches between three layouts, and remembers the layout ("Mode")
// and the list's folder ("Select") in the registry.
//
// The window procedure only dispatches (browser_window.cpp); the commands of the buttons and
// the layouts are in browser_commands.cpp.
#pragma once

#include "browser_controls.h"
#include "folder_tree_view.h"

#include "uikit/ui_toolkit.h"

#include <nemar/list_provider.h>
#include <windows.h>

#include <memory>

namespace foldernav {

inline constexpr WCHAR kBrowserWindowName[] = u"FILEMANAGER";
inline constexpr WCHAR kBrowserSettingsKey[] = u"NEMAR\\CONFIG\\FileBrowser";

// How the window reaches the list library: the device loads NM_LIST.dll; tests hand over a
// recording object.
struct ListLibrary {
    HMODULE (*load)();                          // null when the library does not load
    NMListProvider* (*object)(HMODULE module);  // the export's object, or null
    void (*unload)(HMODULE module);
};
const ListLibrary& DeviceListLibrary();

class CFileBrowserWnd {
public:
    // Looks the shell's window up once.
    explicit CFileBrowserWnd(const ListLibrary& library = DeviceListLibrary(),
                             FolderSource& folders = DeviceFolders());
    // The clean-up of OnClose, when it has not run, without quitting.
    ~CFileBrowserWnd();
    CFileBrowserWnd(const CFileBrowserWnd&) = delete;
    CFileBrowserWnd& operator=(const CFileBrowserWnd&) = delete;

    // Registers the class, makes and shows the window, telling the shell to show its busy
    // pop-up meanwhile. Null when the class or the window (its WM_CREATE) failed.
    HWND Create(HINSTANCE instance);

    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // browser_commands.cpp
    // A button's command (WM_USER); -1 for an unknown code.
    LRESULT OnCommand(WPARAM code);
    // Places the tree and the list for layout 0, 1 or 2, sets the radios, writes "Mode".
    void SetLayout(int mode);
    // 0 the normal buttons, else the edit buttons.
    void SetButtonSet(int set);
    // Makes "New Folder" (or "New Folder(n)") in the list's folder and shows it.
    void NewFolder();

    // Frees the tree, the list library, the bitmaps and the box library, and quits. Runs once.
    void OnClose();

    HWND Window() const { return m_window; }
    int Mode() const { return m_mode; }
    int ButtonSet() const { return m_buttonSet; }
    CFolderTreeView* Tree() { return m_tree.get(); }
    NMListProvider* List() { return m_list; }
    BrowserControls& Controls() { return m_controls; }

private:
    LRESULT OnCreate();
    void OnPaint();
    void SaveCurrentFolder();
    HWND ShellWindow();  // found once and kept
    bool PostToShell(UINT message, WPARAM wParam, LPARAM lParam);
    void HoldPowerOff(bool hold);
    void ReleaseResources();
    LRESULT OnPointer(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(WPARAM id);
    LRESULT OnListNotice(UINT message, WPARAM wParam);
    LRESULT OnChangeLanguage(WPARAM wParam, LPARAM lParam);
    void GoHome();
    void DeleteCurrent();
    void PasteHere();
    void Enter();

    const ListLibrary& m_library;
    FolderSource& m_folders;
    HWND m_window = nullptr;
    HWND m_shellWindow = nullptr;
    int m_buttonSet = 0;
    int m_reserved = 0;
    int m_mode = 0;
    HMODULE m_listLibrary = nullptr;
    NMListProvider* m_list = nullptr;  // never released: only its library is freed
    std::unique_ptr<CFolderTreeView> m_tree;
    CUIToolkit m_toolkit;
    BrowserControls m_controls;
    UINT m_changeButtonEffect = 0;
    UINT m_changeVolume = 0;
};

}  // namespace foldernav
