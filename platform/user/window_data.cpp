// Window data and relations: Get/SetWindowLong(Ptr), class data, window text, GetParent,
// GetWindow, GetDlgItem, EnableWindow and the other small queries on one window.
#include "host_windows.h"
#include "input_state.h"
#include "window_class.h"
#include "window_publish.h"
#include "window_table.h"

#include "host/protocol.h"

#include <errhandlingapi.h>
#include <winerror.h>

#include <algorithm>
#include <cstring>

namespace nemar::user {
namespace {

// Reads a pointer-sized (or 32-bit) window value; false for an index the window lacks.
bool ReadValueLocked(const Window& w, int index, std::size_t size, LONG_PTR* value) {
    // The caller holds WindowLock. Named values have negative indexes and ignore size;
    // GetWindowLongW narrows the result itself. Zero and up are byte offsets into the window's
    // extra bytes.
    switch (index) {
        case GWL_WNDPROC: *value = reinterpret_cast<LONG_PTR>(w.proc); return true;
        case GWL_HINSTANCE: *value = reinterpret_cast<LONG_PTR>(w.instance); return true;
        case GWL_HWNDPARENT:
            *value = reinterpret_cast<LONG_PTR>(w.IsChild() ? w.parent : w.owner);
            return true;
        case GWL_ID: *value = w.id; return true;
        // Going through LONG extends the sign: a style with WS_POPUP (0x80000000) comes out as a
        // negative value on 64-bit.
        case GWL_STYLE: *value = static_cast<LONG>(w.style); return true;
        case GWL_EXSTYLE: *value = static_cast<LONG>(w.exStyle); return true;
        case GWL_USERDATA: *value = w.userData; return true;
        default: break;
    }
    // The negative test comes first, as the cast would turn -1 into a huge number. With 8 extra
    // bytes, a 4-byte read at offset 4 fits (4 + 4 = 8), while an 8-byte read there does not (12).
    if (index < 0 || static_cast<std::size_t>(index) + size > w.extra.size())
        return false;
    if (size == sizeof(LONG)) {
        LONG small;
        std::memcpy(&small, w.extra.data() + index, sizeof(small));
        *value = small;
    } else {
        // Copied bytewise, since a program may choose an offset that is not aligned for the type.
        std::memcpy(value, w.extra.data() + index, sizeof(LONG_PTR));
    }
    return true;
}

// Takes the same indexes as ReadValueLocked and, for extra bytes, applies the same bounds. The
// caller holds WindowLock.
bool WriteValueLocked(Window& w, int index, std::size_t size, LONG_PTR value) {
    switch (index) {
        // Replaces the procedure of this window alone; the class and its other windows keep
        // theirs.
        case GWL_WNDPROC: w.proc = reinterpret_cast<WNDPROC>(value); return true;
        case GWL_HINSTANCE: w.instance = reinterpret_cast<HINSTANCE>(value); return true;
        case GWL_HWNDPARENT:
            // Changes the owner of a top-level window; a child keeps its parent (SetParent).
            if (!w.IsChild())
                w.owner = reinterpret_cast<HWND>(value);
            return true;
        case GWL_ID: w.id = value; return true;
        case GWL_STYLE: {
            // WS_CHILD decides where the window lives in the table; it does not change here.
            DWORD style = static_cast<DWORD>(value);
            // The child bit comes from the old style and the rest from the new value: a child
            // given style 0 still has WS_CHILD.
            w.style = (style & ~WS_CHILD) | (w.style & WS_CHILD);
            BumpSurfaceGeneration();
            return true;
        }
        case GWL_EXSTYLE:
            // WS_EX_TOPMOST moves the window between bands: only SetWindowPos does that.
            w.exStyle = (static_cast<DWORD>(value) & ~WS_EX_TOPMOST) | (w.exStyle & WS_EX_TOPMOST);
            return true;
        case GWL_USERDATA: w.userData = value; return true;
        default: break;
    }
    if (index < 0 || static_cast<std::size_t>(index) + size > w.extra.size())
        return false;
    if (size == sizeof(LONG)) {
        // Narrowed first so that exactly four bytes are written and the neighbouring extra bytes
        // stay as they are.
        LONG small = static_cast<LONG>(value);
        std::memcpy(w.extra.data() + index, &small, sizeof(small));
    } else {
        std::memcpy(w.extra.data() + index, &value, sizeof(LONG_PTR));
    }
    return true;
}

// What devicehost knows of a window of another program; nullopt (ERROR_INVALID_WINDOW_HANDLE)
// when there is none, or no devicehost.
std::optional<HostWindowInfo> RemoteInfo(HWND hwnd) {
    // Starts empty, so running without devicehost and asking about an unknown window end in the
    // same error.
    std::optional<HostWindowInfo> info;
    if (UseHost())
        info = HostGetWindowInfo(hwnd);
    if (!info)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return info;
}

// Needs maxCount of at least 1, which callers check; 0 would give a count of -1. A 10-character
// text with maxCount 6 copies 5 characters, puts the terminator at out[5] and returns 5. With
// maxCount 1 the result is an empty string and 0.
int CopyText(const std::u16string& text, LPWSTR out, int maxCount) {
    int count = std::min<int>(static_cast<int>(text.size()), maxCount - 1);
    std::copy_n(text.data(), count, out);
    out[count] = 0;
    return count;
}

// These values are pointers or handles, which 32 bits may not hold, so the LONG versions of the
// calls refuse them.
bool PointerSlot(int index) {
    return index == GWL_WNDPROC || index == GWL_HINSTANCE || index == GWL_HWNDPARENT;
}

// Covers the few values devicehost knows about a window. Callers let go of WindowLock before
// coming here.
LONG_PTR RemoteValue(HWND hwnd, int index) {
    auto info = RemoteInfo(hwnd);
    if (!info)
        return 0;
    switch (index) {
        case GWL_STYLE: return static_cast<LONG>(info->style);
        case GWL_EXSTYLE: return static_cast<LONG>(info->exStyle);
        // A parent takes precedence, with the owner as the answer for a window that has none, in
        // line with what ReadValueLocked gives for local windows.
        case GWL_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(info->parent ? info->parent : info->owner);
        default:
            // The rest of another program's window data is its own.
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
    }
}

LONG_PTR GetValue(HWND hwnd, int index, std::size_t size) {
    std::unique_lock lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    if (!window) {
        // Released before devicehost is asked, so threads that need the window table do not wait
        // for its answer.
        lock.unlock();
        return RemoteValue(hwnd, index);
    }
    LONG_PTR value = 0;
    if (!ReadValueLocked(*window, index, size, &value)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // The last error is left alone on success. A stored value may be 0, so a caller who must tell
    // that from failure clears the last error first.
    return value;
}

// Works on windows of this process alone; for others GetValue can read a few values, but nothing
// can be set.
LONG_PTR SetValue(HWND hwnd, int index, std::size_t size, LONG_PTR value) {
    LONG_PTR previous = 0;
    DWORD oldStyle = 0;
    {
        // Reading and writing under one hold of the lock makes the returned value exactly the one
        // that was replaced.
        std::lock_guard lock(WindowLock());
        auto window = FindWindowLocked(hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        // Kept from before the write, to tell a window that has just been disabled from one that
        // already was.
        oldStyle = window->style;
        if (!ReadValueLocked(*window, index, size, &previous) ||
            !WriteValueLocked(*window, index, size, value)) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
    }
    // These three are what RemoteValue reads on behalf of other programs, so devicehost has to
    // learn of a change. It is told after the lock's scope has ended.
    if (index == GWL_STYLE || index == GWL_EXSTYLE || index == GWL_HWNDPARENT)
        PublishWindowState(hwnd, nemar::host::kStackUnchanged);
    // A window that was disabled through its style no longer keeps the focus or the capture.
    if (index == GWL_STYLE && (value & WS_DISABLED) && !(oldStyle & WS_DISABLED)) {
        if (GetCapture() == hwnd)
            ReleaseCapture();
    }
    return previous;
}

}  // namespace
}  // namespace nemar::user

using namespace nemar::user;

// Passes a size of four bytes, so an extra-byte offset needs four bytes behind it, not a whole
// pointer's worth. Named values such as the user data are cut to their low 32 bits.
LONG GetWindowLongW(HWND hwnd, int index) {
    if (PointerSlot(index)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return static_cast<LONG>(GetValue(hwnd, index, sizeof(LONG)));
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    if (PointerSlot(index)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // The 32-bit value is sign-extended on the way in, so -1 stored as user data reads back as -1
    // through the pointer-sized call too.
    return static_cast<LONG>(SetValue(hwnd, index, sizeof(LONG), value));
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    return GetValue(hwnd, index, sizeof(LONG_PTR));
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    return SetValue(hwnd, index, sizeof(LONG_PTR), value);
}

// The window reference also keeps its class alive during the read. The value itself is guarded by
// the class table's lock, which GetClassValue takes, and not by WindowLock.
ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) {
    auto window = ReferenceWindowOrFail(hwnd);
    if (!window)
        return 0;
    ULONG_PTR value = 0;
    if (!GetClassValue(*window->cls, index, &value)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return value;
}

DWORD GetClassLongW(HWND hwnd, int index) {
    return static_cast<DWORD>(GetClassLongPtrW(hwnd, index));
}

// The change is made to the shared class record, so other windows of the class see it too.
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    auto window = ReferenceWindowOrFail(hwnd);
    if (!window)
        return 0;
    ULONG_PTR previous = 0;
    if (!SetClassValue(*window->cls, index, value, &previous)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return previous;
}

int GetClassNameW(HWND hwnd, LPWSTR className, int maxCount) {
    // Refused up front because CopyText needs room for at least the terminator.
    if (!className || maxCount <= 0)
        return 0;
    // A miss in this process is not yet an error, as the window may belong to another program;
    // RemoteInfo sets the last error if that fails too.
    if (auto window = ReferenceWindow(hwnd))
        return CopyText(window->cls->name, className, maxCount);
    auto info = RemoteInfo(hwnd);
    return info ? CopyText(info->className, className, maxCount) : 0;
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    // Another program's window gets WM_SETTEXT with a copy of the text.
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowTextW(HWND hwnd, LPWSTR text, int maxCount) {
    if (!text || maxCount <= 0)
        return 0;
    // Leaves the caller with an empty string whenever nothing is copied later.
    text[0] = 0;
    if (ReferenceWindow(hwnd))
        return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                             reinterpret_cast<LPARAM>(text)));
    // Another program's window answers with the name it last set, without a message: a
    // program that does not take its messages cannot hold the caller up.
    auto info = RemoteInfo(hwnd);
    return info ? CopyText(info->name, text, maxCount) : 0;
}

// Splits local and remote windows as GetWindowTextW does, so both ask the same source. The
// terminator is not counted: a buffer needs one character more.
int GetWindowTextLengthW(HWND hwnd) {
    if (ReferenceWindow(hwnd))
        return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
    auto info = RemoteInfo(hwnd);
    return info ? static_cast<int>(info->name.size()) : 0;
}

BOOL IsWindow(HWND hwnd) {
    if (!hwnd)
        return FALSE;
    // Windows of this process are answered from the table; devicehost is asked when the handle is
    // not found there.
    if (ReferenceWindow(hwnd))
        return TRUE;
    return UseHost() && HostGetWindowInfo(hwnd).has_value();
}

BOOL IsChild(HWND parent, HWND hwnd) {
    std::lock_guard lock(WindowLock());
    return IsDescendantLocked(parent, hwnd);
}

HWND GetParent(HWND hwnd) {
    std::unique_lock lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    if (!window) {
        lock.unlock();
        auto info = RemoteInfo(hwnd);
        if (!info)
            return nullptr;
        if (info->parent)
            return info->parent;
        // The same rule as for local windows below: the owner is named just for pop-ups. GetWindow
        // with GW_OWNER gives a local top-level window's owner whatever its style.
        return (info->style & WS_POPUP) ? info->owner : nullptr;
    }
    if (window->IsChild())
        return window->parent;
    // A pop-up names its owner; other top-level windows have no parent.
    return (window->style & WS_POPUP) ? window->owner : nullptr;
}

// Both sides of the link, the window's parent and the parents' child lists, change under one hold
// of the lock, since GetWindow finds siblings through the parent's list.
HWND SetParent(HWND hwnd, HWND newParent) {
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    auto parent = FindWindowLocked(newParent);
    // Putting a window under itself or one of its own descendants would make a loop in the tree,
    // so both are refused before anything is changed.
    if (!window || !window->IsChild() || !parent || newParent == hwnd ||
        IsDescendantLocked(hwnd, newParent)) {
        // Only moving a child between parents of the process is provided.
        SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND old = window->parent;
    if (auto oldParent = FindWindowLocked(old))
        std::erase(oldParent->children, hwnd);
    window->parent = newParent;
    // The front of the list is the top of the order, so the moved window becomes its new parent's
    // topmost child, the one GetTopWindow returns.
    parent->children.insert(parent->children.begin(), hwnd);
    BumpSurfaceGeneration();
    return old;
}

HWND GetDesktopWindow() {
    // The device's desktop is devicehost's window; this number is reserved for it.
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10002));
}

// Looks at direct children and goes no deeper. If two share an id, the one nearer the top is
// returned.
HWND GetDlgItem(HWND dialog, int id) {
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(dialog);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    for (HWND childHandle : window->children) {
        // A listed handle with no window behind it is passed over.
        auto child = FindWindowLocked(childHandle);
        if (child && child->id == id)
            return childHandle;
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

// Gives 0 for unknown and top-level windows without setting the last error; a child whose id is 0
// looks the same.
int GetDlgCtrlID(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    return window && window->IsChild() ? static_cast<int>(window->id) : 0;
}

HWND GetWindow(HWND hwnd, UINT command) {
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The owner and the first child come straight from the window, so they are answered before any
    // sibling list is built.
    if (command == GW_OWNER)
        return window->IsChild() ? nullptr : window->owner;
    if (command == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front();
    std::vector<HWND> topLevels = TopLevelOrderLocked();
    const std::vector<HWND>* siblings = &topLevels;
    // Declared outside the branch because siblings may point into this window's child list, which
    // must stay alive until the function returns.
    std::shared_ptr<Window> parent;
    if (window->IsChild()) {
        parent = FindWindowLocked(window->parent);
        if (!parent)
            return nullptr;
        siblings = &parent->children;
    }
    // Taking the front or back of an empty list is undefined, so it is ruled out before the
    // switch.
    if (siblings->empty())
        return nullptr;
    auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    switch (command) {
        case GW_HWNDFIRST: return siblings->front();
        case GW_HWNDLAST: return siblings->back();
        case GW_HWNDNEXT:
            // The end test comes first because stepping past the end is undefined. In the order A,
            // B, C, the next after A is B, and after C there is none.
            return it != siblings->end() && it + 1 != siblings->end() ? *(it + 1) : nullptr;
        case GW_HWNDPREV:
            return it != siblings->end() && it != siblings->begin() ? *(it - 1) : nullptr;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    // A null handle asks for the topmost top-level window of this process, not for a child.
    if (!hwnd) {
        auto order = TopLevelOrderLocked();
        return order.empty() ? nullptr : order.front();
    }
    auto window = FindWindowLocked(hwnd);
    return window && !window->children.empty() ? window->children.front() : nullptr;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    bool wasDisabled;
    {
        // The lock covers the style change alone. The focus, capture and message calls below can
        // run window procedures, which must not happen while it is held.
        std::lock_guard lock(WindowLock());
        auto window = FindWindowLocked(hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasDisabled = (window->style & WS_DISABLED) != 0;
        if (enable)
            window->style &= ~WS_DISABLED;
        else
            window->style |= WS_DISABLED;
    }
    // Equal means the state already was as asked: disabling a disabled window compares true with
    // true. No message is sent then, and the focus and capture are left alone.
    if (wasDisabled == !enable)
        return wasDisabled;
    if (!enable) {
        // A disabled window keeps neither the keys nor the pointer.
        if (GetFocus() == hwnd)
            SetFocus(nullptr);
        if (GetCapture() == hwnd)
            ReleaseCapture();
    }
    // Sent after the style has changed, so a handler that calls IsWindowEnabled already sees the
    // new state.
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    // The result is the state before the call, not success: nonzero if the window had been
    // disabled.
    return wasDisabled;
}

// Looks at the window's own style; a disabled parent does not count. An unknown handle gives FALSE
// with no last error set.
BOOL IsWindowEnabled(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    auto window = FindWindowLocked(hwnd);
    return window && !(window->style & WS_DISABLED);
}
