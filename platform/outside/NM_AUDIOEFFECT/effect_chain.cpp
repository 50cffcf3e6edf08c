// EffectChain: the stages' designs from the levels and their run over blocks of frames.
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

// Block by block, each stage over the whole block: the shelves on both channels side by
// side, the widening, then each channel's reverb.
void EffectChain::Process(std::int16_t* frames, unsigned frameCount) {
    if (!m_params.AnyOn() || m_channels == 0)
        return;
    nemar::dsp::ProcessInBlocks(frames, frameCount, m_channels,
                                [this](nemar::dsp::SampleBlock& block) { Run(block); });
}

void EffectChain::Run(nemar::dsp::SampleBlock& block) {
    const std::size_t n = block.frames;
    nemar::dsp::RunSections(std::size_t(m_activeShelves), m_shelves.data(), m_state[0].data(),
                            m_state[1].data(), block.left, block.right, n);
    if (m_channels == 2 && m_params.threeDs > 0)
        Widen(block.left, block.right, n);
    if (m_params.reverb > 0) {
        m_reverbs[0].Add(block.left, n, m_wet);
        if (m_channels == 2)
            m_reverbs[1].Add(block.right, n, m_wet);
    }
}

// The side signal (half the difference) raised by the side gain around the unchanged mid.
void EffectChain::Widen(float* left, float* right, std::size_t n) const {
    const float sideGain = m_sideGain;
    for (std::size_t i = 0; i < n; ++i) {
        const float mid = (left[i] + right[i]) * 0.5f;
        const float side = (left[i] - right[i]) * 0.5f * sideGain;
        left[i] = mid + side;
        right[i] = mid - side;
    }
}

}  // namespace audio_effect
