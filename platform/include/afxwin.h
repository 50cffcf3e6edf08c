// afxwin.h: the subset of the MFC class library the programs of the set are written on (folder:
// platform/mfc): the application object, window objects bound to window handles, message maps,
// dialogs from templates, device contexts, and the hosting of one ActiveX control per window
// object with its event sink map.
//
// Window objects: a CWnd is bound to one window handle at a time (the handle map of the process).
// Windows the library creates or subclasses run through its window procedure, which hands every
// message to CWnd::WindowProc: the message map of the object's class and its bases is searched
// first, and what no entry handles goes to the window's original procedure (Default). Messages
// that a modal loop of the library retrieves pass PreTranslateMessage of the window they are for
// and of each parent up to the top-level window before they are dispatched.
#pragma once

#include <afxstr.h>
#include <oaidl.h>
#include <windows.h>

#include <cstdarg>
#include <memory>
#include <utility>
#include <vector>

class CCmdTarget;
class CWnd;
class CDC;
class CDataExchange;
class COleControlSite;

// ---------------------------------------------------------------------------------------------
// Small value types.

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int px, int py) : POINT{px, py} {}
    explicit CPoint(LPARAM lParam)
        : POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))} {}
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int w, int h) : SIZE{w, h} {}
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}  // NOLINT
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    BOOL PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    operator LPRECT() { return this; }         // NOLINT
    operator LPCRECT() const { return this; }  // NOLINT
};

// ---------------------------------------------------------------------------------------------
// Message maps.

// Calls the handler of one entry: the window object, the message's wParam and lParam.
typedef LRESULT (*AFX_PMSG)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;            // the message (WM_COMMAND for command entries)
    UINT nCode;               // WM_COMMAND: the notification code
    UINT nID;                 // WM_COMMAND: the first and last control id
    UINT nLastID;
    const UINT* pRegistered;  // a registered message: the variable that holds its number
    AFX_PMSG pfn;             // null ends the map
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Event sink maps: the events of the ActiveX controls a window hosts. The handler is called with
// the event's arguments converted to its parameter types (const WCHAR* from VT_BSTR, integers,
// BOOL, VARIANT*); an event whose argument count does not match the handler is not handled.
typedef bool (*AFX_PEVENT)(CCmdTarget* target, DISPPARAMS* params);

struct AFX_EVENTSINKMAP_ENTRY {
    UINT nCtrlID;
    DISPID dispid;
    AFX_PEVENT pfn;  // null ends the map
};

struct AFX_EVENTSINKMAP {
    const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();
    const AFX_EVENTSINKMAP_ENTRY* lpEntries;
};

// VTS_ parameter descriptions of InvokeHelper and ON_EVENT: one VARTYPE byte per argument.
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_BSTR "\x08"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"

namespace nemar::mfc {

template <class T>
T EventArgument(const VARIANT& v);
template <>
inline const WCHAR* EventArgument<const WCHAR*>(const VARIANT& v) {
    return v.vt == VT_BSTR && v.bstrVal ? v.bstrVal : u"";
}
template <>
inline long EventArgument<long>(const VARIANT& v) {
    if (v.vt == VT_BOOL)  // a BOOL parameter is an int: TRUE is 1, not VARIANT_TRUE
        return v.boolVal != VARIANT_FALSE ? 1 : 0;
    return v.vt == VT_I2 ? v.iVal : v.vt == VT_I4 ? v.lVal : 0;
}
template <>
inline int EventArgument<int>(const VARIANT& v) {
    return static_cast<int>(EventArgument<long>(v));
}
template <>
inline bool EventArgument<bool>(const VARIANT& v) {
    return v.vt == VT_BOOL ? v.boolVal != VARIANT_FALSE : EventArgument<long>(v) != 0;
}
template <>
inline VARIANT* EventArgument<VARIANT*>(const VARIANT& v) {
    return const_cast<VARIANT*>(&v);
}

// Calls handler(arguments...) with the event's arguments, which DISPPARAMS holds last first.
template <class T, class... Args, size_t... I>
bool CallEvent(T* target, void (T::*handler)(Args...), DISPPARAMS* params,
               std::index_sequence<I...>) {
    (target->*handler)(
        EventArgument<std::decay_t<Args>>(params->rgvarg[params->cArgs - 1 - I])...);
    return true;
}
template <class T, class... Args>
bool InvokeEventHandler(T* target, void (T::*handler)(Args...), DISPPARAMS* params) {
    if (!params || params->cArgs != sizeof...(Args) || (sizeof...(Args) && !params->rgvarg))
        return false;
    return CallEvent(target, handler, params, std::index_sequence_for<Args...>{});
}

}  // namespace nemar::mfc

