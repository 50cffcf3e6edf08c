// SampleBlock: a stretch of interleaved 16-bit PCM (1 or 2 channels) as two planar float
// channels, the unit the platform's audio effect filters work on. Each stage of an effect runs
// over a whole block, so its coefficients and state stay in registers and the samples stay in
// the first-level cache; 16-bit samples are turned to float once on the way in and back once
// on the way out, however many stages run between.
#pragma once

#include "dshow/biquad.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace nemar::dsp {

struct SampleBlock {
    static constexpr unsigned kFrames = 256;

    alignas(32) float left[kFrames];
    alignas(32) float right[kFrames];  // zeros for a mono stream
    unsigned frames = 0;

    // Reads up to kFrames frames; channels is 1 or 2.
    void Load(const std::int16_t* interleaved, unsigned frameCount, unsigned channels) {
        frames = std::min(frameCount, kFrames);
        if (channels == 2) {
            for (unsigned i = 0; i < frames; ++i) {
                left[i] = float(interleaved[2 * i]);
                right[i] = float(interleaved[2 * i + 1]);
            }
            return;
        }
        for (unsigned i = 0; i < frames; ++i) {
            left[i] = float(interleaved[i]);
            right[i] = 0.0f;
        }
    }

    // Writes the block's frames back, saturated to 16 bits.
    void Store(std::int16_t* interleaved, unsigned channels) const {
        if (channels == 2) {
            for (unsigned i = 0; i < frames; ++i) {
                interleaved[2 * i] = SaturateToInt16(left[i]);
                interleaved[2 * i + 1] = SaturateToInt16(right[i]);
            }
            return;
        }
        for (unsigned i = 0; i < frames; ++i)
            interleaved[i] = SaturateToInt16(left[i]);
    }
};

// Runs `stages(block)` over frameCount interleaved frames, block by block, in place.
template <class Stages>
void ProcessInBlocks(std::int16_t* frames, unsigned frameCount, unsigned channels,
                     Stages&& stages) {
    SampleBlock block;
    for (unsigned done = 0; done < frameCount; done += block.frames) {
        std::int16_t* at = frames + std::size_t(done) * channels;
        block.Load(at, frameCount - done, channels);
        stages(block);
        block.Store(at, channels);
    }
}

}  // namespace nemar::dsp
