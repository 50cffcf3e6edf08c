// The effect chain over generated PCM: nothing touched with every level at 0, each stage
// doing what it is for, saturation instead of wrapping, and the re-initialisation.
#include "effect_chain.h"

#include "audio_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using audio_effect::EffectChain;
using audio_effect::EffectParams;

constexpr unsigned kRate = 44100;

// Interleaved stereo: left a sine of leftHz, right one of rightHz (0: the same as left).
std::vector<std::int16_t> Tone(double leftHz, double amplitude, double rightHz = 0,
                               unsigned frames = kRate) {
    // Two samples for each frame, left first. The casts cut towards zero, so the amplitude must
    // stay within 32767.
    std::vector<std::int16_t> pcm(frames * 2);
    for (unsigned i = 0; i < frames; ++i) {
        double t = double(i) / kRate;
        pcm[2 * i] = std::int16_t(amplitude * std::sin(2 * std::numbers::pi * leftHz * t));
        pcm[2 * i + 1] = std::int16_t(
            amplitude * std::sin(2 * std::numbers::pi * (rightHz ? rightHz : leftHz) * t));
    }
    return pcm;
}

// RMS over the second half (after the filters settled) of mid (L+R)/2 or side (L-R)/2.
double Rms(const std::vector<std::int16_t>& pcm, bool side = false) {
    // With the default 44100 frames the sum covers frames 22050 to 44099. The input needs at least
    // one frame, or the mean divides by zero.
    double sum = 0;
    std::size_t frames = pcm.size() / 2, from = frames / 2;
    for (std::size_t i = from; i < frames; ++i) {
        double l = pcm[2 * i], r = pcm[2 * i + 1];
        double v = side ? (l - r) / 2 : (l + r) / 2;
        sum += v * v;
    }
    return std::sqrt(sum / double(frames - from));
}

// The sound comes in by value, so the caller keeps the untouched original to compare with. A new
// chain for each call keeps one measurement's filter and reverb state out of the next.
std::vector<std::int16_t> Apply(const EffectParams& params, std::vector<std::int16_t> pcm) {
    EffectChain chain;
    chain.Configure(2, kRate);
    chain.SetParams(params);
    chain.Process(pcm.data(), unsigned(pcm.size() / 2));
    return pcm;
}

// Level after over level before, in decibels: a doubled RMS gives about 6.02. The original must
// not be silent in the measured part, so a side measurement needs channels that differ.
double GainDb(const EffectParams& params, const std::vector<std::int16_t>& pcm, bool side = false) {
    return 20 * std::log10(Rms(Apply(params, pcm), side) / Rms(pcm, side));
}

TEST(EffectChain, AllLevelsAtZeroLeaveTheSoundBitForBit) {
    auto pcm = Tone(440, 30000, 660);
    EffectParams off = EffectParams::Clamped(0, 0, 0, 0, 0, 2);
    EXPECT_EQ(Apply(off, pcm), pcm);
    // This also passes a mode outside 0..4, which must not matter while the levels are off.
    EXPECT_EQ(Apply(EffectParams::Clamped(-3, -1, -9, -2, -5, 7), pcm), pcm)
        << "negative levels count as 0";
}

TEST(EffectChain, EachStageChangesItsBand) {
    struct Case {
        const char* what;
        EffectParams params;
        double hz, minDb, maxDb;
    };
    // The first three arguments are restore, clarity and bass, so (0, 0, 15, ...) is full bass.
    // Each range brackets the gain at one frequency; the two cases within 0.3 dB check that a
    // shelf leaves the far end of the spectrum alone.
    const Case cases[] = {
        {"bass boost at 60 Hz", EffectParams::Clamped(0, 0, 15, 0, 0, 3), 60, 9, 12.5},
        {"bass boost leaves 5 kHz", EffectParams::Clamped(0, 0, 15, 0, 0, 3), 5000, -0.3, 0.3},
        {"clarity at 8 kHz", EffectParams::Clamped(0, 15, 0, 0, 0, 3), 8000, 5, 6.5},
        {"clarity leaves 100 Hz", EffectParams::Clamped(0, 15, 0, 0, 0, 3), 100, -0.3, 0.3},
        {"restore at 15 kHz", EffectParams::Clamped(15, 0, 0, 0, 0, 3), 15000, 7, 9.5},
        {"levels beyond 15 count as 15", EffectParams::Clamped(0, 0, 99, 0, 0, 3), 60, 9, 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An amplitude of 4000 leaves headroom: even 12.5 dB, a factor of about 4.2, stays near
        // 16900, so saturation does not distort the measured gain.
        double db = GainDb(c.params, Tone(c.hz, 4000));
        EXPECT_GE(db, c.minDb);
        EXPECT_LE(db, c.maxDb);
    }
}

TEST(EffectChain, WideningRaisesTheSideAndKeepsTheMid) {
    // Different tones left and right give both a mid and a side signal to measure.
    auto pcm = Tone(440, 8000, 660);
    EffectParams wide = EffectParams::Clamped(0, 0, 0, 10, 0, 3);
    // Level 10 is expected to double the side. The widened left is 1.5 L - 0.5 R, at most 16000
    // here, so nothing saturates.
    EXPECT_NEAR(GainDb(wide, pcm, true), 20 * std::log10(2.0), 0.1);
    EXPECT_NEAR(GainDb(wide, pcm, false), 0, 0.1);
}

TEST(EffectChain, FullScaleSaturatesAndNeverWraps) {
    auto pcm = Tone(60, 32767);
    auto out = Apply(EffectParams::Clamped(15, 15, 15, 15, 15, 4), pcm);
    int peak = 0, largestStep = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The sample is widened to int first, because the magnitude of -32768 does not fit 16
        // bits.
        peak = std::max(peak, std::abs(int(out[i])));
        // Two samples back is the same channel's previous frame. A full-scale 60 Hz sine moves by
        // only about 280 a frame, so the limit of 8000 leaves room for the boosts and still
        // catches a wrap.
        if (i >= 2)
            largestStep = std::max(largestStep, std::abs(int(out[i]) - int(out[i - 2])));
    }
    EXPECT_GE(peak, 32767);
    EXPECT_LT(largestStep, 8000) << "a wrapped sample jumps by about 65536";
}

TEST(EffectChain, ReverbLeavesATailThatReinitialisingForgets) {
    EffectChain chain;
    chain.Configure(2, kRate);
    chain.SetParams(EffectParams::Clamped(0, 0, 0, 0, 15, 3));
    // A tenth of a second of sound, followed by a fifth of a second of silence.
    auto burst = Tone(440, 20000, 0, kRate / 10);
    chain.Process(burst.data(), unsigned(burst.size() / 2));
    std::vector<std::int16_t> silence(kRate / 5 * 2, 0);
    auto tail = silence;
    chain.Process(tail.data(), unsigned(tail.size() / 2));
    // Rms skips the first half, so this measures the tail from a tenth of a second after the burst
    // ended.
    EXPECT_GT(Rms(tail), 100) << "the room keeps sounding";
    // The second burst fills the reverb again. After Clear the output must be exactly zero, not
    // merely quiet.
    chain.Process(burst.data(), unsigned(burst.size() / 2));
    chain.Clear();
    tail = silence;
    chain.Process(tail.data(), unsigned(tail.size() / 2));
    EXPECT_EQ(tail, silence);
}

}  // namespace
