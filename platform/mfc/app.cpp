// The application object and the program's entry point.
#include <afxwin.h>
#include <objbase.h>

#include <cstdio>
#include <list>
#include <mutex>
#include <string>

namespace {

// Set by the CWinApp constructor, so the application object must exist before AfxWinMain runs;
// AfxGetApp and AfxGetMainWnd return null until then.
CWinApp* g_app = nullptr;
HINSTANCE g_instance = nullptr;
// Kept per thread because COM initialisation is per thread; true means this thread still owes a
// CoUninitialize.
thread_local bool t_comInitialised = false;

}  // namespace

CWinApp::CWinApp(LPCWSTR appName) : m_pszAppName(appName) {
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this)
        g_app = nullptr;
}

HICON CWinApp::LoadIcon(UINT id) const {
    return ::LoadIconW(m_hInstance, MAKEINTRESOURCEW(id));
}

int CWinThread::Run() {
    MSG msg;
    for (;;) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // GetMessageW returns 0 for WM_QUIT and -1 on error: PostQuitMessage(3) gives exit
            // code 3, an error gives -1.
            m_exitCode = got == 0 ? static_cast<int>(msg.wParam) : -1;
            break;
        }
        if (!AfxPreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return ExitInstance();
}

CWinApp* AfxGetApp() {
    return g_app;
}

HINSTANCE AfxGetInstanceHandle() {
    return g_instance;
}

HINSTANCE AfxGetResourceHandle() {
    return g_instance;
}

CWnd* AfxGetMainWnd() {
    return g_app ? g_app->m_pMainWnd : nullptr;
}

void AfxEnableControlContainer() {
    if (t_comInitialised)
        return;
    HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // S_FALSE counts as success, since it too must be balanced by CoUninitialize; after a failure
    // the flag stays false and a later call tries again.
    t_comInitialised = SUCCEEDED(hr);
}

LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    // One class per combination, named after it, registered once for the process.
    static std::mutex lock;
    static std::list<std::u16string> names;  // stable addresses for the returned pointers
    char text[96];
    // With 8 hex digits for the style and up to 18 characters for each pointer, the name takes at
    // most 4 + 8 + 3 + 54 = 69 characters, which fits the 96.
    std::snprintf(text, sizeof text, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    std::u16string name(text, text + std::char_traits<char>::length(text));
    // Held over both the search and the registration, so two threads asking for the same
    // combination cannot both try to register it.
    std::lock_guard guard(lock);
    for (const auto& known : names) {
        if (known == name)
            return known.c_str();
    }
    WNDCLASSW wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = &AfxWndProc;
    wc.hInstance = g_instance;
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name.c_str();
    if (!RegisterClassW(&wc))
        return nullptr;
    names.push_back(std::move(name));
    return names.back().c_str();
}

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
    g_instance = instance;
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->m_hInstance = instance;
    app->m_lpCmdLine = commandLine;
    app->m_nCmdShow = showCommand;
    // A FALSE from InitInstance skips the message loop, but ExitInstance still runs: here
    // directly, otherwise at the end of CWinThread::Run.
    int code = app->InitInstance() ? app->Run() : app->ExitInstance();
    if (t_comInitialised) {
        CoUninitialize();
        t_comInitialised = false;
    }
    return code;
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
    m_docTemplate.reset(docTemplate);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    info.m_nShellCommand = CCommandLineInfo::FileNew;
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    if (info.m_nShellCommand == CCommandLineInfo::FileNew)
        OnFileNew();
    return m_pMainWnd != nullptr;
}

void CWinApp::OnFileNew() {
    if (m_docTemplate)
        m_docTemplate->OpenDocumentFile(nullptr);
}

int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
    CWnd* main = AfxGetMainWnd();
    CWinApp* app = AfxGetApp();
    return ::MessageBoxW(main ? main->m_hWnd : nullptr, text,
                         app && app->m_pszAppName ? app->m_pszAppName : u"", type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
    // Zeroed so that a string resource that cannot be loaded gives an empty message; longer texts
    // are cut at 511 characters.
    WCHAR text[512] = {};
    ::LoadStringW(AfxGetResourceHandle(), textId, text, static_cast<int>(std::size(text)));
    return AfxMessageBox(text, type, helpId);
}

BOOL AfxRegisterClass(WNDCLASSW* windowClass) {
    if (!windowClass)
        return FALSE;
    if (!windowClass->hInstance)
        windowClass->hInstance = AfxGetInstanceHandle();
    if (RegisterClassW(windowClass))
        return TRUE;
    // A class already registered under this name counts as success, so a repeated call returns
    // TRUE as well.
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
