// leafread's window: the libraries it reaches, creation, the dispatch of its messages, the
// main control table and the pointer.
#include "viewer_window.h"

#include "shell_posts.h"
#include "viewer_messages.h"
#include "viewer_settings.h"

#include "device/proc_address.h"
#include "device/program_messages.h"
#include "device/registry_helpers.h"
#include "device/usb_product_id.h"
#include "uikit/program_settings.h"

#include <nemar/status_broadcasts.h>
#include <nm_taskbar.h>
#include <nm_textview.h>

#include <cstdlib>

namespace leafread {
namespace {

using nemar::list::kListItemChosen;

// Creates the window, passes its messages to the libraries and handlers that act on them, and
// shuts the viewer down. ViewerProc reaches the one viewer through g_viewer, and WndProc then
// picks the receivers; pointer and timer messages go to several in turn. Painting walks m_table,
// whose owner-draw rows call the pane, the strip, the list and the option texts. Create sets
// g_viewer before making the window, because WM_CREATE arrives during that call, and keeps
// painting off until a tab is selected. Exit sets m_closing, after which WndProc answers 0 to
// everything.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
constexpr int kClassIcon = 100;
constexpr WORD kHebrew = 13;

// The shell's broadcasts the status strip follows.
constexpr UINT kStripMessages[] = {WM_ACTIVATE, 6085, 6100, 6101, 6363, 6364, 6811, 3124};

// The running viewer: one per process; the table's owner-draw records reach it here.
CTextViewerWnd* g_viewer = nullptr;

LRESULT CALLBACK ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    // Messages can arrive before WM_CREATE has stored the handle, so a viewer without one accepts
    // any window of the class; later it accepts only its own.
    bool own = g_viewer && (!g_viewer->Window() || g_viewer->Window() == window);
    if (!own)
        return DefWindowProcW(window, message, wParam, lParam);
    return g_viewer->WndProc(window, message, wParam, lParam);
}

HMODULE LoadListLibrary() {
    return LoadLibraryW(kListLibraryPath);
}
NMListProvider* ListObject(HMODULE module) {
    auto getDllClass = ProcAddressAs<GetDllClassFn>(module, "GetDllClass");
    return getDllClass ? getDllClass() : nullptr;
}
void UnloadListLibrary(HMODULE module) {
    FreeLibrary(module);
}
const ListLibrary kDeviceList{LoadListLibrary, ListObject, UnloadListLibrary};

WORD SystemPrimaryLanguage() {
    // The low ten bits are the primary language and the rest the sublanguage: 0x040D gives 13,
    // which is kHebrew.
    return static_cast<WORD>(GetSystemDefaultLangID() & 0x3FF);
}

// The coordinate is taken as unsigned: with the pointer captured, a position one pixel left of the
// window (-1) reads as 65535, not as a negative number.
int PointX(LPARAM lParam) {
    return static_cast<int>(lParam & 0xFFFF);
}
int PointY(LPARAM lParam) {
    return static_cast<int>((lParam >> 16) & 0xFFFF);
}

bool IsStripMessage(UINT message) {
    for (UINT strip : kStripMessages)
        if (strip == message)
            return true;
    return false;
}

int PaintText(HDC reference, HDC target, const RECT* update, UICTRL*, const XYWH*) {
    return g_viewer && g_viewer->Pane().Paint(reference, target, update) ? 1 : 0;
}
int PaintStrip(HDC reference, HDC target, const RECT* update, UICTRL*, const XYWH*) {
    return TaskBarPaint(reference, target, update) ? 1 : 0;
}
// The list draws itself through its own WndProc, by a WM_PAINT that carries the target DC in
// wParam and the update rectangle in lParam. This is why WndProc holds the window's real WM_PAINT
// back from it.
int PaintList(HDC, HDC target, const RECT* update, UICTRL*, const XYWH*) {
    if (g_viewer && g_viewer->List())
        g_viewer->List()->WndProc(g_viewer->Window(), WM_PAINT, reinterpret_cast<WPARAM>(target),
                                  reinterpret_cast<LPARAM>(update));
    return 1;
}
int PaintOptionTexts(HDC, HDC target, const RECT* update, UICTRL*, const XYWH*) {
    if (g_viewer)
        g_viewer->Options().PaintTexts(target, update, g_viewer->Font());
    return 1;
}

}  // namespace

ViewerParts DeviceViewerParts() {
    return {&kDeviceList, &DeviceTextPane(), ShowViewerMessage, SystemPrimaryLanguage,
            GetTickCount};
}

