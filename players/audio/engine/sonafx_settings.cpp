// The decisions drawn from the sound-effect values.
#include "sonafx_settings.h"

#include <algorithm>

namespace _Audio {

namespace {

constexpr int kLevelPerStep = 6;
constexpr int kMaxLevel = 24;

bool EqualiserOn(const EqualiserBlock& block) {
    return block.words[kEqualiserOnWord] == 1;
}

}  // namespace

int EqualiserStep(const EqualiserBlock& block) {
    if (!EqualiserOn(block))
        return 0;
    int largest = 0;
    for (int band = 0; band < kEqualiserBands; ++band)
        largest = std::max(largest, int(block.words[kEqualiserGainWord + band]));
    if (largest >= 7)
        return 2;
    return largest >= 1 ? 1 : 0;
}

int HeadroomTarget(const SonafxSettings& settings) {
    int target = 0;
    // Bass boost is tested first and the two levels do not add up: with clarity also on the base
    // stays 12, not 18.
    if (settings.m3b > 0)
        target = 12;
    else if (settings.bbe > 0 || settings.threeDs > 0)
        target = 6;
    // Bass boost with a largest gain of 8 gives 12 + 6 * 2 = 24, the highest sum possible here and
    // just the cap.
    target += kLevelPerStep * EqualiserStep(settings.equaliser);
    return std::min(target, kMaxLevel);
}

// An equaliser switched on with all gains at 0 counts as active, although its headroom step is 0.
bool IsSoundEffectActive(const SonafxSettings& settings) {
    return settings.bbe > 0 || settings.m3b > 0 || settings.threeDs > 0 || settings.mpe > 0 ||
           settings.reverb > 0 || EqualiserOn(settings.equaliser);
}

}  // namespace _Audio
