// The exports of libnemar_media.so, the in-process server of the platform's DirectShow
// classes: the class list and the entry points CoCreateInstance reaches.
#include <streams.h>

CFactoryTemplate g_Templates[] = {
    {nullptr, &GUID_NULL, nullptr, nullptr, nullptr},
};
int g_cTemplates = 0;

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) noexcept {
    return FactoryGetClassObject(clsid, iid, object);
}

extern "C" HRESULT DllCanUnloadNow() noexcept {
    return FactoryCanUnloadNow();
}
