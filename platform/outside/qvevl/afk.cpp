// AFK: the application frame. One object per process (the tool's global); it makes the main
// window and routes its messages:
//
//   WM_CREATE            -> OnCreate (before the hook: the tool's own start); -1 fails it
//   WM_DESTROY           -> OnDestroy, then WM_QUIT ends Run (only after a successful OnCreate)
//   the key frames' timer and the frame's own reopening message -> the frame, never the hook
//   WM_CLOSE during a modal loop -> ends the loops, then comes again
//   WM_KEYDOWN/WM_KEYUP  -> the focused widget first (event 9/10), whatever the hook answers,
//                           so a tool may swallow a key in its hook and still have its pages
//                           take it
//   everything           -> the tool's hook; 0 ends the message there
//   pen and WM_PAINT     -> the widget tree
//   the rest             -> DefWindowProc (WM_CLOSE destroys the window, as the shell expects)
#include "qvevl/afk.h"

#include "document_list.h"
#include "modal_loop.h"
#include "timed_message_box.h"

#include <nemar/crt_wide.h>

#include <windows.h>

namespace {

AFK* g_app = nullptr;
constexpr WCHAR kFrameClass[] = u"QvEvlFrame";
// The window system's "default position and size" in a Rect (CW_USEDEFAULT).
constexpr int kDefault = int(0x80000000u);
// Posted to the main window once it is up: reopen the newest document of the list. Posted
// rather than called so the screen is painted before a large document loads.
constexpr UINT kReopenMessage = WM_USER + 0x7E51;

}  // namespace

AFK::AFK(int targetBpp)
    : m_targetBpp(targetBpp), m_documents(std::make_unique<qvevl::DocumentList>(&m_registry)) {
    g_app = this;
}

AFK::~AFK() {
    if (g_app == this)
        g_app = nullptr;
}

AFK* AFK::GetApp() {
    return g_app;
}

int AFK::OnCreate(HWND window) {
    m_window = window;
    RECT client{};
    GetClientRect(window, &client);
    m_clientWidth = client.right - client.left;
    m_clientHeight = client.bottom - client.top;
    m_manager.Attach(window);
    m_keyFrame.Attach(window);
    return 1;
}

void AFK::OnDestroy() {
    m_manager.ReleaseCapture();
    m_keyFrame.ClearFrames();
    m_keyFrame.SetTitleBar(nullptr);
    m_keyFrame.Attach(nullptr);
    m_titleBar.reset();
    m_playList.reset();
}

int AFK::OnOpenDocument(const WCHAR*, DWORD, DWORD) {
    return 0;
}

int AFK::IsValidExtention(const WCHAR*) {
    return 0;
}

int AFK::IsFolderGroupingExtention(const WCHAR*) {
    return 0;
}

int AFK::QueryReadAllFiles(const WCHAR*) {
    return 0;
}

void AFK::PopupVersionInfo() {
    MessageBoxW(m_appName.c_str(), m_appName.c_str(), MB_OK, 0);
}

const WCHAR* AFK::GetDefaultPath() {
    return u"\\";
}

LONG AFK::OnCtlColorEdit(HWND, HDC) {
    return 0;
}

int AFK::PreTranslateMessage(MSG*) {
    return 0;
}

int AFK::InitApp(HINSTANCE instance, const WCHAR* commandLine, const WCHAR* name, int,
                 int startFlag, int) {
    m_instance = instance;
    m_commandLine = commandLine ? commandLine : u"";
    m_appName = name ? name : u"";
    m_startFlag = startFlag;
    m_registry.SetApplication(m_appName.c_str());
    m_documents->Load();
    WCHAR lastPath[MAX_PATH] = {};
    if (m_registry.GetString(u"LastPath", lastPath, MAX_PATH))
        m_lastPath = lastPath;
    if (startFlag == 1) {
        if (HWND running = FindWindowW(kFrameClass, m_appName.c_str())) {
            SetForegroundWindow(running);
            return 0;
        }
    }
    WNDCLASSW wc{};
    if (!GetClassInfoW(instance, kFrameClass, &wc)) {
        wc.lpfnWndProc = &AFK::WindowProc;
        wc.hInstance = instance;
        wc.lpszClassName = kFrameClass;
        if (!RegisterClassW(&wc))
            return 0;
    }
    return 1;
}

