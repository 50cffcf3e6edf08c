// CTransformFilter and its two pins: connection checks go to the filter's CheckInputType,
// CheckTransform and GetMediaType; each received sample becomes one delivered sample.
#include <transfrm.h>
#include <evcode.h>

#include <new>

// The pins pass connection, type, flush and segment calls to the filter, mostly paired with the
// base pin's own handling. On the streaming path the input pin's Receive takes m_csReceive and
// calls the filter's Receive, which gets an output buffer, runs Transform and delivers the result.
// Both pins share m_csFilter, which also guards state changes and flushes; where Stop and Pause
// need both locks, they take m_csFilter first. The input must be connected before the output,
// whose types are checked against the input's.
CTransformInputPin::CTransformInputPin(LPCWSTR objectName, CTransformFilter* filter,
                                       HRESULT* result, LPCWSTR pinName)
    : CBaseInputPin(objectName, filter, &filter->m_csFilter, result, pinName),
      m_pTransformFilter(filter) {}

HRESULT CTransformInputPin::CheckConnect(IPin* pin) {
    // The filter can refuse the peer before the base pin runs its own checks.
    HRESULT hr = m_pTransformFilter->CheckConnect(PINDIR_INPUT, pin);
    return FAILED(hr) ? hr : CBaseInputPin::CheckConnect(pin);
}

HRESULT CTransformInputPin::BreakConnect() {
    m_pTransformFilter->BreakConnect(PINDIR_INPUT);
    return CBaseInputPin::BreakConnect();
}

HRESULT CTransformInputPin::CompleteConnect(IPin* receivePin) {
    HRESULT hr = m_pTransformFilter->CompleteConnect(PINDIR_INPUT, receivePin);
    return FAILED(hr) ? hr : CBaseInputPin::CompleteConnect(receivePin);
}

HRESULT CTransformInputPin::CheckMediaType(const CMediaType* type) {
    HRESULT hr = m_pTransformFilter->CheckInputType(type);
    if (hr != S_OK)
        return hr;
    CTransformOutputPin* output = m_pTransformFilter->OutputPin();
    // Once the output is connected, a new input type must also convert to the type agreed there;
    // until then the input check alone decides.
    if (output && output->IsConnected())
        return m_pTransformFilter->CheckTransform(type, &output->CurrentMediaType());
    return S_OK;
}

HRESULT CTransformInputPin::SetMediaType(const CMediaType* type) {
    HRESULT hr = CBaseInputPin::SetMediaType(type);
    return FAILED(hr) ? hr : m_pTransformFilter->SetMediaType(PINDIR_INPUT, type);
}

STDMETHODIMP CTransformInputPin::Receive(IMediaSample* sample) noexcept {
    // Held through Transform and delivery, so samples are handled one at a time and Stop, which
    // takes the same lock, waits for the one in progress.
    CAutoLock lock(&m_pTransformFilter->m_csReceive);
    HRESULT hr = CBaseInputPin::Receive(sample);
    // Tested against S_OK because S_FALSE, the base class's answer during a flush, must also keep
    // the sample from the filter.
    if (hr != S_OK)
        return hr;
    return m_pTransformFilter->Receive(sample);
}

STDMETHODIMP CTransformInputPin::EndOfStream() noexcept {
    // The lock Receive uses keeps the end of stream behind a sample still being transformed.
    CAutoLock lock(&m_pTransformFilter->m_csReceive);
    HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    return m_pTransformFilter->EndOfStream();
}

STDMETHODIMP CTransformInputPin::BeginFlush() noexcept {
    // A flush must not wait for m_csReceive: the streaming thread may hold it while blocked
    // downstream, and the flush is what frees that thread.
    CAutoLock lock(&m_pTransformFilter->m_csFilter);
    if (!IsConnected() || !m_pTransformFilter->OutputPin()->IsConnected())
        return VFW_E_NOT_CONNECTED;
    // This pin starts refusing samples before the flush goes downstream. EndFlush runs the other
    // way round, so downstream is ready before this pin accepts samples again.
    HRESULT hr = CBaseInputPin::BeginFlush();
    return FAILED(hr) ? hr : m_pTransformFilter->BeginFlush();
}

STDMETHODIMP CTransformInputPin::EndFlush() noexcept {
    CAutoLock lock(&m_pTransformFilter->m_csFilter);
    if (!IsConnected() || !m_pTransformFilter->OutputPin()->IsConnected())
        return VFW_E_NOT_CONNECTED;
    HRESULT hr = m_pTransformFilter->EndFlush();
    return FAILED(hr) ? hr : CBaseInputPin::EndFlush();
}

