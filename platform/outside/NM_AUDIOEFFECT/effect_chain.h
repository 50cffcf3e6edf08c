// EffectChain: the "Audio Effect" filter's processing of interleaved 16-bit PCM (1 or 2
// channels), stage by stage: bass boost (M3B, a low shelf), clarity (BBE, a presence shelf),
// high-band restore (MPE, a treble shelf), stereo widening (3DS, the side signal raised) and
// reverb. Stages at level 0 are skipped; with all at 0 the frames are not touched at all. The
// result saturates at the 16-bit limits instead of wrapping.
#pragma once

#include "effect_params.h"
#include "reverb.h"

#include "dshow/biquad.h"
#include "dshow/sample_block.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace audio_effect {

class EffectChain {
public:
    void Configure(unsigned channels, unsigned sampleRate);
    void SetParams(const EffectParams& params);
    const EffectParams& Params() const { return m_params; }
    // Forgets the sound held in the shelves and the reverb.
    void Clear();
    void Process(std::int16_t* frames, unsigned frameCount);

private:
    void Design();
    void Run(nemar::dsp::SampleBlock& block);
    void Widen(float* left, float* right, std::size_t n) const;

    static constexpr int kShelves = 3;
    static_assert(kShelves <= int(nemar::dsp::kMaxSections));
    EffectParams m_params;
    unsigned m_channels = 0;
    unsigned m_sampleRate = 0;
    int m_activeShelves = 0;
    std::array<nemar::dsp::BiquadCoefficients, kShelves> m_shelves{};
    std::array<std::array<nemar::dsp::BiquadState, kShelves>, 2> m_state{};
    float m_sideGain = 1;
    float m_wet = 0;
    std::array<Reverb, 2> m_reverbs;
};

}  // namespace audio_effect
