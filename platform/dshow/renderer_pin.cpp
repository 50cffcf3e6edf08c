// RendererInputPin: the renderers' input pin.
#include "renderer_pin.h"

#include "renderer_filter.h"

namespace nemar::dshow {

// Receives the upstream filter's calls and passes them to the renderer once the base class has
// accepted them. Samples, end of stream and the end of a flush hold the receive lock, so they
// reach the renderer one at a time. The beginning of a flush does not take it, since its job is to
// free a thread that may be waiting with that lock held.
RendererInputPin::RendererInputPin(RendererFilter* renderer, HRESULT* result, LPCWSTR name)
    : CBaseInputPin(u"Renderer input pin", renderer, &renderer->m_lock, result, name),
      m_renderer(renderer) {}

HRESULT RendererInputPin::CheckMediaType(const CMediaType* type) {
    return m_renderer->CheckInput(*type);
}

HRESULT RendererInputPin::CompleteConnect(IPin* receivePin) {
    HRESULT hr = CBaseInputPin::CompleteConnect(receivePin);
    return FAILED(hr) ? hr : m_renderer->OnConnected(m_mt);
}

HRESULT RendererInputPin::BreakConnect() {
    m_renderer->OnDisconnected();
    return CBaseInputPin::BreakConnect();
}

STDMETHODIMP RendererInputPin::Receive(IMediaSample* sample) noexcept {
    CAutoLock lock(&m_renderer->m_receiveLock);
    HRESULT hr = CBaseInputPin::Receive(sample);
    // Compared with S_OK rather than SUCCEEDED, because a flushing pin answers S_FALSE, and such a
    // sample must not be rendered.
    if (hr == S_OK)
        hr = TakeTypeChange(sample);
    return hr == S_OK ? m_renderer->Render(sample) : hr;
}

// A sample that carries a type (checked by CBaseInputPin::Receive) changes the connection's
// type from it on.
HRESULT RendererInputPin::TakeTypeChange(IMediaSample* sample) {
    AM_MEDIA_TYPE* change = nullptr;
    if (sample->GetMediaType(&change) != S_OK || !change)
        return S_OK;
    CMediaType type;
    HRESULT hr = type.Set(*change);
    // Set made its own copy, so the sample's copy is freed whether or not that worked.
    DeleteMediaType(change);
    if (SUCCEEDED(hr))
        hr = SetMediaType(&type);
    return SUCCEEDED(hr) ? m_renderer->OnTypeChanged(m_mt) : hr;
}

STDMETHODIMP RendererInputPin::EndOfStream() noexcept {
    CAutoLock lock(&m_renderer->m_receiveLock);
    HRESULT hr = CheckStreaming();
    return hr == S_OK ? m_renderer->OnEndOfStream() : hr;
}

STDMETHODIMP RendererInputPin::BeginFlush() noexcept {
    // The base class goes first, so new samples are already refused when the renderer wakes the
    // waiting one.
    CBaseInputPin::BeginFlush();
    m_renderer->BeginFlush();
    return S_OK;
}

STDMETHODIMP RendererInputPin::EndFlush() noexcept {
    // Waits until the interrupted sample has left the renderer before the flushing flags are
    // cleared.
    CAutoLock lock(&m_renderer->m_receiveLock);
    m_renderer->EndFlush();
    return CBaseInputPin::EndFlush();
}

STDMETHODIMP RendererInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop,
                                          double rate) noexcept {
    m_renderer->NewSegment(start, rate);
    return CBasePin::NewSegment(start, stop, rate);
}

}  // namespace nemar::dshow
