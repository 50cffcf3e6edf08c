// The movie control's window object.
#include "flash_control.h"

#include "menu_messages.h"

#include <nemar/menu_control.h>

using namespace nemar::menu_control;

// Wraps the movie control: each operation becomes a dispatch call through CWnd's InvokeHelper, so
// it has a control to reach only after Create has succeeded. Results come back through a pointer
// whose type must fit the VT_ code passed with it. The two message overrides work on the control's
// window rather than on the movie.
BOOL CFlashControl::Create(CWnd* parent, const RECT& rect, UINT id) {
    return CreateControl(CLSID_MenuControl, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CFlashControl::Play() {
    InvokeHelper(kPlay, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

void CFlashControl::Stop() {
    InvokeHelper(kStop, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

BOOL CFlashControl::IsPlaying() {
    BOOL playing = FALSE;
    InvokeHelper(kIsPlaying, DISPATCH_METHOD, VT_BOOL, &playing, nullptr);
    return playing;
}

void CFlashControl::LoadMovie(long layer, const WCHAR* url) {
    // The VTS_ macros are string literals that join into one type list; it must match the
    // arguments below in number and order, as the compiler does not check them.
    static const BYTE params[] = VTS_I4 VTS_BSTR;
    InvokeHelper(kLoadMovie, DISPATCH_METHOD, VT_EMPTY, nullptr, params, layer, url);
}

void CFlashControl::SetVariable(const WCHAR* name, const WCHAR* value) {
    static const BYTE params[] = VTS_BSTR VTS_BSTR;
    InvokeHelper(kSetVariable, DISPATCH_METHOD, VT_EMPTY, nullptr, params, name, value);
}

CString CFlashControl::GetVariable(const WCHAR* name) {
    static const BYTE params[] = VTS_BSTR;
    CString value;
    InvokeHelper(kGetVariable, DISPATCH_METHOD, VT_BSTR, &value, params, name);
    return value;
}

void CFlashControl::Pause() {
    InvokeHelper(kPause, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

BOOL CFlashControl::PreTranslateMessage(MSG* msg) {
    // Every keyboard message (256..264): the movie takes no keys.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

LRESULT CFlashControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The release is handled first so that the tap itself counts; only then are the messages
    // behind it dropped. Handling it may destroy the window, hence the check of m_hWnd afterwards.
    LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_LBUTTONUP && m_hWnd)
        RemoveQueuedMouseMessages(m_hWnd);
    return result;
}
