// The exports of NM_MENUMOVIE.dll: the in-process server of the menu control, registered under
// the class id the main-menu host creates.
#include "menu_movie_control.h"

#include <combase.h>
#include <nemar/com_registration.h>
#include <nemar/menu_control.h>

CFactoryTemplate g_Templates[] = {
    {u"Menu Movie Control", &CLSID_MenuControl, menu_movie::MenuMovieControl::CreateInstance,
     nullptr, nullptr},
};
int g_cTemplates = 1;

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) noexcept {
    return FactoryGetClassObject(clsid, iid, object);
}

extern "C" HRESULT DllCanUnloadNow() noexcept {
    return FactoryCanUnloadNow();
}

// The control's window lives on its host's thread: apartment threading.
extern "C" HRESULT DllRegisterServer() noexcept {
    try {
        std::u16string path = nemar::com::ModuleDevicePath(reinterpret_cast<const void*>(&DllRegisterServer));
        if (path.empty()) return SELFREG_E_CLASS;
        return nemar::com::RegisterInprocServer(CLSID_MenuControl, u"Menu Movie Control",
                                                path.c_str(), u"Apartment");
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

extern "C" HRESULT DllUnregisterServer() noexcept {
    return nemar::com::UnregisterInprocServer(CLSID_MenuControl);
}
