// AudioEffectFilter ("Audio Effect"): the in-place PCM filter of NM_AUDIOEFFECT.DLL that runs
// the effect chain and takes its parameters through IAudioEffect.
#pragma once

#include "audio_effect.h"
#include "effect_chain.h"

#include "dshow/pcm_effect_filter.h"

namespace audio_effect {

// Joins two sides around a single EffectChain: applications set levels through IAudioEffect, and
// the base class delivers format and samples through the Configure and Process overrides.
// CreateInstance is the factory's way in.
class AudioEffectFilter final : public nemar::dshow::PcmEffectFilter, public IAudioEffect {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    AudioEffectFilter(LPUNKNOWN outer, HRESULT* result);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override;

    STDMETHODIMP GetEffectParams(int* mpe, int* bbe, int* m3b, int* threeDs, int* reverb,
                                 int* reverbMode) noexcept override;
    STDMETHODIMP Reserved4() noexcept override;
    STDMETHODIMP InitSonafx() noexcept override;
    STDMETHODIMP Reserved6() noexcept override;
    STDMETHODIMP SetEffectParams(int mpe, int bbe, int m3b, int threeDs, int reverb,
                                 int reverbMode) noexcept override;

private:
    // Private, so callers reach these two only through the base class, which declares them.
    void Configure(unsigned channels, unsigned sampleRate) override;
    void Process(std::int16_t* frames, unsigned frameCount) override;

    // Held by value, so its settings and sample history last as long as the filter.
    EffectChain m_chain;
};

}  // namespace audio_effect
