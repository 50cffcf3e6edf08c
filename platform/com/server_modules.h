// The in-process servers this process has loaded (folder: platform/com): each DLL is loaded
// once, on the first CoGetClassObject of one of its classes, and stays until
// CoFreeUnusedLibraries finds that DllCanUnloadNow allows unloading it.
#pragma once

#include <objbase.h>

#include <string_view>

namespace nemar::com {

struct ServerExports {
    LPFNGETCLASSOBJECT getClassObject = nullptr;
    LPFNCANUNLOADNOW canUnloadNow = nullptr;  // may be null: such a server is never unloaded
};

// Loads the DLL an InprocServer32 value names (a device path, or a bare name looked up as
// LoadLibrary does) and finds its exports. CO_E_DLLNOTFOUND when it does not load, CO_E_ERRORINDLL
// when it has no DllGetClassObject.
HRESULT LoadServer(std::u16string_view modulePath, ServerExports* exports);

// Unloads the servers whose DllCanUnloadNow answers S_OK.
void FreeUnusedServers();

}  // namespace nemar::com