#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const AFX_MSGMAP* GetThisMessageMap();      \
    const AFX_MSGMAP* GetMessageMap() const override;  \
                                                       \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                           \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                  \
        return GetThisMessageMap();                                      \
    }                                                                    \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                    \
        using ThisClass [[maybe_unused]] = theClass;                     \
        using TheBaseClass = baseClass;                                  \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                  \
    {0, 0, 0, 0, nullptr, nullptr}                                                         \
    }                                                                                      \
    ;                                                                                      \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, _messageEntries}; \
    return &messageMap;                                                                    \
    }

#define AFX_MSG_THUNK(body) \
    [](CCmdTarget* target_, WPARAM wParam_, LPARAM lParam_) -> LRESULT { \
        [[maybe_unused]] auto* self_ = static_cast<ThisClass*>(target_);  \
        (void)wParam_;                                                    \
        (void)lParam_;                                                    \
        body                                                              \
    }

#define ON_MESSAGE(message, memberFxn) \
    {static_cast<UINT>(message), 0, 0, 0, nullptr, \
     AFX_MSG_THUNK(return self_->memberFxn(wParam_, lParam_);)},
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    {0, 0, 0, 0, &(nMessageVariable), AFX_MSG_THUNK(return self_->memberFxn(wParam_, lParam_);)},
#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), nullptr, \
     AFX_MSG_THUNK(self_->memberFxn(); return 0;)},
#define ON_CONTROL(code, id, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr, \
     AFX_MSG_THUNK(self_->memberFxn(); return 0;)},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_WM_CREATE() \
    {WM_CREATE, 0, 0, 0, nullptr, \
     AFX_MSG_THUNK(return self_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam_));)},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, nullptr, AFX_MSG_THUNK(self_->OnDestroy(); return 0;)},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, nullptr, AFX_MSG_THUNK(self_->OnPaint(); return 0;)},
#define ON_WM_ACTIVATE()                                                                   \
    {WM_ACTIVATE, 0, 0, 0, nullptr,                                                        \
     AFX_MSG_THUNK(self_->OnActivate(LOWORD(wParam_),                                      \
                                     CWnd::FromHandle(reinterpret_cast<HWND>(lParam_)),    \
                                     HIWORD(wParam_) != 0);                                \
                   return 0;)},
#define ON_WM_SETFOCUS()                                                                     \
    {WM_SETFOCUS, 0, 0, 0, nullptr,                                                          \
     AFX_MSG_THUNK(self_->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam_)));     \
                   return 0;)},
#define ON_WM_LBUTTONDOWN()                                                                  \
    {WM_LBUTTONDOWN, 0, 0, 0, nullptr,                                                       \
     AFX_MSG_THUNK(self_->OnLButtonDown(static_cast<UINT>(wParam_), CPoint(lParam_));        \
                   return 0;)},
#define ON_WM_LBUTTONUP()                                                                    \
    {WM_LBUTTONUP, 0, 0, 0, nullptr,                                                         \
     AFX_MSG_THUNK(self_->OnLButtonUp(static_cast<UINT>(wParam_), CPoint(lParam_));          \
                   return 0;)},
#define ON_WM_TIMER() \
    {WM_TIMER, 0, 0, 0, nullptr, \
     AFX_MSG_THUNK(self_->OnTimer(static_cast<UINT_PTR>(wParam_)); return 0;)},

