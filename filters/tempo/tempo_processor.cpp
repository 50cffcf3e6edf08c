// SoundTouch for the tempo filter, with 16-bit <-> float conversion. SoundTouch reports bad
// settings by throwing; each call catches that here, so nothing is thrown into the streaming
// thread.
#include "tempo_processor.h"

#include "tempo_settings.h"

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace pacetone {

namespace {

constexpr float kToFloat = 1.0f / 32768.0f;

// Rounds half away from zero with plain arithmetic, which the compiler turns into vector code.
std::int16_t ToSample(float value) {
    float scaled = std::clamp(value * 32768.0f, -32768.0f, 32767.0f);
    return std::int16_t(int(scaled + (scaled >= 0.0f ? 0.5f : -0.5f)));
}

}  // namespace

// SoundTouch keeps the pointer to its output frames for the classes built on it; this one lets
// Receive convert them in place.
class Stretcher : public soundtouch::SoundTouch {
public:
    using soundtouch::SoundTouch::ptrBegin;
};

TempoProcessor::TempoProcessor() : m_stretcher(std::make_unique<Stretcher>()) {}

TempoProcessor::~TempoProcessor() = default;

bool TempoProcessor::Setup(unsigned channels, unsigned sampleRate) try {
    m_stretcher->clear();
    m_stretcher->setChannels(channels);
    m_channels = channels;
    if (sampleRate > 0)
        m_stretcher->setSampleRate(sampleRate);
    ApplyStretchSettings(*m_stretcher);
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

// Converts the stretched frames where SoundTouch holds them and then drops them there, instead
// of copying them out as float first: one pass over the output fewer.
unsigned TempoProcessor::Receive(std::int16_t* frames, unsigned maxFrames) try {
    unsigned ready = std::min(m_stretcher->numSamples(), maxFrames);
    if (ready == 0)
        return 0;
    const float* source = m_stretcher->ptrBegin();
    for (std::size_t i = 0; i < std::size_t(ready) * m_channels; ++i)
        frames[i] = ToSample(source[i]);
    m_stretcher->receiveSamples(ready);
    return ready;
} catch (const std::exception&) {
    return 0;
}

}  // namespace pacetone
