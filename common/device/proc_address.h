// A DLL's export as the function type the caller knows it by. The cast goes through the
// generic function pointer, which is how a typed function pointer is taken from
// GetProcAddress's FARPROC without the compiler's incompatible-cast warning.
#pragma once

#include <windows.h>

template <typename Function>
Function ProcAddressAs(HMODULE module, LPCSTR name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}
