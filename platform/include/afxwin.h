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
class CFont;
class CPen;
class CBrush;
class CDocument;
class CView;
class CFrameWnd;
class CDocTemplate;
class CCommandLineInfo;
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
// Run-time classes: the class's name, its base, and (DYNCREATE) a way to make one, which the
// document template uses to make the document, the frame and the view.

class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;
    // A new object of the class, or null for a class made without DYNCREATE.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)
#define DECLARE_DYNAMIC(theClass)                       \
public:                                                 \
    static CRuntimeClass class##theClass;               \
    CRuntimeClass* GetRuntimeClass() const override;    \
                                                        \
private:
#define DECLARE_DYNCREATE(theClass)                     \
    DECLARE_DYNAMIC(theClass)                           \
public:                                                 \
    static CObject* CreateObject();                     \
                                                        \
private:
#define IMPLEMENT_RUNTIMECLASS(theClass, baseClass, create)                                \
    CRuntimeClass theClass::class##theClass = {#theClass, static_cast<int>(sizeof(theClass)), \
                                               create, RUNTIME_CLASS(baseClass)};          \
    CRuntimeClass* theClass::GetRuntimeClass() const { return RUNTIME_CLASS(theClass); }
#define IMPLEMENT_DYNAMIC(theClass, baseClass) IMPLEMENT_RUNTIMECLASS(theClass, baseClass, nullptr)
#define IMPLEMENT_DYNCREATE(theClass, baseClass)                 \
    CObject* theClass::CreateObject() { return new theClass; }  \
    IMPLEMENT_RUNTIMECLASS(theClass, baseClass, &theClass::CreateObject)

class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
    virtual ~CObject() = default;
    static CRuntimeClass classCObject;
    virtual CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
    BOOL IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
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
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DBLCLK, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
// WM_NOTIFY from control `id` with `code`: memberFxn(NMHDR*, LRESULT* result).
#define ON_NOTIFY(code, id, memberFxn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr, \
     AFX_MSG_THUNK(LRESULT result_ = 0;                                                           \
                   self_->memberFxn(reinterpret_cast<NMHDR*>(lParam_), &result_);                 \
                   return result_;)},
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
#define ON_WM_CHAR()                                                                          \
    {WM_CHAR, 0, 0, 0, nullptr,                                                               \
     AFX_MSG_THUNK(self_->OnChar(static_cast<UINT>(wParam_), LOWORD(lParam_),                  \
                                 HIWORD(lParam_));                                             \
                   return 0;)},
#define ON_WM_KEYDOWN()                                                                       \
    {WM_KEYDOWN, 0, 0, 0, nullptr,                                                            \
     AFX_MSG_THUNK(self_->OnKeyDown(static_cast<UINT>(wParam_), LOWORD(lParam_),               \
                                    HIWORD(lParam_));                                          \
                   return 0;)},
#define ON_WM_VSCROLL()                                                                       \
    {WM_VSCROLL, 0, 0, 0, nullptr,                                                            \
     AFX_MSG_THUNK(self_->OnVScroll(LOWORD(wParam_), HIWORD(wParam_),                          \
                                    CWnd::FromHandle(reinterpret_cast<HWND>(lParam_)));        \
                   return 0;)},
#define ON_WM_HSCROLL()                                                                       \
    {WM_HSCROLL, 0, 0, 0, nullptr,                                                            \
     AFX_MSG_THUNK(self_->OnHScroll(LOWORD(wParam_), HIWORD(wParam_),                          \
                                    CWnd::FromHandle(reinterpret_cast<HWND>(lParam_)));        \
                   return 0;)},
#define ON_WM_LBUTTONDBLCLK()                                                                 \
    {WM_LBUTTONDBLCLK, 0, 0, 0, nullptr,                                                      \
     AFX_MSG_THUNK(self_->OnLButtonDblClk(static_cast<UINT>(wParam_), CPoint(lParam_));        \
                   return 0;)},
#define ON_WM_MOUSEMOVE()                                                                     \
    {WM_MOUSEMOVE, 0, 0, 0, nullptr,                                                          \
     AFX_MSG_THUNK(self_->OnMouseMove(static_cast<UINT>(wParam_), CPoint(lParam_)); return 0;)},
#define ON_WM_KILLFOCUS()                                                                     \
    {WM_KILLFOCUS, 0, 0, 0, nullptr,                                                          \
     AFX_MSG_THUNK(self_->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam_)));     \
                   return 0;)},
