// A small Schroeder reverb for one channel: four damped feedback combs in parallel and two
// all-pass sections in series. The room mode scales the delay lengths and the decay.
#pragma once

#include <array>
#include <vector>

namespace audio_effect {

class Reverb {
public:
    // Sizes the delay lines for a sample rate and a mode (0..4); clears them.
    void Configure(unsigned sampleRate, int mode);
    // The wet signal for one input sample.
    float Run(float x);
    void Clear();

private:
    struct Line {
        std::vector<float> buffer;
        std::size_t at = 0;
    };
    std::array<Line, 4> m_combs;
    std::array<float, 4> m_combLow{};
    std::array<Line, 2> m_allPasses;
    float m_feedback = 0.8f;
    float m_damping = 0.3f;
};

}  // namespace audio_effect
