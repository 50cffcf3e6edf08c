// RegisterClass(Ex)W, UnregisterClassW, GetClassInfoW and the class table behind them.
#include "window_class.h"

#include "window_table.h"

#include <errhandlingapi.h>
#include <nemar/crt_wide.h>
#include <winerror.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

namespace nemar::user {
namespace {

// Class atoms share the range of registered strings on the device: 0xC000 and up.
constexpr ATOM kFirstClassAtom = 0xC000;

// The lock covers the list, the atom counter and the class values that GetClassValue and
// SetClassValue touch. Classes are held by shared pointer, so one taken off the list lives on for
// whoever still holds it.
struct ClassTable {
    std::mutex lock;
    std::vector<std::shared_ptr<WindowClass>> classes;
    // Counts up and is not turned back when a class is unregistered, so an old atom cannot come to
    // name a newer class. From 0xC000 to 0xFFFF there are 16384 atoms; the next increment wraps
    // this 16-bit value to 0.
    ATOM nextAtom = kFirstClassAtom;
};

ClassTable& Classes() {
    static ClassTable* table = new ClassTable;  // never destroyed: windows may outlive statics
    return *table;
}

// The caller holds table.lock. No last error is set here, because the callers report a missing
// class with different codes.
std::shared_ptr<WindowClass> FindLocked(ClassTable& table, LPCWSTR nameOrAtom) {
    if (!nameOrAtom)
        return nullptr;
    // A value that fits in 16 bits is an atom and not an address, so it must be sorted out before
    // the string comparison below would read through it.
    if (IS_INTRESOURCE(nameOrAtom)) {
        ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
        for (auto& cls : table.classes)
            if (cls->atom == atom)
                return cls;
        return nullptr;
    }
    for (auto& cls : table.classes)
        if (_wcsicmp(cls->name.c_str(), nameOrAtom) == 0)
            return cls;
    return nullptr;
}

}  // namespace

// The shared pointer is copied under the lock, so the class stays valid for the caller even if it
// is unregistered right afterwards.
std::shared_ptr<WindowClass> FindWindowClass(LPCWSTR nameOrAtom) {
    ClassTable& table = Classes();
    std::lock_guard lock(table.lock);
    auto cls = FindLocked(table, nameOrAtom);
    if (!cls)
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return cls;
}

ATOM RegisterWindowClass(const WNDCLASSW& wc) {
    if (!wc.lpszClassName || !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0 ||
        IS_INTRESOURCE(wc.lpszClassName) || wc.lpszClassName[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Copying the name, making the record and growing the list can each run out of memory; the
    // exception must not leave through the Windows entry points.
    try {
        ClassTable& table = Classes();
        std::lock_guard lock(table.lock);
        // The search and the insertion below share one hold of the lock, so two threads cannot
        // both register the same name.
        if (FindLocked(table, wc.lpszClassName)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
        if (table.nextAtom == 0) {  // wrapped past 0xFFFF
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        auto cls = std::make_shared<WindowClass>();
        cls->name = wc.lpszClassName;
        // The atom is spent here. If a later allocation fails, its number is skipped and the class
        // is not listed, since push_back comes last.
        cls->atom = table.nextAtom++;
        cls->style = wc.style;
        cls->proc = wc.lpfnWndProc;
        cls->clsExtraBytes = wc.cbClsExtra;
        cls->wndExtraBytes = wc.cbWndExtra;
        cls->instance = wc.hInstance;
        cls->icon = wc.hIcon;
        cls->cursor = wc.hCursor;
        cls->background = wc.hbrBackground;
        cls->menuName = wc.lpszMenuName;
        // The extra bytes start as zero. The cast is sound because negative sizes were refused
        // above; -1 would otherwise become a huge count.
        cls->classExtra.assign(static_cast<std::size_t>(wc.cbClsExtra), 0);
        table.classes.push_back(cls);
        return cls->atom;
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
}

// Named values have negative indexes; zero and up are byte offsets into the class's extra bytes.
// The caller keeps the class alive, for example through a window's reference to it.
bool GetClassValue(WindowClass& cls, int index, ULONG_PTR* value) {
    ClassTable& table = Classes();
    std::lock_guard lock(table.lock);
    switch (index) {
        case GCL_STYLE: *value = cls.style; return true;
        case GCL_WNDPROC: *value = reinterpret_cast<ULONG_PTR>(cls.proc); return true;
        case GCL_CBWNDEXTRA: *value = static_cast<ULONG_PTR>(cls.wndExtraBytes); return true;
        case GCL_CBCLSEXTRA: *value = static_cast<ULONG_PTR>(cls.clsExtraBytes); return true;
        case GCL_HBRBACKGROUND: *value = reinterpret_cast<ULONG_PTR>(cls.background); return true;
        case GCL_HICON: *value = reinterpret_cast<ULONG_PTR>(cls.icon); return true;
        case GCL_HCURSOR: *value = reinterpret_cast<ULONG_PTR>(cls.cursor); return true;
        case GCL_MENUNAME: *value = reinterpret_cast<ULONG_PTR>(cls.menuName); return true;
        default: break;
    }
    // A whole pointer-sized value must fit. With 16 extra bytes and 8-byte pointers, offset 8
    // passes (8 + 8 = 16) and offset 9 fails. The copy uses memcpy because an offset need not be
    // aligned.
    if (index >= 0 && static_cast<std::size_t>(index) + sizeof(ULONG_PTR) <= cls.classExtra.size()) {
        std::memcpy(value, cls.classExtra.data() + index, sizeof(ULONG_PTR));
        return true;
    }
    return false;
}

bool SetClassValue(WindowClass& cls, int index, LONG_PTR value, ULONG_PTR* previous) {
    // Fetches the old value and rejects unknown indexes in one go. It has to run before the lock
    // is taken below, as GetClassValue takes the same non-recursive mutex.
    if (!GetClassValue(cls, index, previous))
        return false;
    ClassTable& table = Classes();
    std::lock_guard lock(table.lock);
    switch (index) {
        case GCL_STYLE: cls.style = static_cast<UINT>(value); return true;
        // Reaches windows created from now on: a window copies the class's procedure when it is
        // made and keeps its own copy.
        case GCL_WNDPROC: cls.proc = reinterpret_cast<WNDPROC>(value); return true;
        case GCL_HBRBACKGROUND: cls.background = reinterpret_cast<HBRUSH>(value); return true;
        case GCL_HICON: cls.icon = reinterpret_cast<HICON>(value); return true;
        case GCL_HCURSOR: cls.cursor = reinterpret_cast<HCURSOR>(value); return true;
        // These can be read but not set, so the call fails even though previous has already been
        // filled in.
        case GCL_CBWNDEXTRA:
        case GCL_CBCLSEXTRA:
        case GCL_MENUNAME: return false;
        default: break;
    }
    // What gets here is an offset GetClassValue has accepted, and the extra bytes keep the size
    // they got at registration.
    std::memcpy(cls.classExtra.data() + index, &value, sizeof(LONG_PTR));
    return true;
}

}  // namespace nemar::user

using nemar::user::RegisterWindowClass;

ATOM RegisterClassW(const WNDCLASSW* wndClass) {
    if (!wndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return RegisterWindowClass(*wndClass);
}

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Filled by position, so the order must follow the fields of WNDCLASSW. The extended form's
    // cbSize and small icon have no place in it.
    WNDCLASSW plain{wc->style,   wc->lpfnWndProc, wc->cbClsExtra,    wc->cbWndExtra,
                    wc->hInstance, wc->hIcon,     wc->hCursor,       wc->hbrBackground,
                    wc->lpszMenuName, wc->lpszClassName};
    return RegisterWindowClass(plain);
}

// The instance is ignored, since a name stands for one class in the whole process.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    using namespace nemar::user;
    ClassTable& table = Classes();
    std::lock_guard lock(table.lock);
    auto cls = FindLocked(table, className);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (cls->windowCount.load() > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    // Takes the class off the list, so its name is free to be registered again, under a new atom.
    std::erase(table.classes, cls);
    return TRUE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, LPWNDCLASSW out) {
    auto cls = nemar::user::FindWindowClass(className);
    if (!cls) {
        // Replaces the code FindWindowClass has just set with the one this call reports.
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // A null out is allowed and makes the call a plain test for the class. The name handed out
    // points into the class record and is not a copy.
    if (out) {
        *out = WNDCLASSW{cls->style,    cls->proc,   cls->clsExtraBytes, cls->wndExtraBytes,
                         cls->instance, cls->icon,   cls->cursor,        cls->background,
                         cls->menuName, cls->name.c_str()};
    }
    return TRUE;
}
