// foldernav's window: creation, the dispatch of its messages to the list object, the tree pane,
// the button table and the status strip, painting, and the clean-up at close.
#include "browser_window.h"

#include "browser_strings.h"

#include "device/frame_offscreen_paint.h"
#include "device/message_box.h"
#include "device/program_messages.h"
#include "device/proc_address.h"
#include "device/registry_helpers.h"
#include "uikit/ui_registry.h"

#include <nemar/gdi_owners.h>
#include <nm_taskbar.h>

#include <cstdlib>

namespace foldernav {
namespace {

using namespace nemar::list;

// Create puts the instance in g_browser, which lets BrowserProc route messages to WndProc while
// CreateWindowExW is still running. WM_CREATE then brings up the list and the tree, and from there
// WndProc hands each message to the parts it concerns. Notices about the list and the tree come
// back through the same procedure and keep both panes on one folder. m_list and m_tree are null
// before start-up and again after ReleaseResources, which is why the handlers test them. The
// registry carries folder and layout from one run to the next.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
constexpr int kClassIcon = 103;
constexpr DWORD kListStyle = 0x41;  // a folder browser with the file manager's edit mode

// The shell broadcasts the status strip follows: the hold switch, the battery, the cables.
constexpr UINT kStripBroadcasts[] = {3124, 6085, 6100, 6101, 6256, 6257, 6363, 6364, 6811};

// The window whose WM_CREATE is coming, and then the running one: one per process.
CFileBrowserWnd* g_browser = nullptr;

LRESULT CALLBACK BrowserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    // Until its WM_CREATE the object has no window; after it, only its own.
    bool own = g_browser && (!g_browser->Window() || g_browser->Window() == window);
    if (!own)
        return DefWindowProcW(window, message, wParam, lParam);
    return g_browser->WndProc(window, message, wParam, lParam);
}

bool IsStripBroadcast(UINT message) {
    for (UINT broadcast : kStripBroadcasts)
        if (broadcast == message)
            return true;
    return false;
}

HMODULE LoadListLibrary() {
    return LoadLibraryW(u"NM_LIST.dll");
}

// Null when the export is missing or itself returns null; OnCreate treats both as a failed start.
NMListProvider* ListObject(HMODULE module) {
    auto getDllClass = ProcAddressAs<GetDllClassFn>(module, "GetDllClass");
    return getDllClass ? getDllClass() : nullptr;
}

void UnloadListLibrary(HMODULE module) {
    FreeLibrary(module);
}

}  // namespace

const ListLibrary& DeviceListLibrary() {
    // Static, because CFileBrowserWnd keeps only a reference and still calls unload through it
    // from its destructor.
    static const ListLibrary library{LoadListLibrary, ListObject, UnloadListLibrary};
    return library;
}

CFileBrowserWnd::CFileBrowserWnd(const ListLibrary& library, FolderSource& folders)
    : m_library(library), m_folders(folders) {
    m_shellWindow = FindWindowW(kShellWindowClass, nullptr);
    // Registered message numbers are assigned at run time, so WndProc compares them with if rather
    // than with case labels.
    m_changeButtonEffect = RegisterWindowMessageW(kChangeButtonEffectMessage);
    m_changeVolume = RegisterWindowMessageW(kChangeSysVolMessage);
}

CFileBrowserWnd::~CFileBrowserWnd() {
    ReleaseResources();
    // A newer window may have taken g_browser over, and is then left in place.
    if (g_browser == this)
        g_browser = nullptr;
}

HWND CFileBrowserWnd::Create(HINSTANCE instance) {
    // Must come before CreateWindowExW, which sends WM_CREATE before it returns; otherwise
    // BrowserProc would pass that message to DefWindowProcW and OnCreate would not run.
    g_browser = this;
    PostToShell(WM_SHOW_WAIT_WINDOW, 1, 0);
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = BrowserProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kClassIcon));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kFileBrowserWindowClass;
    // A class left registered by an earlier window of this process (tests make several) is
    // the same class.
    if (!RegisterClassW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    HWND window =
        CreateWindowExW(WS_EX_NOANIMATION, kFileBrowserWindowClass, kBrowserWindowName, WS_VISIBLE,
                        0, 0, kScreenWidth, kScreenHeight, nullptr, nullptr, instance, nullptr);
    // Null also covers a failed OnCreate: its -1 from WM_CREATE makes CreateWindowExW destroy the
    // window and return null.
    if (window) {
        ShowWindow(window, SW_SHOW);
        SetFocus(window);
        SetForegroundWindow(window);
        OnPaint();
    }
    // The device left the shell's busy pop-up up when the window failed; it is hidden either way.
    PostToShell(WM_SHOW_WAIT_WINDOW, 0, 0);
    return window;
}

