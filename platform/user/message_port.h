// Messages between programs. Each thread that owns windows listens on a message port (see
// PortMessage in host/protocol.h); devicehost keeps the port with each window. Posting to or
// sending to a window of another program connects to its port once and writes one packet per
// message; the target thread reads its port while it waits for messages, so a send costs one
// round trip between the two programs and nothing through devicehost.
//
// WM_COPYDATA, WM_SETTEXT and WM_GETTEXT carry copies of the data their lParam points to; other
// pointer parameters travel as plain numbers, as on the device.
#pragma once

#include <winuser.h>

#include <optional>
#include <string>

namespace nemar::user {

// The calling thread's port name, listening from the first call; "" when the host refuses a
// socket.
std::string ThreadPortName();

// A window of another program (or of this one, seen through devicehost).
struct RemoteWindow {
    HWND hwnd = nullptr;
    std::string port;
    DWORD processId = 0;
    DWORD threadId = 0;
};

// What devicehost says about the window, cached in the process; nullopt with
// ERROR_INVALID_WINDOW_HANDLE when the device has no such window.
std::optional<RemoteWindow> FindRemoteWindow(HWND hwnd);
void ForgetRemoteWindow(HWND hwnd);

// As PostMessage. FALSE with ERROR_INVALID_WINDOW_HANDLE when the target's program is gone, or
// ERROR_NOT_ENOUGH_QUOTA when its port stays full (it does not read its messages).
BOOL PostToRemote(const RemoteWindow& target, const MSG& msg);
// As SendToWindow: waits for the answer while answering the sends that reach this thread.
bool SendToRemote(const RemoteWindow& target, UINT message, WPARAM wParam, LPARAM lParam,
                  UINT flags, DWORD timeoutMs, LRESULT* result);
BOOL NotifyRemote(const RemoteWindow& target, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace nemar::user