// m_bitmaps is declared before m_tabBar and m_options and so exists when they receive it.
// BuildTable comes last because it takes pointers to the tables of both.
CTextViewerWnd::CTextViewerWnd(const ViewerParts& parts)
    : m_parts(parts), m_tabBar(m_bitmaps), m_options(*parts.pane, m_bitmaps) {
    BuildTable();
}

CTextViewerWnd::~CTextViewerWnd() {
    // m_list belongs to this module, so it is not deleted separately and must not be used after
    // the unload.
    if (m_listModule)
        m_parts.list->unload(m_listModule);
    if (m_font)
        DeleteObject(m_font);
    if (g_viewer == this)
        g_viewer = nullptr;
}

// Lays the 800x480 screen out: the text from x 55 to 745 between the columns, the strip from y 448
// to 480. The list and the two option rows start hidden and are turned on by ShowRightPanel.
// Several rows hold pointers to tables of member objects, and kRowEnd closes the table.
void CTextViewerWnd::BuildTable() {
    m_table[kRowMode] = {0, 1, 0, 0, 0, 0, kUiBackgroundMode, 1};
    m_table[kRowLeftColumn] = {0, 1, 0, 0, kScreenWidth, 448, kUiGroup, m_tabBar.LeftColumn()};
    m_table[kRowRightColumn] = {0, 1, 0, 0, kScreenWidth, 448, kUiGroup, m_tabBar.RightColumn()};
    m_table[kRowText] = {0, 1, 55, 0, 690, 448, kUiOwnerDraw, &PaintText};
    m_table[kRowStrip] = {0, 1, 0, 448, kScreenWidth, 32, kUiOwnerDraw, &PaintStrip};
    m_table[kRowList] = {0, 0, 445, 0, 300, 448, kUiOwnerDraw, &PaintList};
    m_table[kRowOptions] = {0, 0, 0, 0, kScreenWidth, 448, kUiGroup, m_options.Table()};
    m_table[kRowOptionTexts] = {0, 0, 445, 0, 300, 448, kUiOwnerDraw, &PaintOptionTexts};
    m_table[kRowEnd] = {0, 0, 0, 0, 0, 0, kUiEnd, 0};
}

HWND CTextViewerWnd::Create(HINSTANCE instance, const ViewerCommandLine& commandLine) {
    g_viewer = this;
    PostToShell(WM_MAIN_COMMAND, MAIN_CMD_APP_START, kProgramText);
    if (!m_listModule)
        m_listModule = m_parts.list->load();
    m_list = m_listModule ? m_parts.list->object(m_listModule) : nullptr;
    // Covers both a library that did not load and one that gave no object.
    if (!m_list) {
        Exit();
        return nullptr;
    }
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = ViewerProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kClassIcon));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kTextViewerWindowClass;
    // A class left registered by an earlier window of this process (tests make several) is
    // the same class.
    bool registered = RegisterClassW(&windowClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    HWND window = registered ? CreateWindowExW(WS_EX_NOANIMATION, kTextViewerWindowClass,
                                               kViewerWindowName, WS_VISIBLE, 0, 0, kScreenWidth,
                                               kScreenHeight, nullptr, nullptr, instance, nullptr)
                             : nullptr;
    // The window can exist and still be finished: OnCreate calls Exit when the user declines to go
    // on without the skin. The second Exit then returns at once.
    if (!window || m_closing) {
        Exit();
        return nullptr;
    }
    // Until these calls the four ids are 0, so messages sent while the window is being created
    // cannot match a registered one.
    m_brightnessMessage = RegisterWindowMessageW(kChangeBrightnessMessage);
    m_themeMessage = RegisterWindowMessageW(kChangeThemeMessage);
    m_buttonEffectMessage = RegisterWindowMessageW(kChangeButtonEffectMessage);
    m_volumeMessage = RegisterWindowMessageW(kChangeSysVolMessage);
    DWORD sound = GetButtonSoundSetting();
    m_toolkit.SetButtonSound(sound);
    Pane().SetButtonSound(sound != 0);
    CreateLists();
    // The store works on the list object, so the lists are created first and the bookmarks loaded
    // after.
    m_bookmarks = std::make_unique<CBookmarkStore>(m_list);
    m_bookmarks->LoadBookmarks();
    RestoreTextPane(commandLine);
    if (commandLine.autoplay) {
        SwitchTab(Tab::kDocuments);
        OpenFile(commandLine.path);
    } else {
        SelectStoredTab();
    }
    // WM_PAINT draws from here on. UpdateWindow then paints what is invalid before the busy pop-up
    // is taken down.
    m_paintEnabled = true;
    UpdateWindow(m_window);
    ShowShellWait(false);
    return m_window;
}

