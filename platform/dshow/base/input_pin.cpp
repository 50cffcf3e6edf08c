// CBaseInputPin: the receiving side of a connection, with its allocator and the checks every
// streaming call makes first.
#include <amfilter.h>
#include <evcode.h>

#include <new>

// Guards the streaming calls into an input pin and looks after the allocator its samples come
// from. Receive asks CheckStreaming first, which reads the connection, the filter state and the
// two flags m_bFlushing and m_bRunTimeError. BeginFlush raises the flushing flag, a refused type
// change raises the error flag, and both EndFlush and Inactive clear the two. The allocator is
// created on demand or handed over by the other pin, and BreakConnect lets it go.
CBaseInputPin::CBaseInputPin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock,
                             HRESULT* result, LPCWSTR pinName)
    : CBasePin(objectName, filter, lock, result, pinName, PINDIR_INPUT) {}

CBaseInputPin::~CBaseInputPin() {
    if (m_pAllocator)
        m_pAllocator->Release();
}

STDMETHODIMP CBaseInputPin::NonDelegatingQueryInterface(REFIID iid, void** object) noexcept {
    if (!object)
        return E_POINTER;
    // IMemInputPin is a separate base from IPin, so it needs its own cast to yield the right
    // pointer.
    if (iid == IID_IMemInputPin)
        return GetInterface(static_cast<IMemInputPin*>(this), object);
    return CBasePin::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CBaseInputPin::GetAllocator(IMemAllocator** allocator) noexcept {
    if (!allocator)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    // Created on the first request and kept, so later calls return the same allocator; each caller
    // gets a reference of its own.
    if (!m_pAllocator) {
        HRESULT hr = CMemAllocator::CreateAllocator(u"Input allocator", &m_pAllocator);
        if (FAILED(hr))
            return hr;
    }
    *allocator = m_pAllocator;
    m_pAllocator->AddRef();
    return S_OK;
}

STDMETHODIMP CBaseInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) noexcept {
    if (!allocator)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    // Counting the new allocator first matters when it is the one already held, which GetAllocator
    // may have given out.
    allocator->AddRef();
    if (m_pAllocator)
        m_pAllocator->Release();
    m_pAllocator = allocator;
    m_bReadOnly = readOnly;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) noexcept {
    return E_NOTIMPL;
}

HRESULT CBaseInputPin::CheckStreaming() {
    if (!IsConnected())
        return VFW_E_NOT_CONNECTED;
    if (IsStopped())
        return VFW_E_WRONG_STATE;
    // S_FALSE is a success code, so callers must compare with S_OK or they would go on during a
    // flush. The flush is tested before the error flag and therefore hides it.
    if (m_bFlushing)
        return S_FALSE;
    if (m_bRunTimeError)
        return VFW_E_RUNTIME_ERROR;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::Receive(IMediaSample* sample) noexcept {
    if (!sample)
        return E_POINTER;
    HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    AM_MEDIA_TYPE* change = nullptr;
    if (sample->GetMediaType(&change) == S_OK && change) {
        CMediaType type;
        hr = type.Set(*change);
        // GetMediaType hands over a copy, which is freed before the outcome is looked at.
        DeleteMediaType(change);
        // The new type is only checked here; an accepted one is not stored as the connection's
        // type.
        if (SUCCEEDED(hr))
            hr = CheckMediaType(&type);
        if (hr != S_OK) {
            // The stream cannot go on in a type this pin refuses: end it downstream (before the
            // error flag, which would stop the end of stream too) and tell the graph.
            EndOfStream();
            // From here on CheckStreaming returns VFW_E_RUNTIME_ERROR, until a flush ends or the
            // pin goes inactive.
            m_bRunTimeError = TRUE;
            m_pFilter->NotifyEvent(EC_ERRORABORT, VFW_E_TYPE_NOT_ACCEPTED, 0);
            return VFW_E_INVALIDMEDIATYPE;
        }
    }
    return S_OK;
}

STDMETHODIMP CBaseInputPin::ReceiveMultiple(IMediaSample** samples, long count,
                                            long* processed) noexcept {
    if (!samples || !processed)
        return E_POINTER;
    HRESULT hr = S_OK;
    *processed = 0;
    // Stops at the first sample not taken with S_OK, and processed counts those before it: if the
    // third of 5 is refused, it ends at 2. A count of 0 returns S_OK.
    while (*processed < count) {
        hr = Receive(samples[*processed]);
        if (hr != S_OK)
            break;
        ++*processed;
    }
    return hr;
}

// S_OK means that Receive may block, the cautious answer for a pin that does not know.
STDMETHODIMP CBaseInputPin::ReceiveCanBlock() noexcept {
    return S_OK;
}

STDMETHODIMP CBaseInputPin::BeginFlush() noexcept {
    CAutoLock lock(m_pLock);
    m_bFlushing = TRUE;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::EndFlush() noexcept {
    CAutoLock lock(m_pLock);
    m_bFlushing = FALSE;
    m_bRunTimeError = FALSE;
    return S_OK;
}

// Also called for attempts that failed before an allocator was agreed on, so having none is
// normal.
HRESULT CBaseInputPin::BreakConnect() {
    if (m_pAllocator) {
        m_pAllocator->Decommit();
        m_pAllocator->Release();
        m_pAllocator = nullptr;
    }
    return S_OK;
}

HRESULT CBaseInputPin::Inactive() {
    m_bRunTimeError = FALSE;
    m_bFlushing = FALSE;
    return m_pAllocator ? m_pAllocator->Decommit() : S_OK;
}
