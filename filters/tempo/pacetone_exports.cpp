// The exports of pacetone.dll: the in-process server's four entry points and the DLL entry
// routine, each handed to the base classes.
#include <streams.h>

extern "C" HRESULT DllRegisterServer() noexcept {
    return AMovieDllRegisterServer2(TRUE);
}

extern "C" HRESULT DllUnregisterServer() noexcept {
    return AMovieDllRegisterServer2(FALSE);
}

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) noexcept {
    return FactoryGetClassObject(clsid, iid, object);
}

extern "C" HRESULT DllCanUnloadNow() noexcept {
    return FactoryCanUnloadNow();
}

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) noexcept {
    return DllEntryPoint(instance, reason, reserved);
}
