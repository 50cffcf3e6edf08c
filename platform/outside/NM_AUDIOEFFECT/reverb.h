// A small Schroeder reverb for one channel: four damped feedback combs in parallel and two
// all-pass sections in series. The room mode scales the delay lengths and the decay. It runs
// over runs of samples that end before any delay line wraps, all four combs in one loop, so
// their independent recurrences overlap and the loop tests no line's end.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace audio_effect {

class Reverb {
public:
    // Sizes the delay lines for a sample rate and a mode (0..4); clears them.
    void Configure(unsigned sampleRate, int mode);
    // Adds wetLevel times the reverb's wet signal to n samples in place.
    void Add(float* samples, std::size_t n, float wetLevel);
    void Clear();

private:
    static constexpr std::size_t kMaxRun = 256;

    // The combs' mean over n <= kMaxRun samples into wet, then the all-passes over it.
    void RunCombs(const float* x, float* wet, std::size_t n);
    void RunAllPasses(float* wet, std::size_t n);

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
