// EffectChain: the stages' designs from the levels and the run over each frame.
#include "effect_chain.h"

#include "audio_effect.h"

#include <algorithm>
#include <cmath>

namespace audio_effect {

namespace {

// Each stage at level 15: bass +12 dB below 120 Hz, clarity +6 dB above 2.5 kHz, restore
// +9 dB above 8 kHz, side signal x2.5, reverb 35 % wet.
struct ShelfStage {
    int EffectParams::*level;
    bool low;
    double cornerHz;
    double dbPerLevel;
};
constexpr ShelfStage kShelfStages[] = {
    {&EffectParams::m3b, true, 120.0, 0.8},
    {&EffectParams::bbe, false, 2500.0, 0.4},
    {&EffectParams::mpe, false, 8000.0, 0.6},
};
constexpr float kSidePerLevel = 0.1f;
constexpr float kWetPerLevel = 0.35f / kAudioEffectMaxLevel;

int Level(int value) {
    return std::clamp(value, 0, kAudioEffectMaxLevel);
}

}  // namespace

EffectParams EffectParams::Clamped(int mpe, int bbe, int m3b, int threeDs, int reverb,
                                   int reverbMode) {
    EffectParams params;
    params.mpe = Level(mpe);
    params.bbe = Level(bbe);
    params.m3b = Level(m3b);
    params.threeDs = Level(threeDs);
    params.reverb = Level(reverb);
    params.reverbMode = reverbMode >= 0 && reverbMode < kAudioEffectReverbModes ? reverbMode : 3;
    return params;
}

void EffectChain::Configure(unsigned channels, unsigned sampleRate) {
    m_channels = std::min(channels, 2u);
    m_sampleRate = sampleRate;
    for (Reverb& reverb : m_reverbs)
        reverb.Configure(sampleRate, m_params.reverbMode);
    Design();
    Clear();
}

void EffectChain::SetParams(const EffectParams& params) {
    bool newRoom = params.reverbMode != m_params.reverbMode;
    m_params = params;
    if (newRoom && m_sampleRate)
        for (Reverb& reverb : m_reverbs)
            reverb.Configure(m_sampleRate, m_params.reverbMode);
    Design();
}

void EffectChain::Clear() {
    for (auto& channel : m_state)
        for (auto& shelf : channel)
            shelf.Clear();
    for (Reverb& reverb : m_reverbs)
        reverb.Clear();
}

void EffectChain::Design() {
    m_activeShelves = 0;
    for (const ShelfStage& stage : kShelfStages) {
        int level = m_params.*stage.level;
        if (level > 0 && m_sampleRate)
            m_shelves[std::size_t(m_activeShelves++)] = nemar::dsp::Shelf(
                stage.low, m_sampleRate, stage.cornerHz, level * stage.dbPerLevel);
    }
    m_sideGain = 1 + kSidePerLevel * float(m_params.threeDs);
    m_wet = kWetPerLevel * float(m_params.reverb);
}

float EffectChain::Shelves(unsigned channel, float x) {
    auto& state = m_state[channel];
    for (int i = 0; i < m_activeShelves; ++i)
        x = state[std::size_t(i)].Run(m_shelves[std::size_t(i)], x);
    return x;
}

void EffectChain::Process(std::int16_t* frames, unsigned frameCount) {
    if (!m_params.AnyOn() || m_channels == 0)
        return;
    const bool widen = m_channels == 2 && m_params.threeDs > 0;
    const bool reverb = m_params.reverb > 0;
    for (unsigned f = 0; f < frameCount; ++f) {
        std::int16_t* frame = frames + std::size_t(f) * m_channels;
        float s[2] = {float(frame[0]), m_channels == 2 ? float(frame[1]) : 0.0f};
        for (unsigned c = 0; c < m_channels; ++c)
            s[c] = Shelves(c, s[c]);
        if (widen) {
            float mid = (s[0] + s[1]) * 0.5f;
            float side = (s[0] - s[1]) * 0.5f * m_sideGain;
            s[0] = mid + side;
            s[1] = mid - side;
        }
        if (reverb)
            for (unsigned c = 0; c < m_channels; ++c)
                s[c] += m_wet * m_reverbs[c].Run(s[c]);
        for (unsigned c = 0; c < m_channels; ++c)
            frame[c] = nemar::dsp::SaturateToInt16(s[c]);
    }
}

}  // namespace audio_effect
