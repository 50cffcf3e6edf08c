// QvEvl.dll's application frame (folder: platform/outside/qvevl): `AFK`, the base of each
// tool's one global application object. It makes the tool's full-screen main window, routes
// its messages (the tool's hook first, then the widget tree), runs the message loop, shows the
// framework's own message box with a time-out, and keeps the tool's settings store and its
// document names. `QvRegistry` is that settings store; `UMMLS_Text` gives interface texts.
#pragma once

#include "qvevl/evl.h"
#include "qvevl/evl_key_frame.h"
#include "qvevl/qv_rect.h"

#include <windef.h>
#include <winuser.h>

#include <memory>
#include <string>

class AImage;
class EvlPropertySheet;
namespace qvevl {
class DocumentList;
}

// A tool's window hook: 0 when it handled the message, 1 to leave it to the framework.
using AFK_WINDOW_HOOK = LONG (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Settings of one tool under HKLM "NEMAR\CONFIG\Tools\<application name>", beside the other
// programs' settings, so a firmware update that lays the registry anew resets them too.
class QvRegistry {
public:
    void SetApplication(const WCHAR* name);
    // True with the value in *value / buffer when the value exists with the right type;
    // otherwise false and the target is left as it was.
    bool GetDword(const WCHAR* name, DWORD* value) const;
    bool GetString(const WCHAR* name, WCHAR* buffer, DWORD capacity) const;
    bool SetDword(const WCHAR* name, DWORD value);
    bool SetString(const WCHAR* name, const WCHAR* value);
    const std::u16string& KeyPath() const { return m_keyPath; }

private:
    std::u16string m_keyPath;
};

class AFK {
public:
    // `targetBpp` (24 in every tool) is the depth the tool's pictures are meant for.
    explicit AFK(int targetBpp);
    virtual ~AFK();
    AFK(const AFK&) = delete;
    AFK& operator=(const AFK&) = delete;

    // The ten virtual slots, in order.
    virtual int OnCreate(HWND window);
    virtual void OnDestroy();
    virtual int OnOpenDocument(const WCHAR* path, DWORD page, DWORD half);
    virtual int IsValidExtention(const WCHAR* extension);
    virtual int IsFolderGroupingExtention(const WCHAR* extension);
    virtual int QueryReadAllFiles(const WCHAR* path);
    virtual void PopupVersionInfo();
    virtual const WCHAR* GetDefaultPath();
    virtual LONG OnCtlColorEdit(HWND window, HDC dc);
    virtual int PreTranslateMessage(MSG* message);

    // Start-up. InitApp keeps the instance and the application name (the main window's title,
    // by which the shell finds and closes the tool, and the settings key). The start flag 1
    // asks for a single instance: when a window of this name is up already it is brought to
    // the front and InitApp returns 0. The other arguments are kept and select nothing.
    int InitApp(HINSTANCE instance, const WCHAR* commandLine, const WCHAR* name, int reserved1,
                int startFlag, int reserved2);
    // Makes the main window (full screen when rect holds the default 0x80000000 values) and
    // calls OnCreate from its creation; 0 when OnCreate returns 0 or the window cannot be
    // made. The option word is kept (GetOptions) and selects nothing here.
    int InitInstance(HWND parent, DWORD style, DWORD options, int iconId, AFK_WINDOW_HOOK hook,
                     int reserved, const Rect& rect);
    // The message loop; returns the WM_QUIT code once the window is gone.
    int Run();

    // The framework's own box: text, caption, MB_ flags (MB_OK, MB_OKCANCEL, MB_YESNO,
    // MB_YESNOCANCEL; an icon bit is accepted and not drawn), and a time after which it closes
    // by itself answering 0 (0 waits for an answer). Returns the button (IDOK, IDYES, ...).
    int MessageBoxW(const WCHAR* text, const WCHAR* caption, UINT flags, DWORD timeoutMs);

    void SetFileFilter(const WCHAR* filter, int index);
    void SetDocumentName(const WCHAR* name);
    void SetSubTitle(const WCHAR* subTitle);
    // The document list: the recent documents (the newest first, at most kMruCount) with the
    // page and half each was left at, and the last folder, kept in the settings store
    // ("MRU0".."MRU7" with "MRU<n>Page" and "MRU<n>Half", "LastPath"; document_list.h). At
    // start the framework reopens the newest through OnOpenDocument with its page and half,
    // unless the tool calls EnableInitalLoading(0) in OnCreate or the file is gone.
    static constexpr int kMruCount = 8;
    void SetMRU(const WCHAR* path);
    void SetLastPath(const WCHAR* path);
    // The entry's index in the document list, or -1.
    int FindPlayListItem(const WCHAR* path);
    // Stores the page and half of entry `index`; FALSE for an index outside the list.
    BOOL SetPlayListItemParam(int index, DWORD page, DWORD half);
    int IsEmptyDocumentList();
    void EnableInitalLoading(int enable) { m_initialLoading = enable != 0; }
    // The document list's widget on `parent` at `rect` (the tools give an empty one and keep
    // it hidden until they show it): a row per recent document, whose tap reopens it. Owned
    // by the frame.
    Evl* CreatePlayList(Evl* parent, const WCHAR* name, const Rect& rect);
    Evl* GetPlayList() const { return m_playList.get(); }
    // Opens entry `index` of the document list through OnOpenDocument; its answer.
    int OpenRecentDocument(int index);

    // The title bar across the top of `parent`: `bar` (drawn with `alpha`, -1 its own) with
    // `header` over its left end, the title and the document name (the sub-title instead
    // when one is set), and two buttons at the right end from `buttons` (four states of the
    // close button, then four of the second button; `count` 8) that post `closeCommand` and
    // `secondCommand`. Owned by the frame; it also becomes the key frames' title frame.
    Evl* CreateTitleBar(Evl* parent, const WCHAR* title, AImage* bar, AImage* header,
                        AImage** buttons, int count, UINT closeCommand, UINT secondCommand,
                        int alpha);
    Evl* GetTitleBar() const { return m_titleBar.get(); }
    EvlKeyFrame* GetKeyFrame() { return &m_keyFrame; }

    // The file chooser over the whole screen, starting in the last folder (else
    // GetDefaultPath): folders and the files whose extension IsValidExtention accepts. Answers
    // 1 when cancelled, 2 when the file chosen is the document open now (nothing to do), else
    // 0 with the path in `buffer` (which must hold it: else 1). `title` null shows
    // UMMLS_Text(20); `mustExist` and `reserved` are kept. The folder chosen in becomes the
    // last path.
    int QueryFilePath(WCHAR* buffer, int capacity, const WCHAR* title, int mustExist, int reserved);
    // Gives a sheet the frame's look for this screen (DefaultSheetAttributes).
    void SetPropertySheetAttributes(EvlPropertySheet* sheet);
    // Applies a ShowWindow command (SW_HIDE 0, SW_SHOW 5) to the "HHTaskBar" window when
    // there is one.
    void ShowTaskBar(int show);
    // Keeps the device awake: sets the power manager's user-activity event.
    void WakeUp();

    HINSTANCE GetInstance() const { return m_instance; }
    HWND GetWindow() const { return m_window; }
    const WCHAR* GetApplicationName() const { return m_appName.c_str(); }
    DWORD GetOptions() const { return m_options; }
    int GetClientWidth() const { return m_clientWidth; }
    int GetClientHeight() const { return m_clientHeight; }
    int GetScreenWidth() const { return m_screenWidth; }
    int GetScreenHeight() const { return m_screenHeight; }
    int GetScreenBpp() const { return m_screenBpp; }
    bool WantsTopmost() const { return m_topmost; }
    EvlManager* GetManager() { return &m_manager; }
    QvRegistry* GetRegistry() { return &m_registry; }
    const WCHAR* GetDocumentName() const { return m_documentName.c_str(); }
    const WCHAR* GetSubTitle() const { return m_subTitle.c_str(); }
    const WCHAR* GetFileFilter() const { return m_fileFilter.c_str(); }
    const WCHAR* GetLastPath() const { return m_lastPath.c_str(); }

    // The one application object of the process (set by the constructor).
    static AFK* GetApp();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
    LRESULT Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void ReopenLastDocument();
    // The document the tool has open, as far as the frame can tell: the path last given to
    // SetMRU, until SetDocumentName names something else.
    bool IsOpenDocument(const WCHAR* path) const;

    int m_targetBpp;
    HINSTANCE m_instance = nullptr;
    HWND m_window = nullptr;
    std::u16string m_appName;
    std::u16string m_commandLine;
    int m_startFlag = 0;
    DWORD m_options = 0;
    AFK_WINDOW_HOOK m_hook = nullptr;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    int m_screenBpp = 0;
    bool m_topmost = false;
    bool m_created = false;  // OnCreate succeeded: OnDestroy and WM_QUIT are owed
    EvlManager m_manager;
    QvRegistry m_registry;
    std::u16string m_documentName;
    std::u16string m_subTitle;
    std::u16string m_fileFilter;
    int m_fileFilterIndex = 0;
    std::u16string m_lastPath;
    std::unique_ptr<qvevl::DocumentList> m_documents;
    bool m_initialLoading = true;
    std::u16string m_openPath;
    EvlKeyFrame m_keyFrame;
    std::unique_ptr<Evl> m_titleBar;
    std::unique_ptr<Evl> m_playList;
};

// What the framework's about box shows: the tool's name, version and picture.
struct AFKABOUTINFO {
    const WCHAR* name;
    const WCHAR* version;
    AImage* picture;
    AFK* app;
};
// The about box: a panel in the middle of the tool's screen with the picture, the name and the
// version, until a tap or a key closes it.
void AfkAboutCallback(const AFKABOUTINFO* info);

// An interface text of the framework by number (6 "오류": a value that cannot be shown;
// 20 "파일 열기": the title of the file chooser); an empty text for other numbers.
const WCHAR* UMMLS_Text(int number);
