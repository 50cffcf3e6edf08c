// CTextViewerWnd: leafread's one 800x480 window. The left column (Home, four tab radios), the
// text pane of NM_TEXTVIEW.dll, the right panel (the file or bookmark list of NM_LIST.dll, or
// the option menu), the tab's button column and the status strip; a double tap on the text
// goes full screen and back, swipes turn pages, and held buttons repeat.
//
// viewer_window.cpp makes the window and dispatches its messages; viewer_tabs.cpp switches
// the tabs and full screen; viewer_commands.cpp runs the columns' commands and the repeat
// timers; viewer_open.cpp opens files and bookmarks and restores the last file at start.
#pragma once

#include "bookmark_store.h"
#include "option_menu.h"
#include "skin_bitmaps.h"
#include "tab_bar.h"
#include "text_pane.h"
#include "viewer_input.h"
#include "viewer_strings.h"

#include "uikit/ui_toolkit.h"

#include <nemar/list_provider.h>
#include <windows.h>

#include <memory>
#include <string>

namespace leafread {

inline constexpr WCHAR kViewerWindowName[] = u"leafread";
inline constexpr WCHAR kListLibraryPath[] = u"\\Program Files\\NemarApp\\NM_LIST.dll";

// How the window reaches the outside libraries and the user: the device's, or a test's.
struct ListLibrary {
    HMODULE (*load)();                          // null when the library does not load
    NMListProvider* (*object)(HMODULE module);  // the export's object, or null
    void (*unload)(HMODULE module);
};
struct ViewerParts {
    const ListLibrary* list;
    TextPane* pane;
    int (*message)(HWND owner, MessageKind kind);  // the box's answer
    WORD (*systemLanguage)();                      // the primary language id
    DWORD (*tickCount)();                          // milliseconds, for double taps
};
ViewerParts DeviceViewerParts();

// Rows of the main control table, in paint order.
enum ViewerTableRow : int {
    kRowMode,         // transparent text background
    kRowLeftColumn,   // the tab bar's left column (a group)
    kRowRightColumn,  // the current tab's column (a group)
    kRowText,         // the text pane
    kRowStrip,        // the status strip
    kRowList,         // the list (Files, Bookmark)
    kRowOptions,      // the option panel's controls (Settings)
    kRowOptionTexts,  // and its texts
    kRowEnd,
};

class CTextViewerWnd {
public:
    explicit CTextViewerWnd(const ViewerParts& parts = DeviceViewerParts());
    ~CTextViewerWnd();
    CTextViewerWnd(const CTextViewerWnd&) = delete;
    CTextViewerWnd& operator=(const CTextViewerWnd&) = delete;

    // Tells the shell, loads the list library, makes the window and its lists, reads the
    // bookmarks, reopens the last file (or the command line's) and shows the stored tab. Null
    // when the list library or the window failed; the exit has then run.
    HWND Create(HINSTANCE instance, const ViewerCommandLine& commandLine);

    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND Window() const { return m_window; }
    TextPane& Pane() { return *m_parts.pane; }
    NMListProvider* List() { return m_list; }
    HFONT Font() const { return m_font; }
    DWORD Mode() const { return m_mode; }
    bool LineMode() const { return m_options.LineMode(); }
    bool Closing() const { return m_closing; }
    const std::u16string& CurrentPath() const { return m_currentPath; }
    CTabBar& TabBar() { return m_tabBar; }
    COptionMenu& Options() { return m_options; }
    UICTRL* Table() { return m_table; }
    CBookmarkStore* Bookmarks() { return m_bookmarks.get(); }

    // viewer_tabs.cpp
    void SwitchTab(Tab tab);
    void EnterFullScreen();

    // viewer_commands.cpp
    void OnTextCommand(WPARAM code);
    void OnFileCommand(WPARAM code);
    void OnBookmarkCommand(WPARAM code);
    void OnOptionCommand(WPARAM code, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    void OnScrollEnded();

    // viewer_open.cpp
    void OpenActiveItem();
    void OpenBookmark();

    // Saves the bookmarks and the offset, releases the holds, tells the shell and quits.
    // Runs once.
    void Exit();

private:
    // viewer_window.cpp
    LRESULT OnCreate();
    bool LoadSkin();
    void CreateLists();
    void OnRegistered(UINT message, WPARAM wParam, LPARAM lParam);
    void OnPointerDown(WPARAM wParam, LPARAM lParam);
    void OnPointerUp(WPARAM wParam, LPARAM lParam);
    void OnCopyData(const COPYDATASTRUCT* data);
    void OnUser(WPARAM code);
    void OnListItemOpen();
    void OnChangeLanguage(WPARAM wParam, LPARAM lParam);
    void BuildTable();
    void ShowRightPanel(Tab tab);
    void ShowColumns(bool shown);
    Tab CurrentTab() const;

    // viewer_open.cpp
    void RestoreTextPane(const ViewerCommandLine& commandLine);
    bool OpenFile(const std::u16string& path);
    void SelectStoredTab();

    // viewer_commands.cpp
    void PageText(bool up);
    void StartRepeat(UINT_PTR id, bool armed);
    void SetAutoscroll(bool on);

    ViewerParts m_parts;
    HWND m_window = nullptr;
    DWORD m_mode = kModeFiles;
    bool m_paintEnabled = false;
    bool m_closing = false;
    bool m_pressed = false;
    int m_pressX = 0, m_pressY = 0;
    bool m_repeatArmed = false;
    bool m_holdingAutoOff = false;
    std::u16string m_currentPath;
    HMODULE m_listModule = nullptr;
    NMListProvider* m_list = nullptr;  // owned by its library
    std::unique_ptr<CBookmarkStore> m_bookmarks;
    DoubleTap m_doubleTap;
    HFONT m_font = nullptr;
    UINT m_brightnessMessage = 0, m_themeMessage = 0, m_buttonEffectMessage = 0,
         m_volumeMessage = 0;

    CUIToolkit m_toolkit;
    SkinBitmaps m_bitmaps;
    CTabBar m_tabBar;
    COptionMenu m_options;
    UICTRL m_table[9]{};
};

}  // namespace leafread
