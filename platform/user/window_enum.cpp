// Finding and listing windows: FindWindow(Ex), EnumWindows, EnumChildWindows and
// GetWindowThreadProcessId.
#include "host_windows.h"
#include "message_port.h"
#include "window_class.h"
#include "window_publish.h"
#include "window_table.h"

#include <errhandlingapi.h>
#include <nemar/crt_wide.h>
#include <winerror.h>

#include <unistd.h>

namespace nemar::user {
namespace {

// A null class name matches any class; otherwise the argument is either an atom or a name string.
bool ClassMatches(const Window& window, LPCWSTR className) {
    if (!className)
        return true;
    // An atom is a small integer carried in the pointer itself, so this test must come before the
    // value is read as a string: 0xC001 is compared with the class's atom and not dereferenced.
    if (IS_INTRESOURCE(className))
        return window.cls->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className));
    return _wcsicmp(window.cls->name.c_str(), className) == 0;
}

bool NameMatches(const Window& window, LPCWSTR windowName) {
    return !windowName || _wcsicmp(window.text.c_str(), windowName) == 0;
}

// The first of the candidates after childAfter (all when NULL) that matches.
HWND FindAmong(const std::vector<HWND>& candidates, HWND childAfter, LPCWSTR className,
               LPCWSTR windowName) {
    // With candidates A, B, C and childAfter B, the loop skips A and B and tests C first. A
    // childAfter that is not in the list leaves started false to the end, so the result is NULL.
    // The caller holds WindowLock.
    bool started = childAfter == nullptr;
    for (HWND hwnd : candidates) {
        if (!started) {
            started = hwnd == childAfter;
            continue;
        }
        auto window = FindWindowLocked(hwnd);
        // A window still being created is passed over, so a search cannot return it early.
        if (window && window->life != WindowLife::Creating && ClassMatches(*window, className) &&
            NameMatches(*window, windowName))
            return hwnd;
    }
    return nullptr;
}

// Asks devicehost, which knows every program's windows. A class given as an atom is one of this
// process's classes: its name is looked up here.
HWND FindOnDevice(HWND parent, HWND after, LPCWSTR className, LPCWSTR windowName) {
    std::u16string classText;
    if (className) {
        if (IS_INTRESOURCE(className)) {
            auto cls = FindWindowClass(className);
            if (!cls)
                return nullptr;
            classText = cls->name;
        } else {
            classText = className;
        }
    }
    std::u16string nameText = windowName ? windowName : u"";
    // A null pointer tells devicehost not to filter on that field, which keeps it apart from a
    // text that was given. Both strings are locals that must outlive the call.
    return HostFindWindow(parent, after, className ? &classText : nullptr,
                          windowName ? &nameText : nullptr);
}

}  // namespace
}  // namespace nemar::user

using namespace nemar::user;

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    if (UseHost())
        return FindOnDevice(nullptr, nullptr, className, windowName);
    std::lock_guard lock(WindowLock());
    return FindAmong(TopLevelOrderLocked(), nullptr, className, windowName);
}

HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName) {
    // A parent in this process's table is searched here even when the host is in use; devicehost
    // gets the search from the top level and under other programs' parents.
    if (UseHost() && (!parent || !ReferenceWindow(parent)))
        return FindOnDevice(parent, childAfter, className, windowName);
    std::lock_guard lock(WindowLock());
    if (!parent)
        return FindAmong(TopLevelOrderLocked(), childAfter, className, windowName);
    auto window = FindWindowLocked(parent);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return FindAmong(window->children, childAfter, className, windowName);
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM param) {
    if (!callback)
        return FALSE;
    // A snapshot: the callback may create or destroy windows.
    for (HWND hwnd : DeviceTopLevelWindows())
        if (!callback(hwnd, param))
            break;
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM param) {
    if (!callback)
        return FALSE;
    // The list is copied under the lock and walked without it, so the callback may call window
    // functions. IsWindow then skips windows that an earlier callback destroyed.
    std::vector<HWND> children;
    {
        std::lock_guard lock(WindowLock());
        children = DescendantsLocked(parent);
    }
    for (HWND hwnd : children)
        if (IsWindow(hwnd) && !callback(hwnd, param))
            break;
    return TRUE;
}

// Returns 0 for an unknown window and leaves processId unwritten.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    auto window = ReferenceWindow(hwnd);
    if (!window) {
        auto remote = FindRemoteWindow(hwnd);
        if (!remote)
            return 0;
        if (processId)
            *processId = remote->processId;
        return remote->threadId;
    }
    if (processId)
        *processId = static_cast<DWORD>(getpid());
    return window->threadId;
}
