// Window classes of the process: RegisterClass(Ex), lookup by name or atom for CreateWindowEx,
// and the class data windows share. Classes are per process, as on the device, and known by
// name compared without regard to case.
#pragma once

#include <winuser.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace nemar::user {

struct WindowClass {
    std::u16string name;  // as registered
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtraBytes = 0;
    int wndExtraBytes = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCWSTR menuName = nullptr;
    std::vector<BYTE> classExtra;    // cbClsExtra bytes, under the class table's lock
    std::atomic<int> windowCount{0};  // live windows of the class (UnregisterClass refuses then)
};

// The class a CreateWindowEx argument names: a name, or an atom made with MAKEINTATOM. Null
// with ERROR_CANNOT_FIND_WND_CLASS when there is none.
std::shared_ptr<WindowClass> FindWindowClass(LPCWSTR nameOrAtom);

// Registers a class from its WNDCLASSW: the body of RegisterClassW and RegisterClassExW.
ATOM RegisterWindowClass(const WNDCLASSW& wndClass);

// Reads or changes class data (GetClassLong / SetClassLongPtr) under the class table's lock;
// false for an unknown index.
bool GetClassValue(WindowClass& cls, int index, ULONG_PTR* value);
bool SetClassValue(WindowClass& cls, int index, LONG_PTR value, ULONG_PTR* previous);

}  // namespace nemar::user
