// The stretcher settings of the tempo filter: quick seek and the anti-alias filter on; 40 ms
// sequences, a 15 ms seek window and 8 ms overlaps, which suit speech and music alike at 50 to
// 200 percent. The processor applies them, and the tests and benchmarks that compare it with
// SoundTouch used directly apply the same.
#pragma once

#include <SoundTouch.h>

namespace pacetone {

inline constexpr int kSequenceMs = 40;
inline constexpr int kSeekWindowMs = 15;
inline constexpr int kOverlapMs = 8;

inline void ApplyStretchSettings(soundtouch::SoundTouch& stretcher) {
    stretcher.setSetting(SETTING_USE_QUICKSEEK, 1);
    stretcher.setSetting(SETTING_USE_AA_FILTER, 1);
    stretcher.setSetting(SETTING_SEQUENCE_MS, kSequenceMs);
    stretcher.setSetting(SETTING_SEEKWINDOW_MS, kSeekWindowMs);
    stretcher.setSetting(SETTING_OVERLAP_MS, kOverlapMs);
}

}  // namespace pacetone
