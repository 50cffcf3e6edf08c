// The input pin both renderers use: it checks streaming, takes the renderer's receive lock for
// samples, end of stream and the end of a flush, and hands each to the renderer.
#pragma once

#include <streams.h>

namespace nemar::dshow {

// What a renderer does with what its pin receives.
class RendererSink {
public:
    virtual HRESULT CheckInput(const CMediaType& type) = 0;
    virtual HRESULT OnConnected(const CMediaType& type) = 0;
    virtual void OnDisconnected() {}
    virtual HRESULT Render(IMediaSample* sample) = 0;  // under the receive lock
    virtual HRESULT OnEndOfStream() = 0;               // under the receive lock
    virtual void OnBeginFlush() = 0;  // not under it: releases a streaming thread that waits
    virtual void OnEndFlush() = 0;    // under the receive lock
    virtual void OnNewSegment(REFERENCE_TIME start) = 0;

protected:
    ~RendererSink() = default;
};

class RendererInputPin final : public CBaseInputPin {
public:
    RendererInputPin(CBaseFilter* filter, RendererSink* sink, CCritSec* filterLock,
                     CCritSec* receiveLock, HRESULT* result, LPCWSTR name);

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
    RendererSink* m_sink;
    CCritSec* m_receiveLock;
};

}  // namespace nemar::dshow
