// A COM server DLL for the tests, built from the server kit: one class (a counter) with the
// four server exports.
#include "counter_interface.h"

#include <combase.h>
#include <nemar/com_registration.h>

#include <new>

namespace {

// CUnknown holds the reference count and the non-delegating IUnknown, while ICounter carries the
// delegating one. With an outer object, calls through ICounter reach the outer's IUnknown.
class Counter final : public CUnknown, public ICounter {
public:
    explicit Counter(LPUNKNOWN outer) : CUnknown(u"Counter", outer) {}

    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result) {
        // The nothrow form keeps an allocation failure from crossing the COM boundary as an
        // exception. It becomes a null return with E_OUTOFMEMORY, and on success *result is left
        // as the caller set it.
        auto* counter = new (std::nothrow) Counter(outer);
        if (!counter)
            *result = E_OUTOFMEMORY;
        return counter;
    }

    DECLARE_IUNKNOWN

    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override {
        // The cast picks the ICounter base, whose vtable differs from CUnknown's. Other interface
        // ids fall through to the base class.
        if (iid == IID_ICounter)
            return GetInterface(static_cast<ICounter*>(this), object);
        return CUnknown::NonDelegatingQueryInterface(iid, object);
    }

    STDMETHODIMP_(LONG) Increment() noexcept override { return ++m_value; }

private:
    LONG m_value = 0;
};

}  // namespace

CFactoryTemplate g_Templates[] = {
    {u"Test Counter", &CLSID_TestCounter, Counter::CreateInstance, nullptr, nullptr},
};
// Must equal the number of entries in g_Templates, because the factory code walks the table by
// this count.
int g_cTemplates = 1;

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) noexcept {
    return FactoryGetClassObject(clsid, iid, object);
}

extern "C" HRESULT DllCanUnloadNow() noexcept {
    return FactoryCanUnloadNow();
}

extern "C" HRESULT DllRegisterServer() noexcept {
    std::u16string path = nemar::com::ModuleDevicePath(reinterpret_cast<const void*>(&g_Templates));
    if (path.empty())
        return SELFREG_E_CLASS;
    return nemar::com::RegisterInprocServer(CLSID_TestCounter, u"Test Counter", path.c_str(),
                                            u"Both");
}

extern "C" HRESULT DllUnregisterServer() noexcept {
    return nemar::com::UnregisterInprocServer(CLSID_TestCounter);
}
