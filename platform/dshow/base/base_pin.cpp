// CBasePin: connecting two pins by agreeing on a media type, and what a pin tells about itself.
//
// Connect (on the output pin) walks candidate types: the type asked for when it is complete,
// else the receiving pin's preferred types and then this pin's own, each filtered by the
// partial type. For each candidate, AttemptConnection checks it here (CheckConnect,
// CheckMediaType), offers it to the other pin (ReceiveConnection) and completes the connection
// (CompleteConnect); a failure on the way undoes what was done.
#include <amfilter.h>

#include "base/bounded_name.h"

#include <new>

using nemar::dshow::CopyBoundedName;

// Runs both sides of a pin connection: Connect drives the side that asks, ReceiveConnection
// answers on the other, and each holds a counted reference to its peer in m_Connected for as long
// as they are joined. Both take m_pLock and refuse a pin that is already connected or not stopped.
// CheckConnect, CheckMediaType, SetMediaType, CompleteConnect and BreakConnect are the steps a
// derived pin can refine, and BreakConnect may run for an attempt that never got as far as a
// connection.
CBasePin::CBasePin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result,
                   LPCWSTR pinName, PIN_DIRECTION direction)
    : CUnknown(objectName, nullptr), m_dir(direction), m_pLock(lock), m_pFilter(filter) {
    CopyBoundedName(m_pName, MAX_PIN_NAME, pinName);
}

CBasePin::~CBasePin() {
    if (m_Connected)
        m_Connected->Release();
}