#define DECLARE_EVENTSINK_MAP()                                 \
protected:                                                      \
    static const AFX_EVENTSINKMAP* GetThisEventSinkMap();       \
    const AFX_EVENTSINKMAP* GetEventSinkMap() const override;   \
                                                                \
private:

#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                      \
    const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const {       \
        return GetThisEventSinkMap();                                 \
    }                                                                 \
    const AFX_EVENTSINKMAP* theClass::GetThisEventSinkMap() {         \
        using ThisClass [[maybe_unused]] = theClass;                  \
        using TheBaseClass = baseClass;                               \
        static const AFX_EVENTSINKMAP_ENTRY _eventEntries[] = {

#define END_EVENTSINK_MAP()                                                                   \
    {0, 0, nullptr}                                                                           \
    }                                                                                         \
    ;                                                                                         \
    static const AFX_EVENTSINKMAP eventMap = {&TheBaseClass::GetThisEventSinkMap, _eventEntries}; \
    return &eventMap;                                                                         \
    }

// theClass names the map's class, as the class library writes it; paramInfo (VTS_...) documents
// the arguments, whose conversion follows the handler's own parameter types.
#define ON_EVENT(theClass, id, dispid, memberFxn, paramInfo)                                 \
    {static_cast<UINT>(id), static_cast<DISPID>(dispid),                                   \
     [](CCmdTarget* target_, DISPPARAMS* params_) -> bool {                                \
         return nemar::mfc::InvokeEventHandler(static_cast<theClass*>(target_),            \
                                               &theClass::memberFxn, params_);             \
     }},

// ---------------------------------------------------------------------------------------------
// Command targets and windows.

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // The maps of the object's class (each links its base class's map).
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
    virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const { return GetThisEventSinkMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();
    static const AFX_EVENTSINKMAP* GetThisEventSinkMap();

    // Runs the handler of the control's event from the event sink map; FALSE when none matches.
    BOOL OnEvent(UINT controlId, DISPID dispid, DISPPARAMS* params);
};

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }  // NOLINT

    // The handle map. FromHandle gives the bound object, or a temporary one that the library
    // keeps until the window goes; FromHandlePermanent only the bound object (or null).
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    // Binds an existing window without changing its procedure; FALSE when this object or the
    // window is already bound.
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // Binds the window and routes its messages through WindowProc (its old procedure becomes
    // the default handling).
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Creates a window of a registered class (AfxRegisterWndClass) bound to this object, which
    // sees every message from the first on.
    virtual BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                          const RECT& rect, CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id);
    virtual BOOL DestroyWindow();

    // Creates the ActiveX control of the class as the child `id` of parent at rect and binds
    // its window to this object; the parent's event sink map receives the control's events.
    // The control goes when its parent window is destroyed (or with DestroyWindow).
    BOOL CreateControl(REFCLSID clsid, LPCWSTR windowName, DWORD style, const RECT& rect,
                       CWnd* parent, UINT id);
    // The hosted control's IDispatch (no reference added), or null.
    IDispatch* GetControlDispatch() const;
    // Calls the hosted control's operation: paramInfo lists the argument types (VTS_...), the
    // arguments follow as const WCHAR* (VT_BSTR), long (VT_I4, VT_I2), BOOL (VT_BOOL) or
    // VARIANT* (VT_VARIANT). returnType VT_EMPTY ignores the result; VT_BSTR fills a CString*,
    // VT_BOOL a BOOL*, VT_I4 a long*, VT_VARIANT a VARIANT*. The control's HRESULT.
    HRESULT InvokeHelper(DISPID dispid, WORD flags, VARTYPE returnType, void* result,
                         const BYTE* paramInfo, ...);

    // Message handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Searches the message maps; TRUE with *result when an entry handled the message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The default handling of the message being handled now.
    LRESULT Default();
    // Called after the window's last message (WM_NCDESTROY), once it is unbound.
    virtual void PostNcDestroy() {}

    // Default handlers for the ON_WM_ entries: the default handling of the message.
    int OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
    void OnDestroy() { Default(); }
    void OnPaint() { Default(); }
    void OnActivate(UINT, CWnd*, BOOL) { Default(); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnTimer(UINT_PTR) { Default(); }

    // The window calls, on this object's window.
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
        ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE) {
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                   repaint);
    }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    void SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }
    void GetWindowText(CString& text) const;
    HICON SetIcon(HICON icon, BOOL big) {
        return reinterpret_cast<HICON>(
            ::SendMessageW(m_hWnd, WM_SETICON, big ? 1 : 0, reinterpret_cast<LPARAM>(icon)));
    }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) {
        return ::SetTimer(m_hWnd, id, elapse, proc);
    }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    CDC* GetDC();
    int ReleaseDC(CDC* dc);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }

protected:
    WNDPROC m_pfnSuper = nullptr;  // the window's own procedure once subclassed

private:
    friend class COleControlSite;
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    std::unique_ptr<COleControlSite> m_pCtrlSite;  // the control bound to this object
    DECLARE_MESSAGE_MAP()
};

// The window procedure of the windows the library creates or subclasses.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Sends the message to PreTranslateMessage of the bound objects from its window up to the
// top-level window; TRUE when one of them took it.
BOOL AfxPreTranslateMessage(MSG* msg);

// ---------------------------------------------------------------------------------------------
// Dialogs.

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Binds the dialog's control `id` to the object (subclassing it) on the first exchange.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    CDialog(LPCWSTR templateName, CWnd* parent = nullptr);

    // Runs the dialog modally (its own loop, with PreTranslateMessage); what EndDialog was
    // given, or -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless; FALSE when it could not be made.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Ends the modal loop with the result (a modeless dialog is hidden).
    void EndDialog(int result);

    // Called for WM_INITDIALOG: exchanges the data (UpdateData(FALSE)); TRUE lets the dialog
    // give the focus to its first control.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange*) {}
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    BOOL PreTranslateMessage(MSG* msg) override;

    UINT m_nIDHelp = 0;

protected:
    LPCWSTR m_lpszTemplateName;
    CWnd* m_pParentWnd;
    INT_PTR m_nModalResult = -1;
    bool m_continueModal = false;

private:
    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------------------------
// Device contexts and drawing objects.

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() { DeleteObject(); }
    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
};

class CBitmap : public CGdiObject {
public:
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL LoadBitmap(UINT id);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }  // NOLINT
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }  // NOLINT
};

class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }  // NOLINT

    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    BOOL Attach(HDC dc);
    HDC Detach();
    // Selects the object; the object it replaced, as a wrapper this CDC keeps (or null).
    CGdiObject* SelectObject(CGdiObject* object);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop) {
        return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sx, sy, rop);
    }
    void FillSolidRect(LPCRECT rect, COLORREF color);

private:
    bool m_owned = false;  // a DC this object created (DeleteDC at the end)
    std::vector<std::unique_ptr<CGdiObject>> m_replaced;
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;

private:
    HWND m_hWnd;
};

// ---------------------------------------------------------------------------------------------
// The application.

class CWinThread : public CCmdTarget {
public:
    CWnd* m_pMainWnd = nullptr;
    // The message loop of the thread: messages pass AfxPreTranslateMessage; ends at WM_QUIT
    // with its exit code (through ExitInstance).
    virtual int Run();
    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return m_exitCode; }

protected:
    int m_exitCode = 0;
};

class CWinApp : public CWinThread {
public:
    // The one application object of the program; the library runs it from its entry point.
    explicit CWinApp(LPCWSTR appName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    LPCWSTR m_pszAppName;
    LPWSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOW;

    HICON LoadIcon(UINT id) const;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
CWnd* AfxGetMainWnd();
// Lets windows host ActiveX controls: initialises COM on the calling thread.
void AfxEnableControlContainer();
// A window class for CreateEx with the library's window procedure; the name is kept for the
// process.
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);
// The entry point: the application object's InitInstance, then Run when it answered TRUE; the
// program's exit code.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
