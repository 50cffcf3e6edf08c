// CWnd: binding, creation, message handling and the member forms of the window calls.
#include "control_site.h"
#include "window_map.h"

using namespace nemar::mfc;

// An object starts without a window. CreateEx, SubclassWindow or Attach ties it to one, and its
// messages then run from WindowProc through the message maps in OnWndMsg to DefWindowProc for
// whatever is left. Detach and UnsubclassWindow end the tie and leave the window alive.
CWnd::CWnd() = default;

CWnd::~CWnd() {
    m_pCtrlSite.reset();  // closes a control still hosted
    // Only the object the handle map names for the window may undo the binding. A temporary object
    // that merely carries the handle leaves it alone.
    if (m_hWnd && PermanentWindow(m_hWnd) == this) {
        // The object goes before its window: the window keeps running on its own procedure.
        if (m_pfnSuper)
            UnsubclassWindow();
        else
            Detach();
    }
}

BOOL CWnd::Attach(HWND hwnd) {
    return BindWindow(hwnd, this) ? TRUE : FALSE;
}

HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (hwnd)
        UnbindWindow(hwnd);
    m_hWnd = nullptr;
    return hwnd;
}

// The object is bound before the procedure is exchanged, so the first message that reaches
// AfxWndProc already finds it. If the exchange fails, the binding is taken back.
BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!IsWindow(hwnd) || !Attach(hwnd))
        return FALSE;
    auto old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (!old) {
        Detach();
        return FALSE;
    }
    // A window of the library's own class already runs on AfxWndProc. Saving that as m_pfnSuper
    // would make DefWindowProc call back into it without end.
    if (old != &AfxWndProc)
        m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    if (!m_hWnd)
        return nullptr;
    // The old procedure returns before the object is unbound, so AfxWndProc gets no message for a
    // window that has lost its object.
    if (m_pfnSuper)
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param) {
    if (m_hWnd)
        return FALSE;
    // CreateWindowExW sends WM_CREATE and other messages before it returns the handle. Noting the
    // object for the length of the call lets those messages reach it already.
    SetWindowInCreation(this);
    HWND hwnd = CreateWindowExW(exStyle, className, windowName, style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top,
                                parent ? parent->m_hWnd : nullptr,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                AfxGetInstanceHandle(), param);
    SetWindowInCreation(nullptr);
    if (!hwnd)
        return FALSE;
    if (!m_hWnd)
        SubclassWindow(hwnd);  // a class of another procedure: bind it now
    return TRUE;
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id) {
    return CreateEx(0, className, windowName, style | (parent ? WS_CHILD : 0), rect, parent, id);
}

BOOL CWnd::DestroyWindow() {
    if (m_pCtrlSite) {
        m_pCtrlSite.reset();  // the control destroys its own window
        return TRUE;
    }
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

// The maps come first; the window's former procedure or the system default sees only what OnWndMsg
// returns FALSE for.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper)
        return CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

namespace {

// The first entry of the maps, most derived class first, for a message (and for WM_COMMAND and
// WM_NOTIFY, the notification code and the control id); null when none.
const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
    // All entries of one class are tried before its base, so a derived entry hides a base entry
    // for the same message. A null pfn ends each list.
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry) {
            // A registered message has no fixed number, so its entry points to the variable that
            // holds it, and nMessage is not consulted.
            if (entry->pRegistered) {
                if (*entry->pRegistered == message)
                    return entry;
                continue;
            }
            if (entry->nMessage != message)
                continue;
            // An entry covers the ids from nID to nLastID inclusive, and its code must match
            // exactly. Codes and ids mean nothing for other messages, for which OnWndMsg passes 0.
            if ((message == WM_COMMAND || message == WM_NOTIFY) &&
                (entry->nCode != code || id < entry->nID || id > entry->nLastID))
                continue;
            return entry;
        }
    }
    return nullptr;
}

}  // namespace

// TRUE means handled, with the answer in result. Commands and notifications take their own routes
// because one message number serves many controls and their entries are chosen by code and id.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY)
        return OnNotify(wParam, lParam, result);
    if (const AFX_MSGMAP_ENTRY* entry = FindEntry(GetMessageMap(), message, 0, 0)) {
        *result = entry->pfn(this, wParam, lParam);
        return TRUE;
    }
    // What the parent leaves of an owner-drawn control's WM_DRAWITEM goes back to the control.
    if (message == WM_DRAWITEM && lParam) {
        auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (CWnd* control = FromHandlePermanent(item->hwndItem))
            return control->OnChildNotify(message, wParam, lParam, result);
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    // MAKEWPARAM(5, 1), for example, splits into id 5 and notification code 1.
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

// Needs only an id and a code, so objects can pass a command along: CFrameWnd offers it to its
// active view first and comes here when the view declines. The handler receives 0 as its lParam.
BOOL CWnd::OnCmdMsg(UINT id, int code) {
    const AFX_MSGMAP_ENTRY* entry =
        FindEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(code), id);
    if (!entry)
        return FALSE;
    entry->pfn(this, MAKEWPARAM(id, code), 0);
    return TRUE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    // The code and the control id come from the NMHDR, not from wParam.
    const AFX_MSGMAP_ENTRY* entry =
        FindEntry(GetMessageMap(), WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom));
    if (!entry)
        return FALSE;
    *result = entry->pfn(this, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

// TRUE moves data from the controls into the members, FALSE the other way. One DoDataExchange
// serves both directions.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr),
                   redraw);
}

// Repeats the message this thread is handling with its recorded parameters, so changes a handler
// made to its own copies have no effect.
LRESULT CWnd::Default() {
    const CurrentMessage& current = CurrentMessageOfThread();
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

void CWnd::GetWindowText(CString& text) const {
    // Holds up to 511 characters and the terminator; longer text is cut there. Without any text
    // the zeroed buffer reads as empty.
    WCHAR buffer[512] = {};
    ::GetWindowTextW(m_hWnd, buffer, static_cast<int>(std::size(buffer)));
    text = buffer;
}

namespace {

// Changes one style word of the window; FALSE when it already was so.
BOOL ModifyStyleWord(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
    DWORD style = static_cast<DWORD>(::GetWindowLongW(hwnd, index));
    // Bits are removed before others are added, so a bit named in both ends up set. Style 5 with
    // remove 4 and add 2 becomes 3.
    DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongW(hwnd, index, static_cast<LONG>(changed));
    // Callers pass flags such as SWP_FRAMECHANGED to have the window take up the new style. The
    // zero position and size are ignored because of the flags added here.
    if (flags)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    return ModifyStyleWord(m_hWnd, GWL_STYLE, remove, add, flags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
    return ModifyStyleWord(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

// The caller must return the object through ReleaseDC of the same window, which gives back the
// context and deletes the object.
CDC* CWnd::GetDC() {
    auto* dc = new CDC;
    dc->Attach(::GetDC(m_hWnd));
    return dc;
}

int CWnd::ReleaseDC(CDC* dc) {
    if (!dc)
        return 0;
    // Detach empties the object first, so deleting it below does not touch the context just
    // released.
    int released = ::ReleaseDC(m_hWnd, dc->Detach());
    delete dc;
    return released;
}

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

// CWnd's own map is empty; it ends the chain at CCmdTarget.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()
