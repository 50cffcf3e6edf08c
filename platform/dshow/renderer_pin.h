// The input pin of a renderer with one pin (renderer_filter.h): it checks streaming, takes the
// renderer's receive lock for samples, end of stream and the end of a flush, and hands each to
// the renderer, with a type a sample carries.
#pragma once

#include <streams.h>

namespace nemar::dshow {

class RendererFilter;

class RendererInputPin final : public CBaseInputPin {
public:
    // renderer: the pin's filter, which outlives it.
    RendererInputPin(RendererFilter* renderer, HRESULT* result, LPCWSTR name);

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT BreakConnect() override;
    STDMETHODIMP Receive(IMediaSample* sample) noexcept override;
    STDMETHODIMP EndOfStream() noexcept override;
    STDMETHODIMP BeginFlush() noexcept override;
    STDMETHODIMP EndFlush() noexcept override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop,
                            double rate) noexcept override;

private:
    HRESULT TakeTypeChange(IMediaSample* sample);

    RendererFilter* m_renderer;
};

}  // namespace nemar::dshow
