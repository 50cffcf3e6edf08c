// The six parameters of the "Audio Effect" filter, each already brought into its range.
#pragma once

namespace audio_effect {

struct EffectParams {
    int mpe = 0;         // high-band restore
    int bbe = 0;         // clarity
    int m3b = 0;         // bass boost
    int threeDs = 0;     // stereo widening
    int reverb = 0;      // reverb level
    int reverbMode = 3;  // reverb room

    // Levels clamped to 0..kAudioEffectMaxLevel, an unknown mode made 3.
    static EffectParams Clamped(int mpe, int bbe, int m3b, int threeDs, int reverb, int reverbMode);
    bool AnyOn() const { return mpe > 0 || bbe > 0 || m3b > 0 || threeDs > 0 || reverb > 0; }
};

}  // namespace audio_effect
