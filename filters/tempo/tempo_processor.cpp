// SoundTouch for the tempo filter, with 16-bit <-> float conversion. SoundTouch reports bad
// settings by throwing; each call catches that here, so nothing is thrown into the streaming
// thread.
#include "tempo_processor.h"

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace pacetone {

namespace {

// Stretcher settings: quick seek and the anti-alias filter on; 40 ms sequences, a 15 ms seek
// window and 8 ms overlaps, which suit speech and music alike at 50 to 200 percent.
constexpr int kSequenceMs = 40;
constexpr int kSeekWindowMs = 15;
constexpr int kOverlapMs = 8;

constexpr float kToFloat = 1.0f / 32768.0f;

// Rounds half away from zero with plain arithmetic, which the compiler turns into vector code.
std::int16_t ToSample(float value) {
    float scaled = std::clamp(value * 32768.0f, -32768.0f, 32767.0f);
    return std::int16_t(int(scaled + (scaled >= 0.0f ? 0.5f : -0.5f)));
}

}  // namespace

TempoProcessor::TempoProcessor() : m_stretcher(std::make_unique<soundtouch::SoundTouch>()) {}

TempoProcessor::~TempoProcessor() = default;

bool TempoProcessor::Setup(unsigned channels, unsigned sampleRate) try {
    m_stretcher->clear();
    m_stretcher->setChannels(channels);
    m_channels = channels;
    if (sampleRate > 0)
        m_stretcher->setSampleRate(sampleRate);
    m_stretcher->setSetting(SETTING_USE_QUICKSEEK, 1);
    m_stretcher->setSetting(SETTING_USE_AA_FILTER, 1);
    m_stretcher->setSetting(SETTING_SEQUENCE_MS, kSequenceMs);
    m_stretcher->setSetting(SETTING_SEEKWINDOW_MS, kSeekWindowMs);
    m_stretcher->setSetting(SETTING_OVERLAP_MS, kOverlapMs);
    return true;
} catch (const std::exception&) {
    return false;
}

void TempoProcessor::SetTempo(float tempo) {
    m_stretcher->setTempo(tempo);
}

void TempoProcessor::Clear() {
    m_stretcher->clear();
}

bool TempoProcessor::Put(const std::int16_t* frames, unsigned frameCount) try {
    std::size_t samples = std::size_t(frameCount) * m_channels;
    if (m_scratch.size() < samples)
        m_scratch.resize(samples);
    for (std::size_t i = 0; i < samples; ++i)
        m_scratch[i] = float(frames[i]) * kToFloat;
    m_stretcher->putSamples(m_scratch.data(), frameCount);
    return true;
} catch (const std::exception&) {
    return false;
}

unsigned TempoProcessor::Receive(std::int16_t* frames, unsigned maxFrames) try {
    std::size_t samples = std::size_t(maxFrames) * m_channels;
    if (m_scratch.size() < samples)
        m_scratch.resize(samples);
    unsigned got = m_stretcher->receiveSamples(m_scratch.data(), maxFrames);
    for (std::size_t i = 0; i < std::size_t(got) * m_channels; ++i)
        frames[i] = ToSample(m_scratch[i]);
    return got;
} catch (const std::exception&) {
    return 0;
}

}  // namespace pacetone