STDMETHODIMP CTransformInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop,
                                            double rate) noexcept {
    CBasePin::NewSegment(start, stop, rate);
    return m_pTransformFilter->NewSegment(start, stop, rate);
}

CTransformOutputPin::CTransformOutputPin(LPCWSTR objectName, CTransformFilter* filter,
                                         HRESULT* result, LPCWSTR pinName)
    : CBaseOutputPin(objectName, filter, &filter->m_csFilter, result, pinName),
      m_pTransformFilter(filter) {}

HRESULT CTransformOutputPin::CheckConnect(IPin* pin) {
    if (!m_pTransformFilter->InputPin() || !m_pTransformFilter->InputPin()->IsConnected())
        return E_UNEXPECTED;
    HRESULT hr = m_pTransformFilter->CheckConnect(PINDIR_OUTPUT, pin);
    return FAILED(hr) ? hr : CBaseOutputPin::CheckConnect(pin);
}

HRESULT CTransformOutputPin::BreakConnect() {
    m_pTransformFilter->BreakConnect(PINDIR_OUTPUT);
    return CBaseOutputPin::BreakConnect();
}

HRESULT CTransformOutputPin::CompleteConnect(IPin* receivePin) {
    HRESULT hr = m_pTransformFilter->CompleteConnect(PINDIR_OUTPUT, receivePin);
    return FAILED(hr) ? hr : CBaseOutputPin::CompleteConnect(receivePin);
}

HRESULT CTransformOutputPin::DecideBufferSize(IMemAllocator* allocator,
                                              ALLOCATOR_PROPERTIES* properties) {
    return m_pTransformFilter->DecideBufferSize(allocator, properties);
}

HRESULT CTransformOutputPin::CheckMediaType(const CMediaType* type) {
    CTransformInputPin* input = m_pTransformFilter->InputPin();
    if (!input || !input->IsConnected())
        return E_UNEXPECTED;
    return m_pTransformFilter->CheckTransform(&input->CurrentMediaType(), type);
}

HRESULT CTransformOutputPin::SetMediaType(const CMediaType* type) {
    HRESULT hr = CBaseOutputPin::SetMediaType(type);
    return FAILED(hr) ? hr : m_pTransformFilter->SetMediaType(PINDIR_OUTPUT, type);
}

HRESULT CTransformOutputPin::GetMediaType(int position, CMediaType* type) {
    CTransformInputPin* input = m_pTransformFilter->InputPin();
    if (input && input->IsConnected())
        return m_pTransformFilter->GetMediaType(position, type);
    return VFW_S_NO_MORE_ITEMS;
}

CTransformFilter::CTransformFilter(LPCWSTR name, LPUNKNOWN outer, REFCLSID clsid)
    : CBaseFilter(name, outer, &m_csFilter, clsid) {}

CTransformFilter::~CTransformFilter() {
    // A derived class that deletes the pins itself must null both pointers, as PcmEffectFilter
    // does, or they would be deleted twice here.
    delete m_pInput;
    delete m_pOutput;
}

// Creates missing pins on demand, so those a derived constructor already made are kept. The output
// is tried only once an input exists. A pin whose constructor reports failure is deleted, which
// leaves null for this call and a new attempt for the next.
CBasePin* CTransformFilter::GetPin(int index) {
    if (!m_pInput) {
        HRESULT hr = S_OK;
        m_pInput =
            new (std::nothrow) CTransformInputPin(u"Transform input pin", this, &hr, u"XForm In");
        if (m_pInput && FAILED(hr)) {
            delete m_pInput;
            m_pInput = nullptr;
        }
    }
    if (m_pInput && !m_pOutput) {
        HRESULT hr = S_OK;
        m_pOutput = new (std::nothrow)
            CTransformOutputPin(u"Transform output pin", this, &hr, u"XForm Out");
        if (m_pOutput && FAILED(hr)) {
            delete m_pOutput;
            m_pOutput = nullptr;
        }
    }
    if (index == 0)
        return m_pInput;
    if (index == 1)
        return m_pOutput;
    return nullptr;
}

STDMETHODIMP CTransformFilter::Stop() noexcept {
    CAutoLock lock(&m_csFilter);
    if (m_State == State_Stopped)
        return S_OK;
    // Pause does not call StartStreaming with a pin unconnected, so here there is no streaming to
    // stop.
    if (!m_pInput || !m_pInput->IsConnected() || !m_pOutput->IsConnected()) {
        m_State = State_Stopped;
        m_bEOSDelivered = FALSE;
        return S_OK;
    }
    // The input refuses samples first, then the streaming thread's current sample is awaited.
    m_pInput->Inactive();
    CAutoLock receiveLock(&m_csReceive);
    m_pOutput->Inactive();
    HRESULT hr = StopStreaming();
    // If StopStreaming fails, the state stays as it was and Stop can be called again.
    if (SUCCEEDED(hr)) {
        m_State = State_Stopped;
        m_bEOSDelivered = FALSE;
    }
    return hr;
}

