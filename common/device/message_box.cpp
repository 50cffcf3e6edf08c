#include "device/message_box.h"
#include "device/proc_address.h"

#include "device/language_strings.h"
#include "device/registry_helpers.h"

#include <new>

MsgBoxHolder* g_msgBoxHolder = nullptr;

namespace {

HMODULE g_audioMsgBoxModule = nullptr;
void (*g_touchLock)(bool) = nullptr;
// Box calls under way into one of the two box libraries. A box's loop can take a message that
// shows another box, or one that ends the program and frees the library: the box's code is
// still running in it then, so a free asked for meanwhile waits for the last box to return.
struct BoxCalls {
    int showing = 0;
    bool freeWhenDone = false;
};
BoxCalls g_holderCalls;  // NM_ShowMsgBox, through the holder
BoxCalls g_loadedCalls;  // the library LoadMsgBoxLibrary loaded

// Runs one box call; the free asked for during it runs when the last call returns.
template <typename Call>
int CountedBoxCall(BoxCalls& calls, void (*freeLibrary)(), Call call) {
    ++calls.showing;
    const int result = call();
    if (--calls.showing == 0 && calls.freeWhenDone) {
        calls.freeWhenDone = false;
        freeLibrary();
    }
    return result;
}

// True (and the free noted) while a box of that library is up.
bool DeferFree(BoxCalls& calls) {
    if (calls.showing == 0) return false;
    calls.freeWhenDone = true;
    return true;
}

// MsgBox of the library LoadMsgBoxLibrary loaded; -1 when it is not loaded or lacks MsgBox.
int CallLoadedMsgBox(HWND owner, const WCHAR* text, int type, int timeoutMs) {
    if (!g_audioMsgBoxModule) return -1;
    auto msgBox = ProcAddressAs<MsgBoxProc>(g_audioMsgBoxModule, "MsgBox");
    if (!msgBox) return -1;
    return CountedBoxCall(g_loadedCalls, FreeMsgBoxLibrary,
                          [&] { return msgBox(owner, text, type, timeoutMs, 0, 0); });
}

}  // namespace

void LoadMsgBoxDll() {
    g_msgBoxHolder = new (std::nothrow) MsgBoxHolder;
    if (!g_msgBoxHolder) return;
    g_msgBoxHolder->module = LoadLibraryW(u"NM_MSGBOX.dll");
    if (!g_msgBoxHolder->module) return;
    g_msgBoxHolder->msgBox =
        ProcAddressAs<MsgBoxProc>(g_msgBoxHolder->module, "MsgBox");
    g_msgBoxHolder->closeMsgBox =
        ProcAddressAs<CloseMsgBoxProc>(g_msgBoxHolder->module, "CloseMsgBox");
}

void FreeMsgBoxDll() {
    if (!g_msgBoxHolder || DeferFree(g_holderCalls)) return;
    if (g_msgBoxHolder->module) FreeLibrary(g_msgBoxHolder->module);
    delete g_msgBoxHolder;
    g_msgBoxHolder = nullptr;
}

BOOL CloseOpenMsgBox() {
    HWND box = FindWindowW(kMessageBoxClass, nullptr);
    if (!box) return FALSE;
    DestroyWindow(box);
    for (int look = 0; look < 11; ++look) {
        Sleep(10);
        if (!FindWindowW(kMessageBoxClass, nullptr)) break;
    }
    return TRUE;
}

int NM_ShowMsgBox(HWND owner, const WCHAR* text, int type, int timeoutMs, int a, int b) {
    CloseOpenMsgBox();
    if (!g_msgBoxHolder || !g_msgBoxHolder->msgBox) return -1;
    MsgBoxProc msgBox = g_msgBoxHolder->msgBox;
    return CountedBoxCall(g_holderCalls, FreeMsgBoxDll,
                          [&] { return msgBox(owner, text, type, timeoutMs, a, b); });
}

bool MsgBoxShowing() { return g_holderCalls.showing > 0; }

BOOL LoadMsgBoxLibrary() {
    if (!g_audioMsgBoxModule) {
        g_audioMsgBoxModule = LoadLibraryW(u"\\Program Files\\NemarApp\\NM_MSGBOX.dll");
    }
    return g_audioMsgBoxModule ? TRUE : FALSE;
}

void FreeMsgBoxLibrary() {
    if (DeferFree(g_loadedCalls)) return;
    if (g_audioMsgBoxModule) FreeLibrary(g_audioMsgBoxModule);
    g_audioMsgBoxModule = nullptr;
}

int CallCloseMsgBox() {
    if (!g_audioMsgBoxModule) return -1;
    auto close = ProcAddressAs<CloseMsgBoxProc>(g_audioMsgBoxModule, "CloseMsgBox");
    return close ? close() : -1;
}

int ShowMsgBox(const WCHAR* text, int type, int timeoutMs) {
    return CallLoadedMsgBox(nullptr, text, type, timeoutMs);
}

void SetMessageBoxTouchLock(void (*setLock)(bool)) { g_touchLock = setLock; }

int ShowMessageBox(const WCHAR* text, int type, int timeoutMs, HWND owner) {
    if (g_touchLock) g_touchLock(true);
    int result = CallLoadedMsgBox(owner, text, type, timeoutMs);
    if (g_touchLock) g_touchLock(false);
    return result;
}

int ShowStandardMessage(int kind, HWND owner, const StringDll& strings) {
    static constexpr int kStringIds[3] = {241, 239, 240};
    if (kind < 0 || kind > 2) return -1;
    const WCHAR* text = strings.GetString(kStringIds[kind]);
    if (!text) return -1;
    return ShowMessageBox(text, 49, 3000, owner);
}

BOOL CheckSingleInstance(const WCHAR* mutexName) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName);
    if (!mutex) return FALSE;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return TRUE;  // kept for the process's life
    CloseHandle(mutex);

    DWORD language = 0, sublanguage = 0;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"language", &language, 0);
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"sublanguage",
                        &sublanguage, 0);
    StringDll strings;
    if (strings.Load(static_cast<WORD>(language), static_cast<WORD>(sublanguage))) {
        bool loadedHere = !g_audioMsgBoxModule && LoadMsgBoxLibrary();
        ShowStandardMessage(1, nullptr, strings);
        if (loadedHere) FreeMsgBoxLibrary();
        strings.Unload();
    }
    return FALSE;
}