STDMETHODIMP CBasePin::NonDelegatingQueryInterface(REFIID iid, void** object) noexcept {
    if (!object)
        return E_POINTER;
    if (iid == IID_IPin)
        return GetInterface(static_cast<IPin*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

// A pin has no count of its own: references to it are references to its filter, so holding a pin
// keeps the whole filter alive. The pin's own m_pFilter is not counted, as that would make the
// filter keep itself alive.
STDMETHODIMP_(ULONG) CBasePin::NonDelegatingAddRef() noexcept {
    return m_pFilter->AddRef();
}

STDMETHODIMP_(ULONG) CBasePin::NonDelegatingRelease() noexcept {
    return m_pFilter->Release();
}

STDMETHODIMP CBasePin::Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) noexcept {
    if (!receivePin)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    if (m_Connected)
        return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    HRESULT hr = S_OK;
    CMediaType partial;
    // With no type given, partial stays in its initial state and filters nothing out.
    if (type) {
        hr = partial.Set(*type);
        if (FAILED(hr))
            return hr;
    }
    return AgreeMediaType(receivePin, &partial);
}

HRESULT CBasePin::AgreeMediaType(IPin* receivePin, const CMediaType* partial) {
    // A complete type is the only one tried; if it fails, neither pin's preferred types are
    // considered.
    if (partial->IsValid() && !partial->IsPartiallySpecified())
        return AttemptConnection(receivePin, partial);

    HRESULT failure = VFW_E_NO_ACCEPTABLE_TYPES;
    for (int pass = 0; pass < 2; ++pass) {
        // m_bTryMyTypesFirst swaps the two passes. When it is false, pass 0 gives true == false,
        // so the receiver's types come first, and pass 1 gives false == false, so this pin's
        // follow. When it is true, the order is reversed.
        bool mine = (pass == 0) == bool(m_bTryMyTypesFirst);
        IEnumMediaTypes* types = nullptr;
        HRESULT hr = mine ? EnumMediaTypes(&types) : receivePin->EnumMediaTypes(&types);
        if (FAILED(hr) || !types)
            continue;
        hr = TryMediaTypes(receivePin, partial, types);
        types->Release();
        if (SUCCEEDED(hr))
            return hr;
        // Keep the most telling error: a type accepted but refused later beats "none fit".
        if (hr != VFW_E_NO_ACCEPTABLE_TYPES)
            failure = hr;
    }
    return failure;
}

HRESULT CBasePin::TryMediaTypes(IPin* receivePin, const CMediaType* partial,
                                IEnumMediaTypes* types) {
    HRESULT failure = VFW_E_NO_ACCEPTABLE_TYPES;
    AM_MEDIA_TYPE* candidate = nullptr;
    ULONG fetched = 0;
    while (types->Next(1, &candidate, &fetched) == S_OK && fetched == 1) {
        CMediaType type;
        HRESULT hr = type.Set(*candidate);
        // Set has made a deep copy, so the enumerator's block is freed here, before any of the
        // exits below.
        DeleteMediaType(candidate);
        if (FAILED(hr))
            return hr;
        if (partial->IsValid() && !type.MatchesPartial(partial))
            continue;
        hr = AttemptConnection(receivePin, &type);
        if (SUCCEEDED(hr))
            return hr;
        // These three codes are treated as plain refusals and leave failure as it was. Any other
        // error replaces it, so the last such error is the one reported.
        if (hr != VFW_E_TYPE_NOT_ACCEPTED && hr != E_FAIL && hr != E_INVALIDARG)
            failure = hr;
    }
    return failure;
}

HRESULT CBasePin::AttemptConnection(IPin* receivePin, const CMediaType* type) {
    HRESULT hr = CheckConnect(receivePin);
    if (FAILED(hr)) {
        BreakConnect();
        return hr;
    }
    hr = CheckMediaType(type);
    // CheckMediaType may refuse with S_FALSE, which SUCCEEDED would let through, so anything but
    // S_OK is a refusal and is turned into a real error code.
    if (hr != S_OK) {
        BreakConnect();
        return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
    }
    // The peer is recorded before SetMediaType and the calls that follow, so code they reach
    // already sees this pin as connected.
    m_Connected = receivePin;
    m_Connected->AddRef();
    hr = SetMediaType(type);
    if (SUCCEEDED(hr)) {
        hr = receivePin->ReceiveConnection(static_cast<IPin*>(this), type);
        if (SUCCEEDED(hr)) {
            hr = CompleteConnect(receivePin);
            if (SUCCEEDED(hr))
                return S_OK;
            // The other pin has completed its side by now, so it must be told to let go; had
            // ReceiveConnection failed, it would have undone its own part.
            receivePin->Disconnect();
        }
    }
    m_Connected->Release();
    m_Connected = nullptr;
    BreakConnect();
    return hr;
}

STDMETHODIMP CBasePin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) noexcept {
    if (!connector || !type)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    if (m_Connected)
        return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    HRESULT hr = CheckConnect(connector);
    if (FAILED(hr)) {
        BreakConnect();
        return hr;
    }
    CMediaType offered;
    hr = offered.Set(*type);
    if (SUCCEEDED(hr))
        hr = CheckMediaType(&offered);
    // A failed copy and a refused type share this exit; S_FALSE becomes VFW_E_TYPE_NOT_ACCEPTED so
    // that the connecting pin sees a failure.
    if (hr != S_OK) {
        BreakConnect();
        return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
    }
    m_Connected = connector;
    m_Connected->AddRef();
    hr = SetMediaType(&offered);
    if (SUCCEEDED(hr))
        hr = CompleteConnect(connector);
    // Only this side is undone here; the connecting pin drops its own reference when it sees the
    // error.
    if (FAILED(hr)) {
        m_Connected->Release();
        m_Connected = nullptr;
        BreakConnect();
    }
    return hr;
}

STDMETHODIMP CBasePin::Disconnect() noexcept {
    CAutoLock lock(m_pLock);
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    return DisconnectInternal();
}

// Unlike Disconnect, this does not check that the filter is stopped and takes no lock, so the
// caller answers for both. It returns S_FALSE if there was no connection.
HRESULT CBasePin::DisconnectInternal() {
    if (!m_Connected)
        return S_FALSE;
    // BreakConnect runs while m_Connected is still set, and if it fails the connection stays in
    // place.
    HRESULT hr = BreakConnect();
    if (FAILED(hr))
        return hr;
    m_Connected->Release();
    m_Connected = nullptr;
    return S_OK;
}

