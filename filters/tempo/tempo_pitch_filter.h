// TempoPitchFilter ("Nemar Tempo-Pitch Filter"): a transform filter that changes the tempo of
// 1- or 2-channel 16-bit PCM from 50 to 200 percent without changing its pitch. The players put
// it between the audio decoder and the audio renderer and steer it through ITempoPitch.
//
// Sample times pass through unscaled: the graph's positions stay in media time, and the
// renderer paces the stretched audio by its own length.
#pragma once

#include "tempo_processor.h"

#include "media/tempo_pitch.h"

#include <mmreg.h>
#include <streams.h>

namespace pacetone {

class TempoPitchFilter final : public CTransformFilter, public ITempoPitch {
public:
    // The class factory's creation routine: null with *result set when the filter cannot be
    // made (E_OUTOFMEMORY, or the constructor's error).
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    TempoPitchFilter(LPUNKNOWN outer, HRESULT* result);
    ~TempoPitchFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override;

    // ITempoPitch.
    STDMETHODIMP SetTempo(ULONG percent) noexcept override;

    // CTransformFilter.
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;
    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;

private:
    bool SetUpProcessor(unsigned channels, unsigned sampleRate);
    HRESULT AnnounceFormatChange(IMediaSample* out);
    HRESULT StretchOrCopy(IMediaSample* in, IMediaSample* out);
    static HRESULT CopyProperties(IMediaSample* in, IMediaSample* out);

    // Guards the processor between Transform and the player's thread. It is not the receive
    // lock, which the streaming thread keeps while a paused renderer holds it downstream.
    CCritSec m_processorLock;
    ULONG m_tempo = 100;
    TempoProcessor* m_processor = nullptr;
    WAVEFORMATEX m_inputFormat{};
    WAVEFORMATEX m_outputFormat{};
};

}  // namespace pacetone
