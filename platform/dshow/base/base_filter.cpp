// CBaseFilter: a filter's state, clock, graph membership and pins, and the events it raises.
#include <amfilter.h>

#include "base/bounded_name.h"

#include <evcode.h>

#include <new>

using nemar::dshow::CopyBoundedName;

// Moves a filter between its states by walking its pins under m_pLock: Stop, Pause and Run call
// the connected pins and then record the new state, and Run goes through Pause first when the
// filter is stopped. The clock is a counted reference, while the graph and its event sink are
// plain pointers that JoinFilterGraph sets and clears. NotifyEvent sends events through that sink,
// so it has nowhere to send them while the filter is outside a graph.
CBaseFilter::CBaseFilter(LPCWSTR name, LPUNKNOWN outer, CCritSec* lock, REFCLSID clsid,
                         HRESULT* result)
    : CUnknown(name, outer, result), m_clsid(clsid), m_pLock(lock) {}

CBaseFilter::~CBaseFilter() {
    if (m_pClock)
        m_pClock->Release();
}

STDMETHODIMP CBaseFilter::NonDelegatingQueryInterface(REFIID iid, void** object) noexcept {
    if (!object)
        return E_POINTER;
    // The three interfaces lie on one inheritance chain, so the same IBaseFilter pointer answers
    // for each of them.
    if (iid == IID_IBaseFilter || iid == IID_IMediaFilter || iid == IID_IPersist)
        return GetInterface(static_cast<IBaseFilter*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CBaseFilter::GetClassID(CLSID* clsid) noexcept {
    if (!clsid)
        return E_POINTER;
    *clsid = m_clsid;
    return S_OK;
}

STDMETHODIMP CBaseFilter::Stop() noexcept {
    CAutoLock lock(m_pLock);
    HRESULT result = S_OK;
    if (m_State != State_Stopped) {
        for (int i = 0; i < GetPinCount(); ++i) {
            CBasePin* pin = GetPin(i);
            if (pin && pin->IsConnected()) {
                HRESULT hr = pin->Inactive();
                // Only the first error is kept and the loop goes on, so the later pins are still
                // told to stop. If pins 1 and 2 both fail, the caller gets pin 1's error, and the
                // filter still ends up Stopped.
                if (FAILED(hr) && SUCCEEDED(result))
                    result = hr;
            }
        }
    }
    m_State = State_Stopped;
    return result;
}

STDMETHODIMP CBaseFilter::Pause() noexcept {
    CAutoLock lock(m_pLock);
    // Pins are activated only on leaving Stopped; going from Running to Paused changes nothing but
    // the state.
    if (m_State == State_Stopped) {
        for (int i = 0; i < GetPinCount(); ++i) {
            CBasePin* pin = GetPin(i);
            if (pin && pin->IsConnected()) {
                HRESULT hr = pin->Active();
                if (FAILED(hr))
                    return hr;
            }
        }
    }
    m_State = State_Paused;
    return S_OK;
}

STDMETHODIMP CBaseFilter::Run(REFERENCE_TIME start) noexcept {
    CAutoLock lock(m_pLock);
    m_tStart = start;
    if (m_State == State_Stopped) {
        // Pause takes m_pLock again on this thread, which works because a CCritSec can be entered
        // repeatedly by its owner.
        HRESULT hr = Pause();
        if (FAILED(hr))
            return hr;
    }
    if (m_State != State_Running) {
        for (int i = 0; i < GetPinCount(); ++i) {
            CBasePin* pin = GetPin(i);
            if (pin && pin->IsConnected()) {
                HRESULT hr = pin->Run(start);
                if (FAILED(hr))
                    return hr;
            }
        }
    }
    m_State = State_Running;
    return S_OK;
}

// The timeout is ignored because Stop, Pause and Run above settle the state before they return,
// which leaves no transition to wait for.
STDMETHODIMP CBaseFilter::GetState(DWORD /*timeoutMs*/, FILTER_STATE* state) noexcept {
    if (!state)
        return E_POINTER;
    *state = m_State;
    return S_OK;
}

STDMETHODIMP CBaseFilter::SetSyncSource(IReferenceClock* clock) noexcept {
    CAutoLock lock(m_pLock);
    // The new clock is counted before the old one is released, so setting the same clock again
    // cannot drop its last reference.
    if (clock)
        clock->AddRef();
    if (m_pClock)
        m_pClock->Release();
    m_pClock = clock;
    return S_OK;
}

STDMETHODIMP CBaseFilter::GetSyncSource(IReferenceClock** clock) noexcept {
    if (!clock)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    *clock = m_pClock;
    if (m_pClock)
        m_pClock->AddRef();
    return S_OK;
}

STDMETHODIMP CBaseFilter::EnumPins(IEnumPins** pins) noexcept {
    if (!pins)
        return E_POINTER;
    *pins = new (std::nothrow) CEnumPins(this);
    return *pins ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CBaseFilter::FindPin(LPCWSTR id, IPin** pin) noexcept {
    if (!pin || !id)
        return E_POINTER;
    *pin = nullptr;
    CAutoLock lock(m_pLock);
    for (int i = 0; i < GetPinCount(); ++i) {
        CBasePin* candidate = GetPin(i);
        // The length includes the terminator of id, which makes this an exact match and not a
        // prefix match: id "In" fails against a pin "Input" because its third character is 'p' and
        // not 0.
        if (candidate && std::char_traits<WCHAR>::compare(
                             candidate->Name(), id, std::char_traits<WCHAR>::length(id) + 1) == 0)
            return GetInterface(static_cast<IPin*>(candidate), reinterpret_cast<void**>(pin));
    }
    return VFW_E_NOT_FOUND;
}

STDMETHODIMP CBaseFilter::QueryFilterInfo(FILTER_INFO* info) noexcept {
    if (!info)
        return E_POINTER;
    CopyBoundedName(info->achName, MAX_FILTER_NAME, m_name);
    info->pGraph = m_pGraph;
    if (m_pGraph)
        m_pGraph->AddRef();
    return S_OK;
}

STDMETHODIMP CBaseFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) noexcept {
    CAutoLock lock(m_pLock);
    // The graph is stored without a reference, so it must call again with null before it goes
    // away.
    m_pGraph = graph;
    m_pSink = nullptr;
    if (graph) {
        // The sink is part of the graph; holding a reference would keep the graph alive.
        if (SUCCEEDED(
                graph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&m_pSink))))
            m_pSink->Release();
        else
            m_pSink = nullptr;
    }
    CopyBoundedName(m_name, MAX_FILTER_NAME, graph ? name : nullptr);
    return S_OK;
}

STDMETHODIMP CBaseFilter::QueryVendorInfo(LPWSTR* info) noexcept {
    return E_NOTIMPL;
}

HRESULT CBaseFilter::NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2) {
    IMediaEventSink* sink = m_pSink;
    if (!sink)
        return E_NOTIMPL;
    // For EC_COMPLETE the caller's param2 is replaced, so the graph learns which filter has
    // finished.
    if (code == EC_COMPLETE)
        param2 = reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this));
    return sink->Notify(code, param1, param2);
}

BOOL CBaseFilter::IsActive() {
    CAutoLock lock(m_pLock);
    return m_State != State_Stopped;
}

BOOL CBaseFilter::IsStopped() {
    return m_State == State_Stopped;
}
