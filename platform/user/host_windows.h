// The window system's calls to devicehost: device-wide window numbers, finding and listing the
// device's windows, what devicehost knows of a window of another program, registered messages,
// the device-wide input windows and the work area. Without a devicehost (a process on its own,
// as in unit tests) UseHost() is false and callers keep everything inside the process.
#pragma once

#include "host/protocol.h"

#include <windef.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nemar::user {

bool UseHost();

struct HostWindowInfo {
    DWORD processId = 0;
    DWORD threadId = 0;
    HWND parent = nullptr;
    HWND owner = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};
    std::string port;
    std::u16string className;
    std::u16string name;
};

// A device-wide number for a new window; NULL with the last error set when devicehost refuses.
HWND HostCreateWindow(HWND parent, HWND owner, DWORD style, DWORD exStyle, const RECT& rect,
                      const std::string& port, const std::u16string& className,
                      const std::u16string& name);
void HostWindowDestroyed(HWND hwnd);
// insertAfter: host::kStackUnchanged, kStackTop, kStackBottom or a window number.
void HostWindowState(HWND hwnd, DWORD style, DWORD exStyle, const RECT& rect, HWND owner,
                     std::uint32_t insertAfter);
void HostWindowText(HWND hwnd, const std::u16string& name);

HWND HostFindWindow(HWND parent, HWND after, const std::u16string* className,
                    const std::u16string* name);
std::vector<HWND> HostListWindows(HWND parent);
std::optional<HostWindowInfo> HostGetWindowInfo(HWND hwnd);

UINT HostRegisterMessage(const std::u16string& name);  // 0 with the last error set on failure
// set: host::kInputWindowRead, kInputWindowSet or kInputWindowReplace (only while the current
// one is `expected`).
HWND HostInputWindow(host::InputWindowKind kind, std::uint32_t set, HWND hwnd,
                     HWND expected = nullptr);
bool HostScreen(bool set, const RECT* work, int* width, int* height, RECT* workArea);

// The panel: a top-level window's surface (a memfd of this process, see surface_buffer.h) and
// the rectangles of it that changed, in surface coordinates.
void HostSurfaceAttach(HWND hwnd, int fd, std::uint32_t serial, int width, int height);
void HostSurfaceDamage(HWND hwnd, const std::vector<RECT>& rects);

}  // namespace nemar::user