#define ON_WM_SIZE()                                                                          \
    {WM_SIZE, 0, 0, 0, nullptr,                                                               \
     AFX_MSG_THUNK(self_->OnSize(static_cast<UINT>(wParam_), LOWORD(lParam_), HIWORD(lParam_)); \
                   return 0;)},
#define ON_WM_ERASEBKGND() \
    {WM_ERASEBKGND, 0, 0, 0, nullptr, \
     AFX_MSG_THUNK(CDC dc_; dc_.Attach(reinterpret_cast<HDC>(wParam_)); \
                   LRESULT r_ = self_->OnEraseBkgnd(&dc_); dc_.Detach(); return r_;)},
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

class CCmdTarget : public CObject {
public:
    static CRuntimeClass classCCmdTarget;
    CRuntimeClass* GetRuntimeClass() const override { return &classCCmdTarget; }

    // The maps of the object's class (each links its base class's map).
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
    virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const { return GetThisEventSinkMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();
    static const AFX_EVENTSINKMAP* GetThisEventSinkMap();

    // Runs the handler of the control's event from the event sink map; FALSE when none matches.
    BOOL OnEvent(UINT controlId, DISPID dispid, DISPPARAMS* params);
};

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)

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
    // WM_COMMAND: the command entries of the maps (OnCmdMsg); TRUE when one handled it.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // The ON_COMMAND and ON_CONTROL entries for (id, code); TRUE when one ran.
    virtual BOOL OnCmdMsg(UINT id, int code);
    // WM_NOTIFY: the ON_NOTIFY entries; TRUE with *result when one handled it.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A message the parent hands back to the control it came from (WM_DRAWITEM); TRUE with
    // *result when the control took it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Data exchange with the window's controls: DoDataExchange with a CDataExchange that
    // saves (controls to members) or loads.
    virtual void DoDataExchange(CDataExchange*) {}
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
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
    void OnChar(UINT, UINT, UINT) { Default(); }
    void OnKeyDown(UINT, UINT, UINT) { Default(); }
    void OnVScroll(UINT, UINT, CWnd*) { Default(); }
    void OnHScroll(UINT, UINT, CWnd*) { Default(); }
    void OnLButtonDblClk(UINT, CPoint) { Default(); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }
    void OnSize(UINT, int, int) { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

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
    void SetDlgItemText(int id, LPCWSTR text) { ::SetDlgItemTextW(m_hWnd, id, text); }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
    }
    void SetFont(CFont* font, BOOL redraw = TRUE);
    int SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE) {
        return ::SetScrollInfo(m_hWnd, bar, info, redraw);
    }
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL) {
        info->cbSize = sizeof(SCROLLINFO);
        info->fMask = mask;
        return ::GetScrollInfo(m_hWnd, bar, info);
    }
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE) {
        return ::SetScrollPos(m_hWnd, bar, pos, redraw);
    }
    int GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
    void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
    int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK) {
        return ::MessageBoxW(m_hWnd, text, caption, type);
    }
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
// The control's text; an int is read as a decimal number (0 when the text is none).
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
// A check box's BST_ state.
void DDX_Check(CDataExchange* dx, int id, int& value);
// The selected index of a list box or a combo box (-1: none).
void DDX_LBIndex(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& value);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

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
// The standard controls: each wraps its class's messages. Create makes the control as child
// `id` of parent; a control of a dialog or form binds with DDX_Control or SubclassDlgItem.

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)

public:
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)

