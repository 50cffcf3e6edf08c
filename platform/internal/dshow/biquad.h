// Second-order IIR sections for the platform's audio effect filters (the equaliser in the
// media library and the outside "Audio Effect" filter): the peaking and shelving designs of
// the well-known audio EQ cookbook, the run of a chain of sections over a block of float
// samples of two channels, and the saturating way back to 16 bits. Header-only so that both DLLs compile the same code.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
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

    void Clear() { z1 = z2 = 0; }
};

// Sections run one after another over n samples of each of two channels, in place, frame by
// frame: all sections' coefficients and states live in registers for the whole run, and the
// processor overlaps the sections' and channels' independent recurrences. `Sections` is fixed
// at compile time so that the loop over them unrolls; RunSections picks it at run time.
template <std::size_t Sections>
void RunSectionsOf(const BiquadCoefficients* c, BiquadState* leftStates,
                   BiquadState* rightStates, float* left, float* right, std::size_t n) {
    BiquadCoefficients k[Sections + 1];  // + 1: no zero-length arrays
    float l1[Sections + 1], l2[Sections + 1], r1[Sections + 1], r2[Sections + 1];
    for (std::size_t s = 0; s < Sections; ++s) {
        k[s] = c[s];
        l1[s] = leftStates[s].z1, l2[s] = leftStates[s].z2;
        r1[s] = rightStates[s].z1, r2[s] = rightStates[s].z2;
    }
    for (std::size_t i = 0; i < n; ++i) {
        float xl = left[i], xr = right[i];
#pragma GCC unroll 8
        for (std::size_t s = 0; s < Sections; ++s) {
            const float yl = k[s].b0 * xl + l1[s], yr = k[s].b0 * xr + r1[s];
            l1[s] = (k[s].b1 * xl + l2[s]) - k[s].a1 * yl;
            r1[s] = (k[s].b1 * xr + r2[s]) - k[s].a1 * yr;
            l2[s] = k[s].b2 * xl - k[s].a2 * yl;
            r2[s] = k[s].b2 * xr - k[s].a2 * yr;
            xl = yl, xr = yr;
        }
        left[i] = xl, right[i] = xr;
    }
    for (std::size_t s = 0; s < Sections; ++s) {
        leftStates[s] = {l1[s], l2[s]};
        rightStates[s] = {r1[s], r2[s]};
    }
}

inline constexpr std::size_t kMaxSections = 5;

// The first `sections` (at most kMaxSections) of c over both channels, each channel with its
// own states.
inline void RunSections(std::size_t sections, const BiquadCoefficients* c,
                        BiquadState* leftStates, BiquadState* rightStates, float* left,
                        float* right, std::size_t n) {
    using Run = void (*)(const BiquadCoefficients*, BiquadState*, BiquadState*, float*, float*,
                         std::size_t);
    static constexpr Run kRuns[kMaxSections + 1] = {
        RunSectionsOf<0>, RunSectionsOf<1>, RunSectionsOf<2>,
        RunSectionsOf<3>, RunSectionsOf<4>, RunSectionsOf<5>,
    };
    kRuns[std::min(sections, kMaxSections)](c, leftStates, rightStates, left, right, n);
}

// A processed sample back to 16 bits, rounded half away from zero and held at the limits: loud
// sound clips rather than wrapping round to the other sign. Without branches, so that a loop
// storing a block of samples compiles to vector instructions.
inline std::int16_t SaturateToInt16(float x) {
    x = std::min(std::max(x, -32768.0f), 32767.0f);
    return std::int16_t(x + std::copysign(0.5f, x));
}

}  // namespace nemar::dsp
