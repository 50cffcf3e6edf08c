// Reverb: the delay lines of the comb and all-pass sections and their run per sample.
#include "reverb.h"

#include <algorithm>

namespace audio_effect {

namespace {

// Delay lengths in samples at 44.1 kHz (mutually prime, so the echoes do not pile up).
constexpr int kCombDelays[4] = {1116, 1188, 1277, 1356};
constexpr int kAllPassDelays[2] = {556, 441};
constexpr float kAllPassFeedback = 0.5f;

struct Room {
    float size;      // delay scale
    float feedback;  // comb decay
    float damping;   // high-frequency loss per echo
};
// Room, studio, club, hall, stadium.
constexpr Room kRooms[] = {
    {0.5f, 0.70f, 0.40f}, {0.7f, 0.75f, 0.30f}, {0.8f, 0.80f, 0.35f},
    {1.0f, 0.84f, 0.25f}, {1.4f, 0.88f, 0.20f},
};

void Size(std::vector<float>& line, double samples) {
    line.assign(std::max<std::size_t>(1, std::size_t(samples)), 0.0f);
}

}  // namespace

void Reverb::Configure(unsigned sampleRate, int mode) {
    const Room& room = kRooms[std::clamp(mode, 0, int(std::size(kRooms)) - 1)];
    const double scale = sampleRate / 44100.0;
    for (std::size_t i = 0; i < m_combs.size(); ++i)
        Size(m_combs[i].buffer, kCombDelays[i] * scale * room.size);
    for (std::size_t i = 0; i < m_allPasses.size(); ++i)
        Size(m_allPasses[i].buffer, kAllPassDelays[i] * scale);
    m_feedback = room.feedback;
    m_damping = room.damping;
    Clear();
}

void Reverb::Clear() {
    for (Line& line : m_combs) {
        std::fill(line.buffer.begin(), line.buffer.end(), 0.0f);
        line.at = 0;
    }
    for (Line& line : m_allPasses) {
        std::fill(line.buffer.begin(), line.buffer.end(), 0.0f);
        line.at = 0;
    }
    m_combLow.fill(0.0f);
}

float Reverb::Run(float x) {
    if (m_combs[0].buffer.empty())
        return 0.0f;
    float wet = 0.0f;
    for (std::size_t i = 0; i < m_combs.size(); ++i) {
        Line& line = m_combs[i];
        float delayed = line.buffer[line.at];
        m_combLow[i] = delayed * (1 - m_damping) + m_combLow[i] * m_damping;
        line.buffer[line.at] = x + m_combLow[i] * m_feedback;
        if (++line.at == line.buffer.size())
            line.at = 0;
        wet += delayed;
    }
    wet *= 0.25f;
    for (Line& line : m_allPasses) {
        float delayed = line.buffer[line.at];
        line.buffer[line.at] = wet + delayed * kAllPassFeedback;
        if (++line.at == line.buffer.size())
            line.at = 0;
        wet = delayed - wet;
    }
    return wet;
}

}  // namespace audio_effect