int AFK::InitInstance(HWND parent, DWORD style, DWORD options, int iconId, AFK_WINDOW_HOOK hook,
                      int, const Rect& rect) {
    m_options = options;
    m_hook = hook;
    m_screenWidth = GetSystemMetrics(SM_CXSCREEN);
    m_screenHeight = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    m_screenBpp = screen ? GetDeviceCaps(screen, BITSPIXEL) : 24;
    if (screen)
        ReleaseDC(nullptr, screen);
    Rect place = rect;
    // The default place is the whole screen, over everything (the tools' full-screen form).
    if (rect.GetX() == kDefault || rect.GetWidth() == kDefault) {
        place = {0, 0, m_screenWidth, m_screenHeight};
        m_topmost = true;
    }
    HWND window = CreateWindowExW(0, kFrameClass, m_appName.c_str(), style | WS_POPUP,
                                  place.GetX(), place.GetY(), place.GetWidth(),
                                  place.GetHeight(), parent, nullptr, m_instance, this);
    if (!window)
        return 0;
    UpdateWindow(window);
    if (m_initialLoading && !m_documents->IsEmpty())
        PostMessageW(window, kReopenMessage, 0, 0);
    return 1;
}

int AFK::Run() {
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (PreTranslateMessage(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return int(msg.wParam);
}

LRESULT CALLBACK AFK::WindowProc(HWND window, UINT message, WPARAM wParam,
                                 LPARAM lParam) noexcept {
    auto* app = reinterpret_cast<AFK*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_CREATE) {
        app = static_cast<AFK*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(app));
    }
    if (!app)
        return DefWindowProcW(window, message, wParam, lParam);
    return app->Route(window, message, wParam, lParam);
}

LRESULT AFK::Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        m_created = OnCreate(window) != 0;
        return m_created ? 0 : -1;
    case WM_DESTROY:
        if (m_created) {
            m_created = false;
            OnDestroy();
            PostQuitMessage(0);
        }
        m_window = nullptr;
        return 0;
    case WM_TIMER:
        if (wParam == EvlKeyFrame::kTimerId) {
            m_keyFrame.Step();
            return 0;
        }
        break;
    case kReopenMessage:
        ReopenLastDocument();
        return 0;
    case WM_CLOSE:
        // A popup, list, sheet or chooser still running holds widgets the close would delete
        // under it: they are ended first, and the close comes again after them.
        if (qvevl::ModalDepth() > 0) {
            qvevl::EndModalLoops();
            PostMessageW(window, WM_CLOSE, wParam, lParam);
            return 0;
        }
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        m_manager.HandleMessage(message, wParam, lParam);
        break;
    default:
        break;
    }
    if (m_hook && m_hook(window, message, wParam, lParam) == 0)
        return 0;
    if (message == WM_ERASEBKGND)
        return 1;  // the tree paints every pixel of the window
    if (message != WM_KEYDOWN && message != WM_KEYUP &&
        m_manager.HandleMessage(message, wParam, lParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

int AFK::MessageBoxW(const WCHAR* text, const WCHAR* caption, UINT flags, DWORD timeoutMs) {
    return qvevl::RunTimedMessageBox(m_window, text, caption, flags, timeoutMs);
}

void AFK::SetFileFilter(const WCHAR* filter, int index) {
    m_fileFilter = filter ? filter : u"";
    m_fileFilterIndex = index;
}

void AFK::ShowTaskBar(int show) {
    if (HWND taskBar = FindWindowW(u"HHTaskBar", nullptr))
        ShowWindow(taskBar, show);
}

void AFK::WakeUp() {
    if (HANDLE activity =
            CreateEventW(nullptr, FALSE, FALSE, u"PowerManager/ActivityTimer/UserActivity")) {
        SetEvent(activity);
        CloseHandle(activity);
    }
}
