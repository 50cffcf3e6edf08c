// CoCreateInstance and CoGetClassObject: a class id leads through the registry
// (HKCR\CLSID\{clsid}\InprocServer32) to a DLL and its DllGetClassObject.
#include "apartment.h"
#include "server_modules.h"

#include <nemar/com_registration.h>
#include <nemar/trace.h>
#include <objbase.h>
#include <winreg.h>

#include <string>

// Turns a class id into an object. CoCreateInstance asks CoGetClassObject for the class factory;
// that call checks that COM is initialised, reads the DLL path from the registry, loads the server
// and calls its class object export. The first step to fail ends the chain and its code goes back
// to the caller, with the output pointer null.
NEMAR_TRACE_CHANNEL(com);

namespace {

// Reads the DLL path registered for a class.
HRESULT ReadInprocServerPath(REFCLSID clsid, std::u16string& path) {
    std::u16string keyPath = nemar::com::ClassKeyPath(clsid) + u"\\InprocServer32";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, 0, &key) != ERROR_SUCCESS)
        return REGDB_E_CLASSNOTREG;
    WCHAR buffer[MAX_PATH + 1] = {};
    DWORD type = 0;
    // With MAX_PATH at 260 the buffer holds 261 characters, or 522 bytes, and the query may fill
    // 520. The last character stays zero from the initialiser.
    DWORD size = sizeof(buffer) - sizeof(WCHAR);  // room for a terminator the value may lack
    LONG result =
        RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || buffer[0] == 0)
        return REGDB_E_READREGDB;
    path = buffer;
    return S_OK;
}

}  // namespace

HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsContext, LPVOID serverInfo, REFIID iid,
                         LPVOID* object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!nemar::com::ApartmentActive())
        return CO_E_NOTINITIALIZED;
    // Tests one bit, so a combined context such as CLSCTX_ALL passes.
    if (!(clsContext & CLSCTX_INPROC_SERVER)) {
        NEMAR_FIXME("only in-process servers exist (context 0x%x)", unsigned(clsContext));
        return REGDB_E_CLASSNOTREG;
    }
    std::u16string path;
    HRESULT hr = ReadInprocServerPath(clsid, path);
    if (FAILED(hr))
        return hr;
    nemar::com::ServerExports exports;
    hr = nemar::com::LoadServer(path, &exports);
    if (FAILED(hr))
        return hr;
    hr = exports.getClassObject(clsid, iid, object);
    if (FAILED(hr))
        *object = nullptr;
    return hr;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD clsContext, REFIID iid,
                         LPVOID* object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // An outer object must receive the inner object's own IUnknown, so a request for another
    // interface is refused before a server is loaded.
    if (outer && iid != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, clsContext, nullptr, IID_IClassFactory,
                                  reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(outer, iid, object);
    // The factory is needed for one call only and is released whether or not that call succeeded.
    factory->Release();
    if (FAILED(hr))
        *object = nullptr;
    return hr;
}

void CoFreeUnusedLibraries() {
    nemar::com::FreeUnusedServers();
}
