// The time-stretcher behind the tempo filter: SoundTouch fed with interleaved signed 16-bit
// frames. Debian's SoundTouch works on float samples, so frames are converted on the way in
// through a scratch buffer that grows only when a larger batch arrives, and on the way out
// straight from SoundTouch's output buffer.
#pragma once

#include <windef.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace pacetone {

class Stretcher;  // SoundTouch with its output buffer in reach

class TempoProcessor {
public:
    TempoProcessor();
    ~TempoProcessor();
    TempoProcessor(const TempoProcessor&) = delete;
    TempoProcessor& operator=(const TempoProcessor&) = delete;

    // Drops the buffered audio and sets channels (1 or 2) and the sample rate (kept as it was
    // when 0), with the stretcher settings the filter uses. The tempo is kept.
    bool Setup(unsigned channels, unsigned sampleRate);
    void SetTempo(float tempo);  // 1.0 is unchanged
    void Clear();                // drops the buffered audio

    // Feeds frames of the current channel count.
    bool Put(const std::int16_t* frames, unsigned frameCount);
    // Takes at most maxFrames stretched frames; 0 when none are ready.
    unsigned Receive(std::int16_t* frames, unsigned maxFrames);

    unsigned Channels() const { return m_channels; }

private:
    std::unique_ptr<Stretcher> m_stretcher;
    std::vector<float> m_scratch;
    unsigned m_channels = 1;
};

}  // namespace pacetone
