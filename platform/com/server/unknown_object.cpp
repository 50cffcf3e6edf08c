// CBaseObject and CUnknown: the live-object count of a server DLL and the reference-counted
// object base with its non-delegating unknown.
#include <combase.h>

namespace {

std::atomic<LONG> g_activeObjects{0};

}  // namespace

CBaseObject::CBaseObject(LPCWSTR name) : m_name(name) {
    g_activeObjects.fetch_add(1);
}

CBaseObject::~CBaseObject() {
    g_activeObjects.fetch_sub(1);
}

LONG CBaseObject::ObjectsActive() {
    return g_activeObjects.load();
}

CUnknown::CUnknown(LPCWSTR name, LPUNKNOWN outer, HRESULT* /*result*/)
    : CBaseObject(name), m_owner(outer ? outer : &m_inner) {}

STDMETHODIMP CUnknown::NonDelegatingQueryInterface(REFIID iid, void** object) noexcept {
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown)
        return GetInterface(&m_inner, object);
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingAddRef() noexcept {
    return ULONG(m_cRef.fetch_add(1) + 1);
}

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingRelease() noexcept {
    LONG count = m_cRef.fetch_sub(1) - 1;
    if (count == 0) {
        // Hold a guard count while the destructor runs, so that an interface the destructor
        // releases and that refers back here cannot free the object twice.
        m_cRef.store(1);
        delete this;
    }
    return ULONG(count);
}

HRESULT GetInterface(LPUNKNOWN unknown, void** object) {
    if (!object)
        return E_POINTER;
    *object = unknown;
    unknown->AddRef();
    return S_OK;
}