STDMETHODIMP CBasePin::ConnectedTo(IPin** pin) noexcept {
    if (!pin)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    *pin = m_Connected;
    if (!m_Connected)
        return VFW_E_NOT_CONNECTED;
    m_Connected->AddRef();
    return S_OK;
}

STDMETHODIMP CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* type) noexcept {
    if (!type)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    // m_mt keeps its last value after a disconnect, so m_Connected decides whether it means
    // anything; without a peer the caller gets a zeroed type.
    if (!m_Connected) {
        *type = AM_MEDIA_TYPE{};
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaType(type, &m_mt);
}

STDMETHODIMP CBasePin::QueryPinInfo(PIN_INFO* info) noexcept {
    if (!info)
        return E_POINTER;
    info->pFilter = m_pFilter;
    m_pFilter->AddRef();
    CopyBoundedName(info->achName, MAX_PIN_NAME, m_pName);
    info->dir = m_dir;
    return S_OK;
}

STDMETHODIMP CBasePin::QueryDirection(PIN_DIRECTION* direction) noexcept {
    if (!direction)
        return E_POINTER;
    *direction = m_dir;
    return S_OK;
}

STDMETHODIMP CBasePin::QueryId(LPWSTR* id) noexcept {
    if (!id)
        return E_POINTER;
    // The count includes the terminator: a pin named "Out" gives 4 characters, or 8 bytes. The
    // caller frees the block with CoTaskMemFree.
    std::size_t length = std::char_traits<WCHAR>::length(m_pName) + 1;
    *id = static_cast<LPWSTR>(CoTaskMemAlloc(length * sizeof(WCHAR)));
    if (!*id)
        return E_OUTOFMEMORY;
    std::char_traits<WCHAR>::copy(*id, m_pName, length);
    return S_OK;
}

STDMETHODIMP CBasePin::QueryAccept(const AM_MEDIA_TYPE* type) noexcept {
    if (!type)
        return E_POINTER;
    CMediaType offered;
    // Set fails only when the format block cannot be allocated, hence the fixed error code.
    if (FAILED(offered.Set(*type)))
        return E_OUTOFMEMORY;
    return CheckMediaType(&offered) == S_OK ? S_OK : S_FALSE;
}

STDMETHODIMP CBasePin::EnumMediaTypes(IEnumMediaTypes** types) noexcept {
    if (!types)
        return E_POINTER;
    *types = new (std::nothrow) CEnumMediaTypes(this);
    return *types ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CBasePin::QueryInternalConnections(IPin** pins, ULONG* count) noexcept {
    return E_NOTIMPL;
}

STDMETHODIMP CBasePin::EndOfStream() noexcept {
    return S_OK;
}

STDMETHODIMP CBasePin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) noexcept {
    m_tStart = start;
    m_tStop = stop;
    m_dRate = rate;
    return S_OK;
}

HRESULT CBasePin::SetMediaType(const CMediaType* type) {
    return m_mt.Set(*type);
}

// Two pins can be joined only if one is an input and the other an output.
HRESULT CBasePin::CheckConnect(IPin* pin) {
    PIN_DIRECTION direction;
    HRESULT hr = pin->QueryDirection(&direction);
    if (FAILED(hr))
        return hr;
    return direction == m_dir ? VFW_E_INVALID_DIRECTION : S_OK;
}

HRESULT CBasePin::BreakConnect() {
    return S_OK;
}

HRESULT CBasePin::CompleteConnect(IPin* receivePin) {
    return S_OK;
}

// By default a pin offers no types of its own. VFW_S_NO_MORE_ITEMS is a success code, so callers
// must compare with S_OK to know whether a type was filled in.
HRESULT CBasePin::GetMediaType(int position, CMediaType* type) {
    return position < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
}
