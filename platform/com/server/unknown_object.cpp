// CBaseObject and CUnknown: the live-object count of a server DLL and the reference-counted
// object base with its non-delegating unknown.
#include <combase.h>

#include <atomic>

namespace {

// Raised and lowered by the CBaseObject constructor and destructor, so class factories count too.
// FactoryCanUnloadNow needs it at 0 before the DLL may go.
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

// Without an outer object the owner is the object's own inner unknown, so m_owner is never null.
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
    return m_references.Add();
}

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingRelease() noexcept {
    // The count is copied to a local because no member may be read after delete this.
    ULONG count = m_references.Drop();
    if (count == 0) {
        m_references.HoldForDestruction();
        delete this;
    }
    return count;
}

HRESULT GetInterface(LPUNKNOWN unknown, void** object) {
    if (!object)
        return E_POINTER;
    *object = unknown;
    // The reference is taken through the pointer handed out; for a class factory built with a
    // count of 0 it is the first one.
    unknown->AddRef();
    return S_OK;
}