void CTextViewerWnd::CreateLists() {
    // The parent comes first because CreateDirectoryW makes only the last part of a path. A
    // directory that already exists just makes the call fail, which is ignored.
    CreateDirectoryW(u"\\NAND\\Media", nullptr);
    CreateDirectoryW(u"\\NAND\\Media\\Documents", nullptr);
    if (!RegValueExists(HKEY_LOCAL_MACHINE, kViewerSettingsKey, kCurrentFileValue))
        RegCreateWriteString(HKEY_LOCAL_MACHINE, kViewerSettingsKey, kCurrentFileValue,
                             u"\\NAND\\Media\\Documents");
    // The descriptor below borrows this string's buffer, so the string has to live until
    // m_list->Create has returned.
    std::u16string start =
        RegReadString(HKEY_LOCAL_MACHINE, kViewerSettingsKey, kCurrentFileValue, u"");
    constexpr DWORD kTextFilter = 0x80001;
    // The order gives the list numbers used in kTabs of viewer_tabs.cpp: 0 for files, 1 for
    // bookmarks.
    const NMListDesc lists[2] = {
        {0x11, kTextFilter, start.c_str(), u"NEMAR K1"},
        {0x14, kTextFilter, nullptr, ViewerText(kStringBookmarkRoot)},
    };
    m_list->Create(m_window, 2, 0, lists);
    m_list->SetPosition(445, 0, 300, 448, 0);
}

