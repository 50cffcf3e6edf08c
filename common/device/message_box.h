// Message boxes of the set: every box is drawn by the outside library NM_MSGBOX.dll, whose
// MsgBox returns when the box closes (by the user, its time-out, or CloseMsgBox).
#pragma once

#include <windows.h>

typedef int (*MsgBoxProc)(HWND owner, const WCHAR* text, int type, int timeoutMs, int, int);
typedef int (*CloseMsgBoxProc)();

// The class of the box window while a box is up.
inline constexpr WCHAR kMessageBoxClass[] = u"40AAA087-F22C-4ea3-9F49-A4ED26444116";

// ---- The shell's set (the shell, the menu host and most programs) ------------------------

struct MsgBoxHolder {
    virtual ~MsgBoxHolder() = default;
    HMODULE module = nullptr;
    MsgBoxProc msgBox = nullptr;
    CloseMsgBoxProc closeMsgBox = nullptr;
};
extern MsgBoxHolder* g_msgBoxHolder;

void LoadMsgBoxDll();  // by the bare name NM_MSGBOX.dll
void FreeMsgBoxDll();
// Destroys a box that is up and waits (about 110 ms at most) for it to go.
BOOL CloseOpenMsgBox();
// Closes any box still up, then shows this one; -1 without the library.
int NM_ShowMsgBox(HWND owner, const WCHAR* text, int type, int timeoutMs, int a, int b);
// True while an NM_ShowMsgBox call has not returned: what the caller's thread handles meanwhile
// comes through the box's own message loop, with the library's code on the stack beneath it.
bool MsgBoxShowing();

// ---- The audio player's set ------------------------------------------------------------

BOOL LoadMsgBoxLibrary();  // by its full path in \Program Files\NemarApp
void FreeMsgBoxLibrary();
int CallCloseMsgBox();
// The study player's form, which the file browser shows its messages with: MsgBox(no owner,
// text, type, timeoutMs, 0, 0) of the library LoadMsgBoxLibrary loaded, and its result; -1
// (nothing shown) when the library is not loaded or has no MsgBox.
int ShowMsgBox(const WCHAR* text, int type, int timeoutMs);
// Shows a box without closing one that is up. While it is up the touch lock (installed by the
// audio player's skin dispatcher) is held, so taps on the player are ignored.
int ShowMessageBox(const WCHAR* text, int type, int timeoutMs, HWND owner);
void SetMessageBoxTouchLock(void (*setLock)(bool locked));
// Kind 0, 1 or 2: language strings 241, 239, 240 of the audio player's language library, type
// 49, 3000 ms. -1 for another kind or without the libraries.
class StringDll;
int ShowStandardMessage(int kind, HWND owner, const StringDll& strings);

// TRUE for the first instance (the named mutex is kept for the life of the process); a second
// instance shows standard message 1 in the language of the DISPLAY settings and gets FALSE.
BOOL CheckSingleInstance(const WCHAR* mutexName);
