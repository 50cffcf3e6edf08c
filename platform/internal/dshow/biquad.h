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

// A left and a right sample side by side in one vector register: both channels go through a
// section in the same instructions.
using StereoPair = float __attribute__((vector_size(8)));

// Sections run one after another over n samples of each of two channels, in place, frame by
// frame: all sections' coefficients and states live in registers for the whole run, the two
// channels share each instruction, and the processor overlaps the sections' independent
// recurrences. `Sections` is fixed at compile time so that the loop over them unrolls;
// RunSections picks it at run time.
template <std::size_t Sections>
void RunSectionsOf(const BiquadCoefficients* c, BiquadState* leftStates,
                   BiquadState* rightStates, float* left, float* right, std::size_t n) {
    StereoPair b0[Sections + 1], b1[Sections + 1], b2[Sections + 1];  // + 1: no empty arrays
    StereoPair a1[Sections + 1], a2[Sections + 1], z1[Sections + 1], z2[Sections + 1];
    for (std::size_t s = 0; s < Sections; ++s) {
        b0[s] = StereoPair{c[s].b0, c[s].b0}, b1[s] = StereoPair{c[s].b1, c[s].b1};
        b2[s] = StereoPair{c[s].b2, c[s].b2};
        a1[s] = StereoPair{c[s].a1, c[s].a1}, a2[s] = StereoPair{c[s].a2, c[s].a2};
        z1[s] = StereoPair{leftStates[s].z1, rightStates[s].z1};
        z2[s] = StereoPair{leftStates[s].z2, rightStates[s].z2};
    }
    for (std::size_t i = 0; i < n; ++i) {
        StereoPair x = {left[i], right[i]};
#pragma GCC unroll 8
        for (std::size_t s = 0; s < Sections; ++s) {
            const StereoPair y = b0[s] * x + z1[s];
            z1[s] = (b1[s] * x + z2[s]) - a1[s] * y;
            z2[s] = b2[s] * x - a2[s] * y;
            x = y;
        }
        left[i] = x[0], right[i] = x[1];
    }
    for (std::size_t s = 0; s < Sections; ++s) {
        leftStates[s] = {z1[s][0], z2[s][0]};
        rightStates[s] = {z1[s][1], z2[s][1]};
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