LRESULT CTextViewerWnd::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_closing)
        return 0;
    if (message == m_brightnessMessage || message == m_themeMessage ||
        message == m_buttonEffectMessage || message == m_volumeMessage) {
        // An id still 0, before registration or after a failed one, equals WM_NULL; such a message
        // must go on to the normal dispatch.
        if (message != 0) {
            OnRegistered(message, wParam, lParam);
            return 0;
        }
    }
    // Handled ahead of the forwarding below, since OnCreate passes WM_CREATE to the list itself
    // and the list would otherwise get it twice.
    if (message == WM_CREATE) {
        m_window = window;
        return OnCreate();
    }
    // The list sees a message before the window acts on it, and the window's own handling still
    // follows.
    if (message != WM_PAINT && m_list)
        m_list->WndProc(window, message, wParam, lParam);
    // These end here, so WM_ACTIVATE, for one, does not reach DefWindowProcW.
    if (IsStripMessage(message)) {
        TaskBarWndProc(window, message, wParam, lParam);
        return 0;
    }
    switch (message) {
        case WM_DESTROY:
        case WM_REQUEST_EXIT:
            Exit();
            return 0;
        case WM_PAINT:
            // While painting is off the area is still validated; left invalid, it would make the
            // system send WM_PAINT again and again.
            if (m_paintEnabled)
                m_toolkit.OnPaint(window, m_table);
            else
                ValidateRect(window, nullptr);
            return 0;
        // Skips the default erase with the class's white brush; the control table covers the
        // drawing.
        case WM_ERASEBKGND:
        case WM_SETCURSOR:
            return 0;
        case WM_COPYDATA:
            OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
            return 0;
        // The strip, the pane and the viewer all run timers on this window, so each is offered the
        // id.
        case WM_TIMER:
            TaskBarWndProc(window, message, wParam, lParam);
            Pane().WndProc(window, message, wParam, lParam);
            OnTimer(wParam);
            return 0;
        case WM_MOUSEMOVE:
            Pane().WndProc(window, message, wParam, lParam);
            m_toolkit.OnMouseMove(window, wParam, lParam, m_table);
            return 0;
        case WM_LBUTTONDOWN:
            OnPointerDown(wParam, lParam);
            return 0;
        case WM_LBUTTONUP:
            OnPointerUp(wParam, lParam);
            return 0;
        case WM_USER:
            OnUser(wParam);
            return 0;
        case WM_TV_TAB:
            // The range check guards the array index. The array follows the order of the command
            // codes, not that of Tab: kTabBookmark gives index 0.
            if (wParam >= kTabBookmark && wParam <= kTabDocuments) {
                constexpr Tab kTabs[] = {Tab::kBookmark, Tab::kFiles, Tab::kSettings,
                                         Tab::kDocuments};
                SwitchTab(kTabs[wParam - kTabBookmark]);
            }
            return 0;
        case WM_TV_BOOKMARK_CMD:
            OnBookmarkCommand(wParam);
            return 0;
        case WM_TV_OPTION_CMD:
            OnOptionCommand(wParam, lParam);
            return 0;
        case WM_TV_FILE_CMD:
            OnFileCommand(wParam);
            return 0;
        case WM_TV_TEXT_CMD:
            OnTextCommand(wParam);
            return 0;
        case kListItemChosen:
            OnListItemOpen();
            return 0;
        case kTextViewWork:
            Pane().WndProc(window, message, wParam, lParam);
            return 0;
        case kTextViewScrollEnded:
            OnScrollEnded();
            return 0;
        case WM_CHANGE_LANGUAGE:
            OnChangeLanguage(wParam, lParam);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Returns 0 even after an Exit, so CreateWindowExW still succeeds; Create learns of the failure
// from m_closing.
LRESULT CTextViewerWnd::OnCreate() {
    LOGFONTW font{};
    LoadDefaultFont(&font);
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = 5;
    if (m_font)
        DeleteObject(m_font);
    m_font = CreateFontIndirectW(&font);
    if (!LoadSkin()) {
        // The busy pop-up is down while the box waits for its answer and comes back only if the
        // start goes on.
        ShowShellWait(false);
        if (m_parts.message(m_window, MessageKind::kSkinFailed) != 1) {
            Exit();
            return 0;
        }
        ShowShellWait(true);
    }
    m_toolkit.SetScreenSize(kScreenWidth, kScreenHeight);
    m_options.Create(m_window, ReadUsbProductId(u"[TEXT VIEWER] "));
    // Matches the initial m_mode, kModeFiles, until Create selects the tab to show.
    m_tabBar.Highlight(Tab::kFiles);
    m_table[kRowRightColumn].data = m_tabBar.RightColumn();
    TaskBarWndProc(m_window, WM_CREATE, 0, 0);
    if (m_list)
        m_list->WndProc(m_window, WM_CREATE, 0, 0);
    Pane().SetTitleUpdate(false);
    Pane().WndProc(m_window, WM_CREATE, 0, 0);
    return 0;
}

// Each load stands to the left of its &&, so a failure does not stop the later ones and as much of
// the skin as possible is in place. Without a theme path the program's own bitmaps are still
// loaded, but the result is false.
bool CTextViewerWnd::LoadSkin() {
    SkinColors colours{};
    LoadSkinColors(&colours);
    WCHAR* theme = GetThemePath();
    bool loaded = theme != nullptr;
    loaded = m_bitmaps.Load(GetModuleHandleW(nullptr)) && loaded;
    if (theme) {
        loaded = TaskBarLoadSkinImage(theme) && loaded;
        loaded = Pane().LoadSkinImage(theme) && loaded;
        std::free(theme);
    }
    return loaded;
}

void CTextViewerWnd::OnRegistered(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == m_brightnessMessage) {
        m_options.OnBrightnessChanged(wParam);
    } else if (message == m_themeMessage) {
        // The result is ignored: a theme change at run time shows no box, unlike a failure at
        // start.
        LoadSkin();
        InvalidateRect(m_window, nullptr, FALSE);
        Pane().WndProc(m_window, message, wParam, lParam);
        TaskBarWndProc(m_window, message, wParam, lParam);
        if (m_list)
            m_list->WndProc(m_window, message, wParam, lParam);
    } else if (message == m_buttonEffectMessage) {
        // Only bit 0 of wParam carries the on or off state.
        m_toolkit.SetButtonSound(wParam & 1);
        Pane().SetButtonSound((wParam & 1) != 0);
        if (m_list)
            m_list->WndProc(m_window, message, wParam, lParam);
    } else {
        TaskBarWndProc(m_window, message, wParam, lParam);
    }
}

// A press in the text area may start a swipe or complete a double tap, so both are tracked before
// the libraries see it. The press is remembered for OnPointerUp, and the capture brings the
// release here even from outside the window.
void CTextViewerWnd::OnPointerDown(WPARAM wParam, LPARAM lParam) {
    int x = PointX(lParam), y = PointY(lParam);
    bool fullScreen = (m_mode & kModeFullScreen) != 0;
    if (InArea(LayoutOf(m_mode).textArea, x, y)) {
        m_pressed = true;
        m_pressX = x;
        m_pressY = y;
        SetCapture(m_window);
        if (m_doubleTap.Tap(m_parts.tickCount(), fullScreen)) {
            if (fullScreen) {
                // Leaves full screen. CurrentTab is evaluated while m_mode still holds both bits,
                // and SwitchTab then drops the full-screen one.
                Pane().SetTextFont(nullptr, 0, false);
                SwitchTab(CurrentTab());
            } else if (m_parts.systemLanguage() != kHebrew) {
                Pane().SetTextFont(nullptr, 0, true);
                EnterFullScreen();
            }
            // The tap that switches is used up here; the pane, the strip and the buttons do not
            // get it.
            return;
        }
    }
    Pane().WndProc(m_window, WM_LBUTTONDOWN, wParam, lParam);
    TaskBarWndProc(m_window, WM_LBUTTONDOWN, wParam, lParam);
    m_toolkit.OnLButtonDown(m_window, wParam, lParam, m_table);
}

