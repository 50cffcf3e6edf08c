// CBaseOutputPin: agreeing on an allocator with the downstream input pin and delivering
// samples, end of stream, flushes and segments to it.
#include <amfilter.h>

#include <new>

// Keeps two pointers for the life of a connection: the downstream IMemInputPin found in
// CheckConnect and the allocator settled in CompleteConnect. BreakConnect gives both back. In
// between, Active commits the allocator, GetDeliveryBuffer takes samples from it, Deliver hands
// them on, and Inactive decommits it. Samples travel through m_pInputPin, whereas end of stream,
// flushes and segments go to m_Connected.
CBaseOutputPin::CBaseOutputPin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock,
                               HRESULT* result, LPCWSTR pinName)
    : CBasePin(objectName, filter, lock, result, pinName, PINDIR_OUTPUT) {}

HRESULT CBaseOutputPin::CheckConnect(IPin* pin) {
    HRESULT hr = CBasePin::CheckConnect(pin);
    if (FAILED(hr))
        return hr;
    // The reference gained here stays in m_pInputPin until BreakConnect. A pin without
    // IMemInputPin has no Receive for Deliver to call, so the connection is refused.
    if (FAILED(pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&m_pInputPin)))) {
        m_pInputPin = nullptr;
        return VFW_E_NO_TRANSPORT;
    }
    return S_OK;
}

HRESULT CBaseOutputPin::CompleteConnect(IPin* receivePin) {
    return DecideAllocator(m_pInputPin, &m_pAllocator);
}

HRESULT CBaseOutputPin::BreakConnect() {
    if (m_pAllocator) {
        // Decommit must come while the pointer is still held. Samples still out keep a
        // CBaseAllocator alive, and its buffers go when the last one returns.
        m_pAllocator->Decommit();
        m_pAllocator->Release();
        m_pAllocator = nullptr;
    }
    if (m_pInputPin) {
        m_pInputPin->Release();
        m_pInputPin = nullptr;
    }
    return S_OK;
}

// Puts each candidate through the same two steps: DecideBufferSize settles its buffers, then
// NotifyAllocator tells the input pin of the choice. If the downstream allocator fails either step
// it is released and one from InitAllocator is tried; if that fails too, *allocator is null and
// its error is returned.
HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator) {
    *allocator = nullptr;
    ALLOCATOR_PROPERTIES wanted{};
    pin->GetAllocatorRequirements(&wanted);  // E_NOTIMPL leaves the zeros
    if (wanted.cbAlign == 0)
        wanted.cbAlign = 1;

    // The downstream pin's allocator first, then one of our own.
    auto sizeAndNotify = [&](HRESULT hr) {
        if (SUCCEEDED(hr))
            hr = DecideBufferSize(*allocator, &wanted);
        if (SUCCEEDED(hr))
            hr = pin->NotifyAllocator(*allocator, FALSE);
        if (FAILED(hr) && *allocator) {
            (*allocator)->Release();
            *allocator = nullptr;
        }
        return hr;
    };
    HRESULT hr = sizeAndNotify(pin->GetAllocator(allocator));
    if (SUCCEEDED(hr))
        return S_OK;
    return sizeAndNotify(InitAllocator(allocator));
}

HRESULT CBaseOutputPin::InitAllocator(IMemAllocator** allocator) {
    return CMemAllocator::CreateAllocator(u"Output allocator", allocator);
}

HRESULT CBaseOutputPin::Active() {
    return m_pAllocator ? m_pAllocator->Commit() : VFW_E_NO_ALLOCATOR;
}

HRESULT CBaseOutputPin::Inactive() {
    return m_pAllocator ? m_pAllocator->Decommit() : VFW_E_NO_ALLOCATOR;
}

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start,
                                          REFERENCE_TIME* stop, DWORD flags) {
    if (!m_pAllocator)
        return VFW_E_NO_ALLOCATOR;
    return m_pAllocator->GetBuffer(sample, start, stop, flags);
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* sample) {
    return m_pInputPin ? m_pInputPin->Receive(sample) : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverEndOfStream() {
    return m_Connected ? m_Connected->EndOfStream() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverBeginFlush() {
    return m_Connected ? m_Connected->BeginFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverEndFlush() {
    return m_Connected ? m_Connected->EndFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    return m_Connected ? m_Connected->NewSegment(start, stop, rate) : VFW_E_NOT_CONNECTED;
}
