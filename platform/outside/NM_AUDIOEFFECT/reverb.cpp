// Reverb: the delay lines of the comb and all-pass sections and their run over runs of samples.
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

// The line gets at least one sample, because the run loops divide by its size and would never
// advance on an empty one. Any fraction of a sample is dropped.
void Size(std::vector<float>& line, double samples) {
    line.assign(std::max<std::size_t>(1, std::size_t(samples)), 0.0f);
}

}  // namespace

// A mode outside the table takes the nearest room. Comb lengths follow both the rate and the room:
// at 48 kHz in mode 3 the first comb gets 1116 * 48000 / 44100 = 1214 samples, at 44.1 kHz in mode
// 0 it gets 558. The all-pass lengths follow the rate alone.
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

// Before Configure the lines are empty and the samples stay as they are. Longer input is cut into
// pieces that fit the wet buffer; the lines keep their places between pieces, so the cuts do not
// change the result.
void Reverb::Add(float* samples, std::size_t n, float wetLevel) {
    if (m_combs[0].buffer.empty())
        return;
    float wet[kMaxRun];
    for (std::size_t done = 0; done < n;) {
        const std::size_t run = std::min(n - done, kMaxRun);
        // The combs read the dry samples, so the wet signal may be added in place only after both
        // passes over this piece are done.
        RunCombs(samples + done, wet, run);
        RunAllPasses(wet, run);
        for (std::size_t i = 0; i < run; ++i)
            samples[done + i] += wetLevel * wet[i];
        done += run;
    }
}

void Reverb::RunCombs(const float* x, float* wet, std::size_t n) {
    const float feedback = m_feedback, damping = m_damping, keep = 1 - m_damping;
    float low0 = m_combLow[0], low1 = m_combLow[1], low2 = m_combLow[2], low3 = m_combLow[3];
    for (std::size_t done = 0; done < n;) {
        // With a line of 558 samples standing at 500, the run is at most 58 samples, so the inner
        // loop can index all four lines without a wrap test.
        std::size_t run = n - done;  // up to the first comb's wrap
        for (const Line& line : m_combs)
            run = std::min(run, line.buffer.size() - line.at);
        float* c0 = m_combs[0].buffer.data() + m_combs[0].at;
        float* c1 = m_combs[1].buffer.data() + m_combs[1].at;
        float* c2 = m_combs[2].buffer.data() + m_combs[2].at;
        float* c3 = m_combs[3].buffer.data() + m_combs[3].at;
        for (std::size_t i = 0; i < run; ++i) {
            const float in = x[done + i];
            // Each slot is read before the new sample overwrites it, which makes the delay exactly
            // the line's length.
            const float d0 = c0[i], d1 = c1[i], d2 = c2[i], d3 = c3[i];
            // A one-pole low-pass in the feedback path: keep and damping add up to 1, so a steady
            // level passes unchanged and the feedback factor alone sets its decay, while higher
            // frequencies fade faster.
            low0 = d0 * keep + low0 * damping;
            low1 = d1 * keep + low1 * damping;
            low2 = d2 * keep + low2 * damping;
            low3 = d3 * keep + low3 * damping;
            c0[i] = in + low0 * feedback;
            c1[i] = in + low1 * feedback;
            c2[i] = in + low2 * feedback;
            c3[i] = in + low3 * feedback;
            wet[done + i] = (((d0 + d1) + d2) + d3) * 0.25f;
        }
        // A run never passes a line's end, so the remainder only turns a position equal to the
        // size back into 0.
        for (Line& line : m_combs)
            line.at = (line.at + run) % line.buffer.size();
        done += run;
    }
    // The filter values go back to the members so that the next piece continues without a jump.
    m_combLow = {low0, low1, low2, low3};
}

// The first section finishes the whole piece before the second starts on its output. A line
// shorter than the piece simply wraps several times.
void Reverb::RunAllPasses(float* wet, std::size_t n) {
    for (Line& line : m_allPasses) {
        for (std::size_t done = 0; done < n;) {
            const std::size_t run = std::min(n - done, line.buffer.size() - line.at);
            float* delay = line.buffer.data() + line.at;
            for (std::size_t i = 0; i < run; ++i) {
                const float delayed = delay[i];
                // The line must take the input before the next statement replaces it with the
                // output in the same place.
                delay[i] = wet[done + i] + delayed * kAllPassFeedback;
                wet[done + i] = delayed - wet[done + i];
            }
            line.at = (line.at + run) % line.buffer.size();
            done += run;
        }
    }
}

}  // namespace audio_effect