void CTextViewerWnd::OnPointerUp(WPARAM wParam, LPARAM lParam) {
    int x = PointX(lParam), y = PointY(lParam);
    if (InArea(LayoutOf(m_mode).textArea, x, y)) {
        // Swipes turn pages only when line mode is off and the press also began in the text area.
        if (m_pressed && !LineMode()) {
            bool fullScreen = (m_mode & kModeFullScreen) != 0;
            int step = SwipeStep(m_pressX, m_pressY, x, y, fullScreen, false);
            if (step != 0) {
                // A positive step means the page before, a negative one the page after.
                if (step > 0)
                    Pane().PageUp();
                else
                    Pane().PageDown();
                m_pressed = false;
                ReleaseCapture();
            }
        }
    } else {
        InvalidateRect(m_window, nullptr, FALSE);
    }
    // Passed on even after a swipe, because the pane may have taken the press and needs its
    // release.
    Pane().WndProc(m_window, WM_LBUTTONUP, wParam, lParam);
    TaskBarWndProc(m_window, WM_LBUTTONUP, wParam, lParam);
    m_toolkit.OnLButtonUp(m_window, wParam, lParam, m_table);
}

void CTextViewerWnd::OnCopyData(const COPYDATASTRUCT* data) {
    if (!data || data->dwData != COPYDATA_OPEN_FILE || !data->lpData)
        return;
    // The path within the bytes sent, up to its terminator.
    const auto* text = static_cast<const WCHAR*>(data->lpData);
    // cbData counts bytes: 20 bytes give 10 units, and an odd last byte is dropped.
    size_t units = data->cbData / sizeof(WCHAR);
    // Copying first bounds the search for the terminator: the string adds its own, so a sender
    // that left it out causes no read past the data. The sender's buffer is also valid only during
    // this message.
    std::u16string path(text, units);
    path.resize(std::char_traits<WCHAR>::length(path.c_str()));
    m_currentPath = path;
    SwitchTab(Tab::kDocuments);
    Pane().SetTextFile(path.c_str());
    ShowWindow(m_window, SW_SHOW);
    SetForegroundWindow(m_window);
    SetFocus(m_window);
}

// Close ends the program, while Home brings the shell forward and leaves the viewer running
// minimized.
void CTextViewerWnd::OnUser(WPARAM code) {
    if (code == kUserClose) {
        Exit();
    } else if (code == kUserHome) {
        if (HWND shell = FindWindowW(kShellWindowClass, nullptr)) {
            SetForegroundWindow(shell);
            SetFocus(shell);
        }
        ShowWindow(m_window, SW_MINIMIZE);
    }
}

// Compares the whole mode, so nothing opens in full screen, where an extra bit is set.
void CTextViewerWnd::OnListItemOpen() {
    if (m_mode == kModeBookmark)
        OpenBookmark();
    else if (m_mode == kModeFiles)
        OnFileCommand(kCodeEnter);
}

void CTextViewerWnd::OnChangeLanguage(WPARAM wParam, LPARAM lParam) {
    // Comes first, so that the option menu and the pane take their texts from the new language.
    LoadViewerStrings();
    if (m_mode == kModeSettings)
        m_options.Rebuild();
    Pane().WndProc(m_window, WM_CHANGE_LANGUAGE, wParam, lParam);
}

void CTextViewerWnd::Exit() {
    if (m_closing)
        return;
    // Set before anything else: ShowWindow sends messages back into WndProc, which must already
    // ignore them.
    m_closing = true;
    if (m_window)
        ShowWindow(m_window, SW_HIDE);
    // Null when the start failed before the store was made.
    if (m_bookmarks)
        m_bookmarks->SaveBookmarks();
    // Only a viewer that came up has a position to keep: an exit from a failed start would
    // otherwise overwrite the stored one with 0.
    if (m_window)
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kViewerSettingsKey, kOffsetValue,
                            Pane().GetFileCurrentOffset());
    FreeViewerMessages();
    HoldAutoOff(false);
    m_holdingAutoOff = false;
    PostToShell(WM_MAIN_COMMAND, MAIN_CMD_APP_END, kProgramText);
    // After a failed Create this leaves WM_QUIT waiting, so the message loop that WinMain still
    // enters ends.
    PostQuitMessage(0);
}

}  // namespace leafread
