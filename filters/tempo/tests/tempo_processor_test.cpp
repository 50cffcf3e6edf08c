// The processor beside SoundTouch used the plain way (float samples copied out with
// receiveSamples, then rounded) on the same input with the same settings: the same number of
// frames at each tempo, each sample within one step of the plain path's.
#include "tempo_chain.h"
#include "tempo_processor.h"
#include "tempo_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs one generated tone through TempoProcessor and through a bare SoundTouch, then compares the
// two outputs frame count first and sample by sample after that. Both helpers put the input in
// pieces of kBatchFrames and, after each piece, receive until nothing more comes. Neither asks for
// a flush at the end, so the comparison covers only what the two paths hand out by themselves.
constexpr unsigned kChannels = 2;
constexpr unsigned kRate = 44100;
constexpr unsigned kBatchFrames = 8192;  // the audio decoder's sample

std::vector<std::int16_t> ThroughProcessor(const std::vector<std::int16_t>& input, float tempo) {
    pacetone::TempoProcessor processor;
    EXPECT_TRUE(processor.Setup(kChannels, kRate));
    processor.SetTempo(tempo);
    // The size is in samples, 2 * 8192 * 2 = 32768, while Receive is given room in frames, 16384.
    // Tempo 0.5 gives about two frames for each one put in; the inner loop fetches whatever does
    // not fit at once.
    std::vector<std::int16_t> output, batch(2 * kBatchFrames * kChannels);
    for (std::size_t at = 0; at < input.size(); at += kBatchFrames * kChannels) {
        unsigned frames = unsigned(std::min<std::size_t>(kBatchFrames * kChannels,
                                                         input.size() - at) / kChannels);
        EXPECT_TRUE(processor.Put(input.data() + at, frames));
        while (unsigned got = processor.Receive(batch.data(), 2 * kBatchFrames))
            output.insert(output.end(), batch.begin(), batch.begin() + got * kChannels);
    }
    return output;
}

std::vector<std::int16_t> ThroughPlainSoundTouch(const std::vector<std::int16_t>& input,
                                                 float tempo) {
    soundtouch::SoundTouch stretcher;
    stretcher.setChannels(kChannels);
    stretcher.setSampleRate(kRate);
    // Both paths need the same stretch settings, or the samples would differ for reasons the test
    // is not about.
    pacetone::ApplyStretchSettings(stretcher);
    stretcher.setTempo(tempo);
    std::vector<float> in(input.size()), out(2 * kBatchFrames * kChannels);
    for (std::size_t i = 0; i < input.size(); ++i)
        in[i] = float(input[i]) / 32768.0f;
    std::vector<std::int16_t> output;
    for (std::size_t at = 0; at < in.size(); at += kBatchFrames * kChannels) {
        unsigned frames =
            unsigned(std::min<std::size_t>(kBatchFrames * kChannels, in.size() - at) / kChannels);
        stretcher.putSamples(in.data() + at, frames);
        while (unsigned got = stretcher.receiveSamples(out.data(), 2 * kBatchFrames)) {
            // Clamping comes before the narrowing: a float of 1.0 scales to 32768, one more than
            // an int16 holds.
            for (std::size_t i = 0; i < std::size_t(got) * kChannels; ++i)
                output.push_back(std::int16_t(
                    std::lrint(std::clamp(out[i] * 32768.0f, -32768.0f, 32767.0f))));
        }
    }
    return output;
}

TEST(TempoProcessor, GivesThePlainSoundTouchOutputAtEachTempo) {
    // The odd 123 frames make the last piece a short one: 132423 frames are 16 pieces of 8192 and
    // one of 1351.
    const std::vector<std::int16_t> input =
        pacetone::testing::Tone(3 * kRate + 123, kChannels, 440.0, kRate);
    for (float tempo : {0.5f, 1.5f, 2.0f}) {
        SCOPED_TRACE("tempo " + std::to_string(tempo));
        const std::vector<std::int16_t> ours = ThroughProcessor(input, tempo);
        const std::vector<std::int16_t> plain = ThroughPlainSoundTouch(input, tempo);
        // This must stop the test on a mismatch, because the loop below indexes both vectors by
        // the size of ours.
        ASSERT_EQ(ours.size(), plain.size());
        // Equal sizes would also hold for two empty outputs, so the length is checked too: at
        // tempo 0.5 about 264600 frames, give or take 8820.
        EXPECT_NEAR(double(ours.size()) / kChannels, (3.0 * kRate) / tempo, 0.1 * kRate / tempo);
        int largest = 0;
        for (std::size_t i = 0; i < ours.size(); ++i)
            largest = std::max(largest, std::abs(int(ours[i]) - int(plain[i])));
        EXPECT_LE(largest, 1);
    }
}

}  // namespace