STDMETHODIMP CTransformFilter::Pause() noexcept {
    CAutoLock lock(&m_csFilter);
    if (m_State == State_Paused)
        return S_OK;
    if (!m_pInput || !m_pInput->IsConnected()) {
        // Nothing will ever arrive: tell downstream at once.
        if (m_pOutput && m_pOutput->IsConnected() && !m_bEOSDelivered) {
            m_pOutput->DeliverEndOfStream();
            // Keeps a later Pause, for example one after Run, from sending a second end of stream;
            // Stop clears it.
            m_bEOSDelivered = TRUE;
        }
        m_State = State_Paused;
        return S_OK;
    }
    if (!m_pOutput->IsConnected()) {
        m_State = State_Paused;
        return S_OK;
    }
    // Pausing from running skips this. StartStreaming comes before the base Pause, which activates
    // the pins, so the derived class is ready before samples flow.
    if (m_State == State_Stopped) {
        CAutoLock receiveLock(&m_csReceive);
        HRESULT hr = StartStreaming();
        if (FAILED(hr))
            return hr;
    }
    return CBaseFilter::Pause();
}

// A derived class replaces this. S_OK delivers the output sample, S_FALSE skips it, and another
// code is returned from Receive with nothing delivered.
HRESULT CTransformFilter::Transform(IMediaSample*, IMediaSample*) {
    return E_UNEXPECTED;
}

// On success *outSample carries a reference that Receive releases; on failure Receive returns
// without releasing anything.
HRESULT CTransformFilter::InitializeOutputSample(IMediaSample* sample, IMediaSample** outSample) {
    DWORD flags = 0;
    if (m_bSampleSkipped)
        flags |= AM_GBF_PREVFRAMESKIPPED;
    if (sample->IsSyncPoint() != S_OK)
        flags |= AM_GBF_NOTASYNCPOINT;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool timed = sample->GetTime(&start, &stop) == S_OK;
    HRESULT hr = m_pOutput->GetDeliveryBuffer(outSample, timed ? &start : nullptr,
                                              timed ? &stop : nullptr, flags);
    if (FAILED(hr))
        return hr;
    IMediaSample* out = *outSample;
    // Set again because the allocator may be the downstream pin's and need not stamp the times
    // passed to GetBuffer.
    if (timed)
        out->SetTime(&start, &stop);
    LONGLONG mediaStart = 0;
    LONGLONG mediaStop = 0;
    if (sample->GetMediaTime(&mediaStart, &mediaStop) == S_OK)
        out->SetMediaTime(&mediaStart, &mediaStop);
    out->SetSyncPoint(sample->IsSyncPoint() == S_OK);
    out->SetPreroll(sample->IsPreroll() == S_OK);
    out->SetDiscontinuity(m_bSampleSkipped || sample->IsDiscontinuity() == S_OK);
    return S_OK;
}

HRESULT CTransformFilter::Receive(IMediaSample* sample) {
    IMediaSample* out = nullptr;
    HRESULT hr = InitializeOutputSample(sample, &out);
    if (FAILED(hr))
        return hr;
    hr = Transform(sample, out);
    if (hr == S_OK) {
        hr = m_pOutput->Deliver(out);
        m_bSampleSkipped = FALSE;
    } else if (hr == S_FALSE) {
        // A skipped sample: the next one delivered carries a discontinuity.
        m_bSampleSkipped = TRUE;
        // The event goes out at the first skip and is not repeated while this flag stays set.
        if (!m_bQualityChanged) {
            NotifyEvent(EC_QUALITY_CHANGE, 0, 0);
            m_bQualityChanged = TRUE;
        }
        // S_FALSE from Receive would tell the upstream pin to stop sending, so a skip is reported
        // as success.
        hr = S_OK;
    }
    // Runs whether the sample was delivered, skipped or failed; a downstream pin that keeps the
    // sample holds its own reference.
    out->Release();
    return hr;
}

HRESULT CTransformFilter::EndOfStream() {
    return m_pOutput->DeliverEndOfStream();
}

HRESULT CTransformFilter::BeginFlush() {
    return m_pOutput->DeliverBeginFlush();
}

HRESULT CTransformFilter::EndFlush() {
    return m_pOutput->DeliverEndFlush();
}

HRESULT CTransformFilter::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    return m_pOutput->DeliverNewSegment(start, stop, rate);
}
