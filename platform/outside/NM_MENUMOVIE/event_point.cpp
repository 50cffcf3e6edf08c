// Advising, unadvising and raising the menu events (see event_point.h).
#include "event_point.h"

#include <nemar/com_ptr.h>
#include <nemar/menu_control.h>
#include <oleauto.h>

#include <algorithm>

namespace menu_movie {

// Keeps the host's event sinks as raw pointers, each owning one reference that Advise obtains and
// Unadvise or DropAll gives back. Raise calls the sinks from a separate list, because a sink may
// change the connections during the call. The point has no reference count of its own: AddRef and
// Release go to the owning control.
EventPoint::~EventPoint() { DropAll(); }

STDMETHODIMP EventPoint::QueryInterface(REFIID iid, void** object) noexcept {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP EventPoint::GetConnectionInterface(IID* iid) noexcept {
    if (!iid) return E_POINTER;
    *iid = DIID_MenuControlEvents;
    return S_OK;
}

STDMETHODIMP EventPoint::GetConnectionPointContainer(IConnectionPointContainer** container) noexcept {
    if (!container) return E_POINTER;
    *container = m_owner;
    // The caller receives this reference and must release it.
    m_owner->AddRef();
    return S_OK;
}

STDMETHODIMP EventPoint::Advise(IUnknown* sink, DWORD* cookie) noexcept {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    // The cookie is already zero here, so a failed Advise leaves a value that is not handed out
    // first, as numbering starts at 1.
    if (!sink) return E_POINTER;
    void* dispatch = nullptr;
    // The event interface is tried first and plain IDispatch second. Whichever answers leaves one
    // reference, which the list takes over.
    if (FAILED(sink->QueryInterface(DIID_MenuControlEvents, &dispatch)) &&
        FAILED(sink->QueryInterface(IID_IDispatch, &dispatch)))
        return CONNECT_E_CANNOTCONNECT;
    try {
        m_sinks.emplace_back(m_nextCookie, static_cast<IDispatch*>(dispatch));
    } catch (const std::bad_alloc&) {
        // The entry was not stored, so nothing else would give this reference back.
        static_cast<IDispatch*>(dispatch)->Release();
        return E_OUTOFMEMORY;
    }
    *cookie = m_nextCookie++;
    return S_OK;
}

STDMETHODIMP EventPoint::Unadvise(DWORD cookie) noexcept {
    auto found = std::find_if(m_sinks.begin(), m_sinks.end(),
                              [&](const auto& entry) { return entry.first == cookie; });
    if (found == m_sinks.end()) return CONNECT_E_NOCONNECTION;
    // Saved first, because erasing the entry destroys the only stored copy of the pointer.
    IDispatch* sink = found->second;
    m_sinks.erase(found);
    sink->Release();  // last: the sink's Release may call back into the point
    return S_OK;
}

STDMETHODIMP EventPoint::EnumConnections(IEnumConnections** connections) noexcept {
    if (connections) *connections = nullptr;
    return E_NOTIMPL;
}

void EventPoint::Raise(DISPID dispid, const std::vector<std::u16string>& arguments) {
    // A copy with its own references: a sink that unadvises from inside the event does not
    // pull the list from under the loop.
    std::vector<nemar::ComPtr<IDispatch>> sinks;
    for (const auto& entry : m_sinks) sinks.emplace_back(entry.second);

    std::vector<VARIANTARG> variants(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Arguments travel last first.
        VARIANTARG& variant = variants[arguments.size() - 1 - i];
        VariantInit(&variant);
        variant.vt = VT_BSTR;
        // With two arguments, the first goes to variants[1] and the second to variants[0].
        variant.bstrVal = SysAllocStringLen(arguments[i].data(), UINT(arguments[i].size()));
    }
    for (const auto& sink : sinks) {
        DISPPARAMS params{variants.empty() ? nullptr : variants.data(), nullptr,
                          UINT(variants.size()), 0};
        // The result is ignored, so one sink's failure does not keep the event from the rest.
        sink->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    }
    // The strings are shared by all the calls, so they are freed only after the last sink has
    // returned.
    for (VARIANTARG& variant : variants) VariantClear(&variant);
}

void EventPoint::DropAll() {
    std::vector<std::pair<DWORD, IDispatch*>> sinks;
    // Emptying the member before any Release means that a sink calling Unadvise from its own
    // release finds no entry, and a second DropAll has nothing left to release twice.
    sinks.swap(m_sinks);
    for (auto& entry : sinks) entry.second->Release();
}

}  // namespace menu_movie