public:
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetCheck() const { return static_cast<int>(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0)); }
    void SetCheck(int check) { ::SendMessageW(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0); }
    UINT GetState() const { return static_cast<UINT>(::SendMessageW(m_hWnd, BM_GETSTATE, 0, 0)); }
    // Draws a BS_OWNERDRAW button: the parent's WM_DRAWITEM comes back here.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE) {
        ::SendMessageW(m_hWnd, EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
    }
    void LimitText(int limit = 0) { ::SendMessageW(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) {
        return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_SETREADONLY, readOnly, 0));
    }
    int GetLineCount() const { return static_cast<int>(::SendMessageW(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
    int GetFirstVisibleLine() const {
        return static_cast<int>(::SendMessageW(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0));
    }
    void LineScroll(int lines, int chars = 0) {
        ::SendMessageW(m_hWnd, EM_LINESCROLL, static_cast<WPARAM>(chars), lines);
    }
    int LineIndex(int line = -1) const {
        return static_cast<int>(::SendMessageW(m_hWnd, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    }
    int LineFromChar(int index = -1) const {
        return static_cast<int>(::SendMessageW(m_hWnd, EM_LINEFROMCHAR, static_cast<WPARAM>(index), 0));
    }
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(LPCWSTR text) { return Call(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
    int InsertString(int index, LPCWSTR text) {
        return Call(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    }
    int DeleteString(UINT index) { return Call(LB_DELETESTRING, index, 0); }
    void ResetContent() { Call(LB_RESETCONTENT, 0, 0); }
    int GetCount() const { return Call(LB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return Call(LB_GETCURSEL, 0, 0); }
    int SetCurSel(int index) { return Call(LB_SETCURSEL, static_cast<WPARAM>(index), 0); }
    int GetTopIndex() const { return Call(LB_GETTOPINDEX, 0, 0); }
    int SetTopIndex(int index) { return Call(LB_SETTOPINDEX, static_cast<WPARAM>(index), 0); }
    void GetText(int index, CString& text) const;
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(::SendMessageW(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return Call(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
    }

private:
    int Call(UINT message, WPARAM wParam, LPARAM lParam) const {
        return static_cast<int>(::SendMessageW(m_hWnd, message, wParam, lParam));
    }
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(LPCWSTR text) { return Call(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
    int InsertString(int index, LPCWSTR text) {
        return Call(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    }
    int DeleteString(UINT index) { return Call(CB_DELETESTRING, index, 0); }
    void ResetContent() { Call(CB_RESETCONTENT, 0, 0); }
    int GetCount() const { return Call(CB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return Call(CB_GETCURSEL, 0, 0); }
    int SetCurSel(int index) { return Call(CB_SETCURSEL, static_cast<WPARAM>(index), 0); }
    void GetLBText(int index, CString& text) const;
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(::SendMessageW(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return Call(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
    }
    void ShowDropDown(BOOL show = TRUE) { Call(CB_SHOWDROPDOWN, show, 0); }
    BOOL GetDroppedState() const { return Call(CB_GETDROPPEDSTATE, 0, 0); }

private:
    int Call(UINT message, WPARAM wParam, LPARAM lParam) const {
        return static_cast<int>(::SendMessageW(m_hWnd, message, wParam, lParam));
    }
};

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

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }  // NOLINT
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTW* font);
    // A font of `pointSize` tenths of a point of the face (the device's 96 dpi), as the class
    // library's helper makes it.
    BOOL CreatePointFont(int pointSize, LPCWSTR faceName, CDC* dc = nullptr);
    int GetLogFont(LOGFONTW* font) const;
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }  // NOLINT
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
    CFont* SelectObject(CFont* font) { return KeepReplaced<CFont>(SelectHandle(font)); }
    CPen* SelectObject(CPen* pen) { return KeepReplaced<CPen>(SelectHandle(pen)); }
    CBrush* SelectObject(CBrush* brush) { return KeepReplaced<CBrush>(SelectHandle(brush)); }
    CBitmap* SelectObject(CBitmap* bitmap) { return KeepReplaced<CBitmap>(SelectHandle(bitmap)); }
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillRect(LPCRECT rect, CBrush* brush);
    BOOL TextOut(int x, int y, const CString& text) {
        return ::ExtTextOutW(m_hDC, x, y, 0, nullptr, text, static_cast<UINT>(text.GetLength()),
                             nullptr);
    }
    int DrawText(const CString& text, LPRECT rect, UINT format) {
        return ::DrawTextW(m_hDC, text, text.GetLength(), rect, format);
    }
    CSize GetTextExtent(const CString& text) const;
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL Rectangle(LPCRECT rect) {
        return ::Rectangle(m_hDC, rect->left, rect->top, rect->right, rect->bottom);
    }
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
    void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }

private:
    // Selects the object into the DC; the handle it replaced, or null.
    HGDIOBJ SelectHandle(CGdiObject* object);
    // The DC's own object that was replaced, in a wrapper of the caller's type that this CDC
    // keeps and that never deletes it.
    template <class T>
    T* KeepReplaced(HGDIOBJ previous) {
        if (!previous)
            return nullptr;
        struct Borrowed : T {
            ~Borrowed() override { this->Detach(); }
        };
        auto wrapper = std::make_unique<Borrowed>();
        wrapper->Attach(previous);
        T* kept = wrapper.get();
        m_replaced.push_back(std::move(wrapper));
        return kept;
    }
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

    // The document template ProcessShellCommand opens (the application owns it).
    void AddDocTemplate(CDocTemplate* docTemplate);
    // The program's command line holds no switches it understands: a new document.
    void ParseCommandLine(CCommandLineInfo& info);
    // Opens the new document with its frame (which becomes m_pMainWnd); FALSE when it failed.
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    virtual void OnFileNew();

private:
    std::unique_ptr<CDocTemplate> m_docTemplate;
};

// ---------------------------------------------------------------------------------------------
// Document and view: one document, its frame and one form view, made from a single-document
// template at ProcessShellCommand.

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)

public:
    // Called when the template makes the document; FALSE stops the program's start.
    virtual BOOL OnNewDocument() { return TRUE; }
    virtual void OnCloseDocument() {}
    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCWSTR title) { m_strTitle = title; }
    // The view shown for the document (one per document here).
    CView* GetFirstView() const { return m_view; }
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

private:
    friend class CSingleDocTemplate;
    friend class CFrameWnd;
    friend class CView;
    CString m_strTitle;
    CView* m_view = nullptr;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)

public:
    CDocument* GetDocument() const { return m_pDocument; }
    // After the frame and the view exist and the document is new: the view's own start.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
    virtual void OnUpdate(CView*, LPARAM, CObject*) { Invalidate(); }
    // Paints the view (WM_PAINT) into `dc`.
    virtual void OnDraw(CDC* dc) = 0;
    void OnPaint();
    void PostNcDestroy() override;

protected:
    friend class CSingleDocTemplate;
    friend class CFrameWnd;
    CDocument* m_pDocument = nullptr;
    DECLARE_MESSAGE_MAP()
};

// A view whose face is a dialog template with WS_CHILD: its controls are the view's children and
// its data exchange runs at OnInitialUpdate.
class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)

public:
    explicit CFormView(UINT templateId) : m_lpszTemplateName(MAKEINTRESOURCEW(templateId)) {}
    explicit CFormView(LPCWSTR templateName) : m_lpszTemplateName(templateName) {}
    // Makes the view from its template as child `id` of parent at rect.
    BOOL CreateForm(CWnd* parent, UINT id, const RECT& rect);
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LPCWSTR m_lpszTemplateName;
};

// The frame: the program's main window, holding the view in its whole client area.
class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)

public:
    // Called before the window is made; may change its class, name, styles and place.
    virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);
    // Makes the frame: resource `resourceId`'s string names it (up to its first '\n') and its
    // icon is the icon of the same id, when they exist. Frames are made with new and delete
    // themselves when their window goes; one whose making fails here is left to the caller.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW,
                           CWnd* parent = nullptr);
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT kind, int width, int height);
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view) { m_pViewActive = view; }
    CDocument* GetActiveDocument() const {
        return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
    }
    // The view's OnInitialUpdate, then the frame shows.
    void InitialUpdateFrame(CDocument* document, BOOL makeVisible);
    // Commands go to the active view first, then to the frame's own map.
    BOOL OnCmdMsg(UINT id, int code) override;
    void PostNcDestroy() override;

