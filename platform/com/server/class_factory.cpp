// The class factory of a server DLL: one per request, serving one entry of g_Templates, and
// the DLL's lock count that DllCanUnloadNow looks at.
#include <combase.h>

#include <atomic>
#include <new>

HINSTANCE g_hInst = nullptr;

namespace {

std::atomic<LONG> g_serverLocks{0};

// Its first reference is the one FactoryGetClassObject hands out.
class CClassFactory final
    : public nemar::ComObject<nemar::Implements<IClassFactory, IID_IClassFactory>>,
      public CBaseObject {
public:
    explicit CClassFactory(const CFactoryTemplate* entry)
        : ComObject(0), CBaseObject(u"Class factory"), m_template(entry) {}

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) noexcept override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // An aggregated object hands out its non-delegating unknown, and nothing else.
        if (outer && iid != IID_IUnknown)
            return CLASS_E_NOAGGREGATION;
        HRESULT hr = S_OK;
        CUnknown* created = m_template->CreateInstance(outer, &hr);
        if (!created)
            return FAILED(hr) ? hr : E_OUTOFMEMORY;
        if (FAILED(hr)) {
            delete created;
            return hr;
        }
        // The first reference comes from this query; a failed query frees the object.
        created->NonDelegatingAddRef();
        hr = created->NonDelegatingQueryInterface(iid, object);
        created->NonDelegatingRelease();
        return hr;
    }

    STDMETHODIMP LockServer(BOOL lock) noexcept override {
        if (lock)
            g_serverLocks.fetch_add(1);
        else
            g_serverLocks.fetch_sub(1);
        return S_OK;
    }

private:
    const CFactoryTemplate* m_template;
};

}  // namespace

HRESULT FactoryGetClassObject(REFCLSID clsid, REFIID iid, void** object) noexcept {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory)
        return E_NOINTERFACE;
    for (int i = 0; i < g_cTemplates; ++i) {
        if (!g_Templates[i].IsClassID(clsid))
            continue;
        auto* factory = new (std::nothrow) CClassFactory(&g_Templates[i]);
        if (!factory)
            return E_OUTOFMEMORY;
        return GetInterface(factory, object);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT FactoryCanUnloadNow() noexcept {
    return CBaseObject::ObjectsActive() == 0 && g_serverLocks.load() == 0 ? S_OK : S_FALSE;
}

BOOL DllEntryPoint(HINSTANCE instance, ULONG reason, LPVOID /*reserved*/) noexcept {
    if (reason != DLL_PROCESS_ATTACH && reason != DLL_PROCESS_DETACH)
        return TRUE;
    BOOL loading = reason == DLL_PROCESS_ATTACH;
    if (loading)
        g_hInst = instance;
    for (int i = 0; i < g_cTemplates; ++i)
        if (g_Templates[i].m_lpfnInit)
            g_Templates[i].m_lpfnInit(loading, g_Templates[i].m_ClsID);
    return TRUE;
}
