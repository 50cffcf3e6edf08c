// The exports of libnemar_imaging.so, the in-process server of the imaging factory, registered
// in every model's default registry.
#include "imaging_factory.h"

#include <nemar/com_registration.h>

namespace {

// Publishes one class: the template table ties its class id to ImagingFactory::CreateInstance, the
// class-object and unload exports forward to the shared factory helpers, and the registration
// exports write and remove the in-process server entry.
const WCHAR kFactoryName[] = u"Imaging Factory";

}  // namespace

CFactoryTemplate g_Templates[] = {
    {kFactoryName, &CLSID_ImagingFactory, nemar::imaging::ImagingFactory::CreateInstance,
     nullptr, nullptr},
};
// Computed from the table, so it follows when an entry is added.
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) noexcept {
    return FactoryGetClassObject(clsid, iid, object);
}

extern "C" HRESULT DllCanUnloadNow() noexcept {
    return FactoryCanUnloadNow();
}

extern "C" HRESULT DllRegisterServer() noexcept {
    // The address of a function in this module identifies the library whose path gets registered.
    std::u16string path = nemar::com::ModuleDevicePath(reinterpret_cast<const void*>(&DllGetClassObject));
    if (path.empty())
        return SELFREG_E_CLASS;
    return nemar::com::RegisterInprocServer(CLSID_ImagingFactory, kFactoryName, path.c_str(),
                                            u"Both");
}

extern "C" HRESULT DllUnregisterServer() noexcept {
    return nemar::com::UnregisterInprocServer(CLSID_ImagingFactory);
}