LRESULT CFileBrowserWnd::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == m_changeVolume) {
        TaskBarWndProc(window, message, wParam, lParam);
        return 1;
    }
    if (message == m_changeButtonEffect) {
        if (m_list)
            m_list->WndProc(window, message, wParam, lParam);
        m_toolkit.SetButtonSound(wParam != 0);
        TaskBarSetButtonSound();
        return 1;
    }
    if (IsStripBroadcast(message)) {
        TaskBarWndProc(window, message, wParam, lParam);
        return 0;
    }
    switch (message) {
        case WM_CREATE: {
            m_window = window;
            LRESULT result = OnCreate();
            if (result == 0) {
                ShowWindow(window, SW_MINIMIZE);
                TaskBarWndProc(window, message, wParam, lParam);
                TaskBarSetButtonSound();
            }
            return result;
        }
        case WM_DESTROY:
        case WM_REQUEST_EXIT:
            OnClose();
            return 1;
        case WM_ACTIVATE:
            TaskBarWndProc(window, message, wParam, lParam);
            return 0;
        case WM_PAINT:
            OnPaint();
            return 1;
        case WM_ERASEBKGND:
            return 0;  // the paint covers every pixel
        case WM_TIMER:
            return OnTimer(wParam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE:
            return OnPointer(message, wParam, lParam);
        case WM_DEVICECHANGE:
            // The tree hears the card come and go even when the list moved away from it: the
            // device passed it on only when the list ignored the message, which left a removed
            // card in the tree whenever the list had been showing a folder on it.
            if (m_list)
                m_list->WndProc(window, message, wParam, lParam);
            if (m_tree)
                m_tree->WndProc(window, message, wParam, lParam);
            return 0;
        case WM_USER:
            return OnCommand(wParam);
        case kListToolbar:
        case kListItemChosen:
        case kListSelectionMoved:
        case kListFolderChanged:
        case WM_FOLDERTREE_SELCHANGE:
            return OnListNotice(message, wParam);
        case WM_CHANGE_LANGUAGE:
            return OnChangeLanguage(wParam, lParam);
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CFileBrowserWnd::OnCreate() {
    m_buttonSet = 0;
    m_reserved = 0;
    // Comes first because the failure path below already shows a message box.
    LoadMsgBoxLibrary();
    if (!m_listLibrary)
        m_listLibrary = m_library.load();
    m_list = m_listLibrary ? m_library.object(m_listLibrary) : nullptr;
    if (!m_tree)
        m_tree = std::make_unique<CFolderTreeView>(m_toolkit, m_folders);
    bool started = false;
    if (m_list && m_tree) {
        WCHAR* select =
            RegReadStringAlloc(HKEY_LOCAL_MACHINE, kBrowserSettingsKey, u"Select", nullptr);
        NMListDesc desc{kListStyle, kFilterEveryFile, select, nullptr};
        bool created = m_list->Create(m_window, 1, 0, &desc) != 0;
        // Freed whether or not the list was created, and only now, since desc pointed to it during
        // Create.
        std::free(select);
        if (created) {
            // 445 + 300 = 745, the left edge of the right button column.
            m_list->SetPosition(445, 0, 300, 448, 0);
            // The tree starts at the folder the list reports, so the list has to be created before
            // it.
            started = m_tree->Init(m_window, m_list->GetFolder(0));
        }
    }
    // One exit for each failed step: no library, no object, list not created or tree not
    // initialised. BrowserString gives null here unless LoadBrowserStrings has run before.
    if (!started) {
        ShowMsgBox(BrowserString(kStringStartFailed), 49, 2000);
        return -1;
    }
    m_tree->Layout(55, 0, 271, 448, false);
    m_controls.LoadBitmaps(GetModuleHandleW(nullptr));
    TaskBarLoadSkinImageFromRegistry();
    bool sound = RegReadDword(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SOUND", u"Button Sound", 1) != 0;
    m_toolkit.SetButtonSound(sound ? 1 : 0);
    TaskBarSetButtonSound(sound);
    m_toolkit.SetScreenSize(kScreenWidth, kScreenHeight);
    SetButtonSet(0);
    // Kept as a DWORD for the range test below: a stored 0xFFFFFFFF counts as a large number and
    // fails it, where a signed -1 would pass as less than 3.
    DWORD mode = RegReadDword(HKEY_LOCAL_MACHINE, kBrowserSettingsKey, u"Mode", 0);
    m_mode = static_cast<int>(mode);
    if (mode < kLayoutCount)
        SetLayout(m_mode);  // another value keeps the start-up placement
    return 0;
}

// The parts draw into one memory context in a fixed order: list, tree, button table, status strip.
// List and tree get WM_PAINT as a direct call with the context in wParam and the address of the
// update rectangle in lParam, so neither may be kept after the call.
void CFileBrowserWnd::OnPaint() {
    frame::PaintOffscreen(m_window, kScreenWidth, kScreenHeight,
                          [this](HDC screen, HDC memory, const RECT& update) {
                              WPARAM target = reinterpret_cast<WPARAM>(memory);
                              LPARAM rect = reinterpret_cast<LPARAM>(&update);
                              if (m_list)
                                  m_list->WndProc(m_window, WM_PAINT, target, rect);
                              if (m_tree)
                                  m_tree->WndProc(m_window, WM_PAINT, target, rect);
                              m_toolkit.Paint(screen, memory, &update, m_controls.Table());
                              TaskBarPaint(screen, memory, &update);
                          });
}

LRESULT CFileBrowserWnd::OnTimer(WPARAM id) {
    // Timer ids are shared out by range: 2150 goes to the strip, 1120 to the list alone, 1151 to
    // the list and then the tree, and 3000 to none of them.
    if (id >= 2100 && id <= 2199) {
        TaskBarWndProc(m_window, WM_TIMER, id, 0);
    } else if (id >= 1100 && id <= 1199) {
        if (m_list)
            m_list->WndProc(m_window, WM_TIMER, id, 0);
        if (id >= 1150 && id <= 1152 && m_tree)
            m_tree->WndProc(m_window, WM_TIMER, id, 0);
    }
    return 0;
}

LRESULT CFileBrowserWnd::OnPointer(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_list)
        m_list->WndProc(m_window, message, wParam, lParam);
    if (m_tree)
        m_tree->WndProc(m_window, message, wParam, lParam);
    // Moves stop here; the button table and the strip get only presses and releases.
    if (message == WM_MOUSEMOVE)
        return 0;
    UICTRL* table = m_controls.Table();
    if (message == WM_LBUTTONDOWN)
        m_toolkit.OnLButtonDown(m_window, wParam, lParam, table);
    else
        m_toolkit.OnLButtonUp(m_window, wParam, lParam, table);
    TaskBarWndProc(m_window, message, wParam, lParam);
    return 0;
}

LRESULT CFileBrowserWnd::OnListNotice(UINT message, WPARAM wParam) {
    // Both are null once ReleaseResources has run, so a notice still in the queue is dropped. The
    // cases below, and SaveCurrentFolder, rely on this test.
    if (!m_list || !m_tree)
        return 0;
    switch (message) {
        case kListToolbar:
            // 2 brings the normal buttons and 3 the edit buttons; another value leaves them as
            // they are. The message goes on to the list in each case.
            if (wParam == 2)
                SetButtonSet(0);
            else if (wParam == 3)
                SetButtonSet(1);
            return m_list->WndProc(m_window, message, wParam, 0);
        case kListItemChosen:
            OnCommand(kCommandEnter);
            return 0;
        case kListSelectionMoved:
            SaveCurrentFolder();
            return 0;
        case kListFolderChanged:
            if (const WCHAR* folder = m_list->GetFolder(0)) {
                std::u16string shown(folder);  // valid only until the list's next call
                m_tree->SelectPath(shown.c_str(), true);
                SaveCurrentFolder();
            }
            return 0;
        case WM_FOLDERTREE_SELCHANGE: {
            // An empty path leaves the list's folder as it is.
            std::u16string path = m_tree->SelectedPath();
            if (!path.empty())
                m_list->SetFolder(0, path.c_str());
            return 0;
        }
        default:
            return 0;
    }
}

LRESULT CFileBrowserWnd::OnChangeLanguage(WPARAM wParam, LPARAM lParam) {
    // The list gets the message whether or not the window's own texts load; a failed load replaces
    // the list's result with -1.
    LRESULT result = m_list ? m_list->WndProc(m_window, WM_CHANGE_LANGUAGE, wParam, lParam) : 0;
    if (!LoadBrowserStrings())
        return -1;
    return result;
}

// Writes the value OnCreate reads back as the list's start folder; when the list gives no folder,
// the earlier value stays. m_list is not tested here, so the caller must have done so.
void CFileBrowserWnd::SaveCurrentFolder() {
    WCHAR folder[MAX_PATH] = {};
    if (m_list->GetCurrentFolder(0, folder, MAX_PATH))
        RegWriteString(HKEY_LOCAL_MACHINE, kBrowserSettingsKey, u"Select", folder);
}

HWND CFileBrowserWnd::ShellWindow() {
    // Tried again on each call while no shell window is known, so a shell that starts later is
    // still found.
    if (!m_shellWindow)
        m_shellWindow = FindWindowW(kShellWindowClass, nullptr);
    return m_shellWindow;
}

// Posts rather than sends, so the caller does not wait for the shell. False when there is no shell
// window or the post fails.
bool CFileBrowserWnd::PostToShell(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND shell = ShellWindow();
    return shell && PostMessageW(shell, message, wParam, lParam);
}

void CFileBrowserWnd::OnClose() {
    ReleaseResources();
    PostQuitMessage(0);
}

// Everything freed is cleared, so a second close and the destructor at exit find nothing left
// (the device freed it all again there).
void CFileBrowserWnd::ReleaseResources() {
    // Reset here so that the tree goes before m_toolkit, which it was built with; member
    // destruction alone would take m_toolkit first, as it is declared later.
    m_tree.reset();
    if (m_listLibrary)
        m_library.unload(m_listLibrary);
    m_listLibrary = nullptr;
    // The object came from the library just unloaded, so the pointer must not outlast it.
    m_list = nullptr;
    m_controls.DeleteBitmaps();
    FreeMsgBoxLibrary();
}

}  // namespace foldernav
