// Second-order IIR sections for the platform's audio effect filters (the equaliser in the
// media library and the outside "Audio Effect" filter): the peaking and shelving designs of
// the well-known audio EQ cookbook, a per-channel state that runs them over float samples,
// and the saturating way back to 16 bits. Header-only so that both DLLs compile the same code.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace nemar::dsp {

// Normalised coefficients (a0 divided out): y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
struct BiquadCoefficients {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

    bool IsIdentity() const { return b0 == 1 && b1 == 0 && b2 == 0 && a1 == 0 && a2 == 0; }
};

// A bell around centreHz of width `octaves` (the bandwidth between the -gain/2 points),
// raising or lowering the band by gainDb. 0 dB gives the identity.
inline BiquadCoefficients PeakingBand(double sampleRate, double centreHz, double octaves,
                                      double gainDb) {
    if (gainDb == 0 || centreHz <= 0 || centreHz >= sampleRate / 2 || octaves <= 0)
        return {};
    const double a = std::pow(10.0, gainDb / 40);
    const double w0 = 2 * std::numbers::pi * centreHz / sampleRate;
    const double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2 * octaves * w0 / std::sin(w0));
    const double a0 = 1 + alpha / a;
    return {float((1 + alpha * a) / a0), float(-2 * std::cos(w0) / a0), float((1 - alpha * a) / a0),
            float(-2 * std::cos(w0) / a0), float((1 - alpha / a) / a0)};
}

// A shelf with slope 1 raising (or lowering) everything below (low) or above (high) cornerHz
// by gainDb.
inline BiquadCoefficients Shelf(bool low, double sampleRate, double cornerHz, double gainDb) {
    if (gainDb == 0 || cornerHz <= 0 || cornerHz >= sampleRate / 2)
        return {};
    const double a = std::pow(10.0, gainDb / 40);
    const double w0 = 2 * std::numbers::pi * cornerHz / sampleRate;
    const double cosW = std::cos(w0);
    const double alpha = std::sin(w0) / 2 * std::sqrt(2.0);  // slope 1
    const double root = 2 * std::sqrt(a) * alpha;
    const double sign = low ? 1 : -1;  // the high shelf is the low one mirrored in frequency
    const double a0 = (a + 1) + sign * (a - 1) * cosW + root;
    return {float(a * ((a + 1) - sign * (a - 1) * cosW + root) / a0),
            float(sign * 2 * a * ((a - 1) - sign * (a + 1) * cosW) / a0),
            float(a * ((a + 1) - sign * (a - 1) * cosW - root) / a0),
            float(-sign * 2 * ((a - 1) + sign * (a + 1) * cosW) / a0),
            float(((a + 1) + sign * (a - 1) * cosW - root) / a0)};
}

// The running state of one section on one channel (transposed direct form II: two floats).
struct BiquadState {
    float z1 = 0, z2 = 0;

    float Run(const BiquadCoefficients& c, float x) {
        const float y = c.b0 * x + z1;
        z1 = c.b1 * x - c.a1 * y + z2;
        z2 = c.b2 * x - c.a2 * y;
        return y;
    }
    void Clear() { z1 = z2 = 0; }
};

// A processed sample back to 16 bits, rounded to the nearest and held at the limits: loud
// sound clips rather than wrapping round to the other sign.
inline std::int16_t SaturateToInt16(float x) {
    if (x >= 32767.0f)
        return 32767;
    if (x <= -32768.0f)
        return -32768;
    return std::int16_t(x < 0 ? x - 0.5f : x + 0.5f);
}

}  // namespace nemar::dsp
