// Keyboard, pointer and activation state of the window system, and the entry points through
// which input reaches windows: devicehost hands this process touches and keys for its windows,
// and the calls below turn them into the messages a window expects.
#pragma once

#include <nemar/driver_contract.h>
#include <winuser.h>

namespace nemar::user {

// --- keyboard
// GetKeyState follows the key messages a thread has taken from its queue; the message loop
// reports each one here.
void NoteRetrievedMessage(const MSG& msg);
// A key went down or up on the device's keyboard: updates the asynchronous state and posts
// WM_KEYDOWN / WM_KEYUP to the focus window (the active window when none has the focus).
// VK_PACKET carries `character` (see winuser.h).
void DeliverKey(BYTE virtualKey, BYTE scanCode, bool up, bool extended, char16_t character = 0);

// --- pointer (the panel's touch is the left button)
// A touch on a top-level window of this process at a screen position: the capture window, or
// else the deepest visible child under the point, gets the button message in its client
// coordinates; a second tap in time on a CS_DBLCLKS window is WM_LBUTTONDBLCLK. A tap on an
// inactive top-level window activates it (WA_CLICKACTIVE) unless it is WS_EX_NOACTIVATE.
void DeliverPointer(HWND topLevel, TouchPhase phase, POINT screen);
POINT CursorPosition();

// --- activation and focus
// Makes a top-level window the active (foreground) one: WM_ACTIVATE(WA_INACTIVE) to the old one,
// WM_ACTIVATE(how) to the new one, then the focus moves into it unless it already is there.
void ActivateTopLevel(HWND topLevel, WORD how);
// A window is going away: the focus, capture and activation leave it (and its descendants).
void ForgetWindowInput(HWND hwnd);
// The active window is being hidden or destroyed: the activation passes to its owner when that
// can take it, else to the topmost window of the device that can (visible, enabled, not a tool
// or no-activate window), whichever program it belongs to; with none, nothing is active.
// Another program's window is asked without waiting, and takes it only if nothing took the
// activation in between.
void PassActivation(HWND leaving);

// Double-click limits (GetDoubleClickTime, SM_CXDOUBLECLK).
inline constexpr DWORD kDoubleClickMs = 500;
inline constexpr int kDoubleClickSize = 4;

}  // namespace nemar::user
