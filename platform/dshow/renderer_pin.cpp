// RendererInputPin: the renderers' input pin.
#include "dshow/renderer_pin.h"

namespace nemar::dshow {

RendererInputPin::RendererInputPin(CBaseFilter* filter, RendererSink* sink, CCritSec* filterLock,
                                   CCritSec* receiveLock, HRESULT* result, LPCWSTR name)
    : CBaseInputPin(u"Renderer input pin", filter, filterLock, result, name),
      m_sink(sink),
      m_receiveLock(receiveLock) {}

HRESULT RendererInputPin::CheckMediaType(const CMediaType* type) {
    return m_sink->CheckInput(*type);
}

HRESULT RendererInputPin::CompleteConnect(IPin* receivePin) {
    HRESULT hr = CBaseInputPin::CompleteConnect(receivePin);
    return FAILED(hr) ? hr : m_sink->OnConnected(m_mt);
}

HRESULT RendererInputPin::BreakConnect() {
    m_sink->OnDisconnected();
    return CBaseInputPin::BreakConnect();
}

STDMETHODIMP RendererInputPin::Receive(IMediaSample* sample) noexcept {
    CAutoLock lock(m_receiveLock);
    HRESULT hr = CBaseInputPin::Receive(sample);
    return hr == S_OK ? m_sink->Render(sample) : hr;
}

STDMETHODIMP RendererInputPin::EndOfStream() noexcept {
    CAutoLock lock(m_receiveLock);
    HRESULT hr = CheckStreaming();
    return hr == S_OK ? m_sink->OnEndOfStream() : hr;
}

STDMETHODIMP RendererInputPin::BeginFlush() noexcept {
    CBaseInputPin::BeginFlush();
    m_sink->OnBeginFlush();
    return S_OK;
}

STDMETHODIMP RendererInputPin::EndFlush() noexcept {
    CAutoLock lock(m_receiveLock);
    m_sink->OnEndFlush();
    return CBaseInputPin::EndFlush();
}

STDMETHODIMP RendererInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop,
                                          double rate) noexcept {
    m_sink->OnNewSegment(start);
    return CBasePin::NewSegment(start, stop, rate);
}

}  // namespace nemar::dshow
