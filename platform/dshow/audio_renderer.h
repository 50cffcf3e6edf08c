// The audio renderer (CLSID_AudioRender, "Audio Renderer"): takes 16-bit PCM and plays it
// through the device output (audio_output.h), back to back in arrival order rather than by
// sample time, so stretched audio from the tempo filter plays without gaps or overlaps. The
// position it reports maps what has been played back to media time through each sample's
// times. It raises EC_COMPLETE once the end of stream has played out, and answers IBasicAudio
// (volume and balance) and IReferenceClock (a monotonic system clock).
#pragma once

#include "audio_output.h"
#include <nemar/dispatch_stubs.h>
#include "graph_internal.h"
#include "pcm_queue.h"
#include "renderer_filter.h"
#include "system_clock.h"

#include <control.h>
#include <mmreg.h>
#include <streams.h>

#include <memory>

struct SwrContext;

namespace nemar::dshow {

class AudioRenderer final : public RendererFilter,
                            public IBasicAudio,
                            public MonotonicClock,
                            public INemarGraphRenderer {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override;

    NEMAR_DISPATCH_NOT_PROVIDED
    // IBasicAudio: volume -10000..0 (1/100 dB), balance -10000..10000; E_INVALIDARG outside.
    STDMETHODIMP put_Volume(long volume) noexcept override;
    STDMETHODIMP get_Volume(long* volume) noexcept override;
    STDMETHODIMP put_Balance(long balance) noexcept override;
    STDMETHODIMP get_Balance(long* balance) noexcept override;

    // IReferenceClock: MonotonicClock's.
    // INemarGraphRenderer.
    STDMETHODIMP GetPosition(LONGLONG* positionHns) noexcept override;

private:
    friend class RendererFilter;

    // RendererFilter: what the input pin hands over and the state changes.
    HRESULT CheckInput(const CMediaType& type) override;
    HRESULT OnConnected(const CMediaType& type) override;
    void OnDisconnected() override;
    HRESULT Render(IMediaSample* sample) override;
    HRESULT OnEndOfStream() override;
    void OnStopping() override;
    void OnStopped() override;
    void OnPausing(bool fromStopped) override;
    void OnRunning(HRESULT runResult) override;
    void OnBeginFlush() override;
    void OnEndFlush() override;
    void OnNewSegment(REFERENCE_TIME start) override;

    AudioRenderer(LPUNKNOWN outer, HRESULT* result);
    ~AudioRenderer() override;
    void UpdateGains();
    HRESULT ChangeInputFormat(const AM_MEDIA_TYPE& type);

    WAVEFORMATEX m_format{};            // what the output plays
    WAVEFORMATEX m_input{};             // what arrives (differs after a format change)
    SwrContext* m_converter = nullptr;  // input -> output format after a change
    std::vector<BYTE> m_converted;
    PcmQueue m_queue;
    OutputGains m_gains;
    std::unique_ptr<AudioOutput> m_output;
    long m_volume = 0;
    long m_balance = 0;
    LONGLONG m_nextStart = 0;  // media time after the last sample, for samples without times
};

}  // namespace nemar::dshow