protected:
    friend class CSingleDocTemplate;
    CView* m_pViewActive = nullptr;
    CRuntimeClass* m_pViewClass = nullptr;  // the view LoadFrame's OnCreate makes
    CDocument* m_pDocument = nullptr;
    bool m_loading = false;  // inside LoadFrame: a failed creation does not delete the frame
    DECLARE_MESSAGE_MAP()
};

// The id of the view inside its frame.
#define AFX_IDW_PANE_FIRST 0xE900

class CDocTemplate : public CCmdTarget {
public:
    CDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                 CRuntimeClass* viewClass)
        : m_nIDResource(resourceId), m_pDocClass(documentClass), m_pFrameClass(frameClass),
          m_pViewClass(viewClass) {}
    // A new document with its frame and view; null (nothing left behind) when any part fails.
    virtual CDocument* OpenDocumentFile(LPCWSTR path, BOOL makeVisible = TRUE) = 0;

protected:
    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
};

class CSingleDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;
    CDocument* OpenDocumentFile(LPCWSTR path, BOOL makeVisible = TRUE) override;

private:
    CDocument* m_pOnlyDoc = nullptr;
};

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FileNothing = -1 } m_nShellCommand = FileNew;
    CString m_strFileName;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
CWnd* AfxGetMainWnd();
// Lets windows host ActiveX controls: initialises COM on the calling thread.
void AfxEnableControlContainer();
// A message box over the main window, titled with the application's name; what MessageBoxW
// answers. The id form shows the string resource `textId`.
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = 0);
// Registers a window class (a custom control a dialog template names, for instance); TRUE when
// it is registered, also when it was already.
BOOL AfxRegisterClass(WNDCLASSW* windowClass);
// A window class for CreateEx with the library's window procedure; the name is kept for the
// process.
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);
// The entry point: the application object's InitInstance, then Run when it answered TRUE; the
// program's exit code.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
