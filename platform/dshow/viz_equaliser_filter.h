// VizEqualiserFilter ("VIZ DEQ Filter"): five peaking bands over 16-bit PCM, set by the
// 84-byte block of <nemar/viz_equaliser.h>, with a headroom step that starts a soft limiter
// 6 dB per step below full scale, so that raised bands bend rather than clip. Off (word 0 not
// 1) and at step 0 it passes the sound bit for bit.
#pragma once

#include "dshow/biquad.h"
#include "dshow/pcm_effect_filter.h"

#include <nemar/viz_equaliser.h>

#include <array>

namespace nemar::dshow {

class VizEqualiserFilter final : public PcmEffectFilter, public IVizEqualiser {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    VizEqualiserFilter(LPUNKNOWN outer, HRESULT* result);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override;

    STDMETHODIMP GetBlock(EqualiserBlock* block) noexcept override;
    STDMETHODIMP SetBlock(EqualiserBlock block) noexcept override;
    STDMETHODIMP SetStep(int step) noexcept override;

private:
    void Configure(unsigned channels, unsigned sampleRate) override;
    void Process(std::int16_t* frames, unsigned frameCount) override;
    void Design();

    EqualiserBlock m_block{};
    int m_step = 0;
    float m_knee = 32767;
    int m_activeBands = 0;
    std::array<dsp::BiquadCoefficients, kEqualiserBands> m_bands{};
    std::array<std::array<dsp::BiquadState, kEqualiserBands>, 2> m_state{};
};

}  // namespace nemar::dshow
