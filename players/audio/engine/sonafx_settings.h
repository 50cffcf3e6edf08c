// SonafxSettings: the sound-effect values of the audio player, kept for the whole process so
// that each new graph gets the last ones, and what follows from them: whether an effect is on,
// the equaliser's headroom step and the amplifier level that gives the headroom back.
#pragma once

#include <nemar/viz_equaliser.h>

namespace _Audio {

struct SonafxSettings {
    EqualiserBlock equaliser{};
    int bbe = 0;
    int m3b = 0;
    int threeDs = 0;
    int mpe = 0;
    int ste = 0;
    int reverb = 0;
    int reverbMode = 3;
    int currentLevel = 0;  // amplifier headroom level sent last, 0..24
    int targetLevel = 0;   // where the ramp goes
};

// Equaliser headroom step: 0 when the equaliser is off (word 0 not 1); else by the largest
// band gain: 1..6 dB step 1, 7 dB or more step 2, otherwise 0.
int EqualiserStep(const EqualiserBlock& block);

// Amplifier level for the values: 12 with bass boost, else 6 with clarity or widening, else 0;
// plus 6 per equaliser step; at most 24.
int HeadroomTarget(const SonafxSettings& settings);

// True when bass boost, clarity, widening, high-band restore or reverb is above 0, or the
// equaliser is on (STE does not count).
bool IsSoundEffectActive(const SonafxSettings& settings);

}  // namespace _Audio
